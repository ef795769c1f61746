// Saving as you go, and the bar above the tabs that tells what became of it:
// a failure stays there, with its reason and the file, until a save
// succeeds. A box would take the focus from an editor open in a list and
// throw away what is being typed there.
#include "main.h"

#include "autosave.h"
#include "planhistory.h"
#include "platform/messagebar.h"

#include <QDir>
#include <QLineEdit>

void TMainForm::buildSaving()
{
    m_autoSave = new AutoSave(this);
    // Every change reaches the file: the steps, and typing in a one-line
    // field, which is part of the plan before it becomes a step.
    connect(m_history, &PlanHistory::historyMoved, m_autoSave, &AutoSave::changed);
    for (QLineEdit *field : {PredmetNaziv, Ucitelj, Podnaslov})
        connect(field, &QLineEdit::textEdited, m_autoSave, &AutoSave::changed);
    connect(m_autoSave, &AutoSave::writeEnded, this, &TMainForm::showSaveResult);
    connect(m_autoSave, &AutoSave::outsideChange, this, &TMainForm::outsideChangeFound);
    connect(m_autoSave, &AutoSave::planRecreated, this, &TMainForm::planRecreated);
}

void TMainForm::showSaveResult(bool ok)
{
    if (ok) {
        m_savedCopy.clear();
        SaveBar->clear();
        return;
    }
    QString text = m_autoSave->lastError() +
                   QStringLiteral("\nIzmjene su sačuvane u programu; spremanje se ponavlja pri svakoj "
                                  "izmjeni i pri izlasku.");
    if (!m_savedCopy.isEmpty())
        text +=
            QStringLiteral("\nKopija plana spremljena je u „%1“.").arg(QDir::toNativeSeparators(m_savedCopy));
    SaveBar->say(MessageBar::Kind::Error, text);
    // A copy elsewhere (a stick, another folder) keeps her work safe until
    // the cause is gone.
    SaveBar->addButton("SaveCopyButton", QStringLiteral("Spremi kopiju…"), [this]() { SaveCopyClick(); });
}
