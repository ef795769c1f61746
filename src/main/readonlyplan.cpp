// A plan that another copy of the program holds, opened only to be looked
// at: everything is shown, printed, found and counted, nothing can change,
// and nothing is written (mayWriteDataFile() refuses every save, version
// and the exit save). Choosing a printer stays possible: it is this
// computer's, and only the print run reads it.
#include "main.h"

#include "platform/messagebar.h"
#include "platform/nodelist.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

void TMainForm::setReadOnly()
{
    m_readOnly = true;
    updateTitle();
    for (QPushButton *button : {BitBtn2, BitBtn3, BitBtn4, BitBtn5, BitBtn6, BitBtn7, BitBtn8, BitBtn9,
                                CarryOverButton, ImportTopicsButton})
        if (button)
            button->setEnabled(false);
    for (QLineEdit *field : {PredmetNaziv, Ucitelj, Podnaslov})
        field->setReadOnly(true);
    for (NodeList *list : {TemaTree, RazrediTree})
        list->OnEditing = [](Node, int, bool &allowed) { allowed = false; };
    SaveBar->say(MessageBar::Kind::Information,
                 QStringLiteral("Plan je otvoren samo za čitanje jer je otvoren i u drugoj kopiji programa: "
                                "sve se vidi, ispisuje i pretražuje, a ništa se ne mijenja ni ne sprema."));
}

void TMainForm::bringToFront()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    // A box or dialog open in front of the window stays in front of it.
    if (QWidget *modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}
