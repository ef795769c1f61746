// The bar above the tabs that tells what became of saving as you go: a
// failure stays there, with its reason and the file, until a save succeeds.
// A box would take the focus from an editor open in a list and throw away
// what is being typed there.
#include "main.h"

#include "autosave.h"
#include "platform/messagebar.h"

void TMainForm::showSaveResult(bool ok)
{
    if (ok) {
        SaveBar->clear();
        return;
    }
    SaveBar->say(MessageBar::Kind::Error,
                 m_autoSave->lastError() +
                     QStringLiteral("\nIzmjene su sačuvane u programu; spremanje se ponavlja pri svakoj "
                                    "izmjeni i pri izlasku."));
}
