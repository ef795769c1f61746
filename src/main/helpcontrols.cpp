#include "main.h"

#include "findbox.h"
#include "platform/controls.h"
#include "platform/help.h"

#include <QPushButton>
#include <QTabWidget>

// F1 anywhere in the window opens the guide at the part of the tab shown, or
// at finding topics from the search box; the button beside the tabs, where
// the row has room, does the same for the mouse.
void TMainForm::buildHelp()
{
    Help::install(this, QString());
    Help::setTopic(TabSheet1, QStringLiteral("teme"));
    Help::setTopic(TabSheet2, QStringLiteral("razredi"));
    Help::setTopic(Trazi, QStringLiteral("trazi"));
    if (auto *results = TabSheet1->findChild<QWidget *>(QStringLiteral("TraziRezultati")))
        Help::setTopic(results, QStringLiteral("trazi"));

    PomocButton =
        Controls::pictureButton(PageControl1, "PomocButton", QStringLiteral("help"), QStringLiteral("Pomoć"));
    PomocButton->setText(QStringLiteral("Pomoć"));
    PomocButton->setToolTip(QStringLiteral("Vodič kroz program (F1)"));
    PomocButton->setFlat(true);
    PageControl1->setCornerWidget(PomocButton, Qt::TopRightCorner);
    connect(PomocButton, &QPushButton::clicked, this, [this]() { Help::show(PomocButton); });
}
