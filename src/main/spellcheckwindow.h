#pragma once

#include "data/plancheck.h"

#include <QFutureWatcher>
#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class QTreeWidget;
class TMainForm;
struct tema;

// "Provjera pravopisa": every unknown word of the plan (or of the chosen
// topics) once, with how often and in which topics it occurs. Choosing one
// shows its topic in the main window; a word can be replaced in one topic or
// in all, added to her word list or ignored. The check runs beside the
// window and starts again when the plan changes.
class SpellCheckWindow : public QWidget
{
    Q_OBJECT
public:
    explicit SpellCheckWindow(TMainForm *form);
    ~SpellCheckWindow() override;

    // Shows the window and checks the chosen topics, or the whole plan when
    // none are chosen.
    void check(const QList<tema *> &chosen);
    bool isRunning() const;

    QRadioButton *CijeliPlan = nullptr;
    QRadioButton *OdabraneTeme = nullptr;
    QProgressBar *Napredak = nullptr;
    QPushButton *Odustani = nullptr;
    QTreeWidget *Rijeci = nullptr;
    QTreeWidget *UTemama = nullptr;
    QLineEdit *ZamijeniS = nullptr;
    QListWidget *Prijedlozi = nullptr;
    QPushButton *Zamijeni = nullptr;
    QPushButton *ZamijeniSve = nullptr;
    QPushButton *DodajURjecnik = nullptr;
    QPushButton *Zanemari = nullptr;
    QPushButton *Zatvori = nullptr;
    QLabel *Stanje = nullptr;

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void build();
    void run();
    void cancel();
    void finished();
    void showWords(const QString &keepWord, const tema *keepTopic);
    void wordChosen();
    void placeChosen();
    void suggestionsFound(const QString &word, const QStringList &suggestions);
    void replaceClick(bool everywhere);
    void addClick();
    void ignoreClick();
    void removeWord();
    void updateButtons();
    // Checks again a moment after the plan or the speller has changed.
    void changedElsewhere();
    const UnknownWord *currentWord() const;
    const WordPlace *currentPlace() const;
    // Those of the topics that are still in the plan.
    QList<tema *> inPlan(const QList<const tema *> &topics) const;

    TMainForm *m_form;
    QList<tema *> m_chosen;
    PlanSpellResult m_result;
    QFutureWatcher<PlanSpellResult> m_run;
    QFutureWatcher<QStringList> m_suggesting;
    QString m_suggestingFor;
    QTimer *m_again = nullptr;
    bool m_running = false; // until its result is shown
    bool m_cancelled = false;
};
