#pragma once

#include "data/collections.h"
#include "data/hours.h"

#include <QWidget>

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
struct HoursSheet;
class QTableView;
class HoursModel;

// "Pregled sati": a window beside the main window with the hours of one
// school year, a row per class and a column per month. It follows every
// change to the plan while it is open, and a click (or Enter) on a cell
// shows that class's topics of that month in the topic list. "Ispis…"
// (Ctrl+P) asks for the shown year in the print window. Where she has
// several plans, "Plan: Svi planovi" shows a row per plan and class.
class HoursOverview : public QWidget
{
    Q_OBJECT
public:
    // The main window's collections, asked afresh each time (they are gone
    // once the main window has written its file).
    using Plan = std::function<std::pair<const RazredList *, const TemaList *>()>;

    HoursOverview(QWidget *parent, Plan plan);

    // Another plan as far as it has been read; `keep` holds its records.
    struct OtherPlan
    {
        QString name;
        QString path;
        const RazredList *razredi = nullptr;
        const TemaList *teme = nullptr;
        std::shared_ptr<const void> keep;
    };
    struct OtherPlans
    {
        QList<OtherPlan> plans;
        QString note; // what is not counted, and why
    };
    // Offers "Svi planovi", chosen or not: `openName` names this plan's rows
    // then, `others` gives the other plans each time the table is made.
    void offerAllPlans(const QString &openName, std::function<OtherPlans()> others, bool chosen);
    bool allPlans() const;
    void setAllPlans(bool all);

    // The plan may be changing: the table is brought up to date once the
    // change is over (at once when the window is next shown, if hidden).
    void planChanged();
    // Brings the table up to date now.
    void refresh();

    // Its first size and place: the whole year in view, beside `owner` where
    // the screen has room.
    void placeBeside(const QWidget *owner);

    // What printing the shown school year puts on paper, as it is now.
    HoursSheet sheet();

    qint64 schoolYear() const;
    void setSchoolYear(qint64 schoolYear);

    QComboBox *yearBox() const { return m_years; }
    QComboBox *plansBox() const { return m_plans; }
    QLabel *plansNote() const { return m_plansNote; }
    QTableView *table() const { return m_view; }
    QLabel *markNote() const { return m_markNote; }
    QLabel *monthNote() const { return m_monthNote; }
    QPushButton *printButton() const { return m_print; }

signals:
    // A cell was chosen: the class and the topics behind the cell (every
    // topic of the year for the class's name and its total).
    void cellChosen(const QByteArray &razred, const QList<const tema *> &topics);
    // A cell of another plan's row ("Svi planovi").
    void otherPlanCellChosen(const QString &path, qint64 schoolYear, const QByteArray &razred, int column);
    void allPlansChanged(bool all);
    // "Ispis…" or Ctrl+P.
    void printRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitMonthColumns();
    // Every column's width, with the frame and a vertical scroll bar.
    int fullWidth() const;
    void widenToFit();
    void fillYears(const QList<qint64> &withTopics);
    void chooseCell(const QModelIndex &index);

    Plan m_plan;
    QString m_openName;
    std::function<OtherPlans()> m_others;
    QStringList m_rowPaths; // each row's plan; empty for this one
    QList<std::shared_ptr<const void>> m_kept;
    QLabel *m_plansLabel = nullptr;
    QComboBox *m_plans = nullptr;
    QLabel *m_plansNote = nullptr;
    QComboBox *m_years = nullptr;
    QTableView *m_view = nullptr;
    HoursModel *m_model = nullptr;
    QLabel *m_markNote = nullptr;
    QLabel *m_monthNote = nullptr;
    QPushButton *m_print = nullptr;
    HoursTable m_table;
    std::optional<qint64> m_year; // none until first shown
    bool m_refreshPending = false;
};
