#pragma once

#include <QLineEdit>
#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

struct tema;
struct ShelvedPlan;
class QCheckBox;
class QFrame;
class QLabel;
class QListView;
class FoundTopicsModel;

// One topic a search found; `listed` is false when none of the classes lists
// it (its class was deleted or renamed).
struct FoundTopic
{
    tema *topic = nullptr;
    bool listed = true;
    // Of a plan that is not open: its name and file, and its records, kept
    // while the result is.
    QString plan;
    QString path;
    std::shared_ptr<const ShelvedPlan> shelved;
};

// What a search found, and a note on what it could not search.
struct FoundTopics
{
    QList<FoundTopic> topics;
    QString note;
};

// The search box of the topics tab. While it has the keyboard and holds a
// text, the topics that hold that text cover the widget it was given (the
// topic list), one per row with its class, month and year. The arrow keys
// walk the results, Enter or a click chooses one, Escape closes the search.
// Where she has several plans, "Svi planovi" above the results (Alt+V)
// widens the search to all of them.
class FindBox : public QLineEdit
{
    Q_OBJECT
public:
    using Search = std::function<FoundTopics(const QString &text)>;

    FindBox(QWidget *parent, QWidget *covered, Search search);

    // Ctrl+F: takes the keyboard, with the text selected.
    void openSearch();
    // Escape: empties the box and gives the keyboard back.
    void closeSearch();
    // The plan may be changing: results are dropped at once and sought again
    // once the change is over.
    void planChanged();

    // Shows "Svi planovi", ticked or not.
    void offerAllPlans(bool ticked);
    bool allPlans() const;

    bool resultsShown() const;
    QListView *resultsView() const { return m_view; }
    QLabel *resultsLabel() const { return m_count; }
    QLabel *noteLabel() const { return m_note; }
    QCheckBox *allPlansBox() const { return m_allPlans; }

signals:
    void topicChosen(const FoundTopic &found);
    void allPlansToggled(bool ticked);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void runSearch();
    void hideResults();
    void placeResults();
    void choose(int row);

    Search m_search;
    QWidget *m_covered;
    QFrame *m_panel = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_note = nullptr;
    QCheckBox *m_allPlans = nullptr;
    QListView *m_view = nullptr;
    FoundTopicsModel *m_model = nullptr;
    QPointer<QWidget> m_returnFocus;
    bool m_searchPending = false;
};
