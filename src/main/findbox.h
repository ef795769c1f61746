#pragma once

#include <QLineEdit>
#include <QList>
#include <QPointer>

#include <functional>

struct tema;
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
};

// The search box of the topics tab. While it has the keyboard and holds a
// text, the topics that hold that text cover the widget it was given (the
// topic list), one per row with its class, month and year. The arrow keys
// walk the results, Enter or a click chooses one, Escape closes the search.
class FindBox : public QLineEdit
{
    Q_OBJECT
public:
    using Search = std::function<QList<FoundTopic>(const QString &text)>;

    FindBox(QWidget *parent, QWidget *covered, Search search);

    // Ctrl+F: takes the keyboard, with the text selected.
    void openSearch();
    // Escape: empties the box and gives the keyboard back.
    void closeSearch();
    // The plan may be changing: results are dropped at once and sought again
    // once the change is over.
    void planChanged();

    bool resultsShown() const;
    QListView *resultsView() const { return m_view; }
    QLabel *resultsLabel() const { return m_count; }

signals:
    void topicChosen(const FoundTopic &found);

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
    QListView *m_view = nullptr;
    FoundTopicsModel *m_model = nullptr;
    QPointer<QWidget> m_returnFocus;
    bool m_searchPending = false;
};
