#include "main.h"

#include "hoursoverview.h"
#include "hourssheet.h"
#include "planwatch.h"
#include "platform/anchors.h"
#include "platform/controls.h"
#include "platform/windowplace.h"

#include <QFrame>
#include <QPushButton>

void TMainForm::buildHoursOverview()
{
    PregledSatiButton = Controls::captionButton(Panel1, "PregledSatiButton", QStringLiteral("Pregled &sati"),
                                                QStringLiteral("hours"));
    PregledSatiButton->setIconSize(QSize(20, 20));
    PregledSatiButton->setToolTip(QStringLiteral("Sati po razredima i mjesecima školske godine"));
    // Like the exit button beside it: a click or its mnemonic, not the Tab key.
    PregledSatiButton->setFocusPolicy(Qt::ClickFocus);
    Anchors::place(PregledSatiButton, QRect(366, 5, 106, 32), kPanelDesign, Qt::TopEdge | Qt::RightEdge);
    connect(PregledSatiButton, &QPushButton::clicked, this, &TMainForm::ShowHoursOverview);
}

void TMainForm::ShowHoursOverview()
{
    if (!PregledSati) {
        PregledSati = new HoursOverview(this, [this]() {
            return std::pair<const RazredList *, const TemaList *>(Razredi.get(), Teme.get());
        });
        connect(planWatch(), &PlanWatch::listsChanged, PregledSati, &HoursOverview::planChanged);
        connect(PregledSati, &HoursOverview::cellChosen, this,
                [this](const QByteArray &razred, const QList<const tema *> &topics) {
                    if (ShowTopics(razred, topics))
                        activateWindow();
                });
        connect(PregledSati, &HoursOverview::printRequested, this, &TMainForm::PrintHoursOverview);
        PregledSati->refresh();
        PregledSati->placeBeside(this);
        WindowPlace::remember(PregledSati);
    }
    PregledSati->show();
    PregledSati->raise();
    PregledSati->activateWindow();
}

void TMainForm::PrintHoursOverview()
{
    if (!PregledSati || !m_printForm || m_printForm->isBusy())
        return;
    HoursSheet sheet = PregledSati->sheet();
    sheet.teacher = teacherText();
    sheet.subtitle = subtitleText();
    m_printForm->execDocument(std::make_shared<HoursPages>(std::move(sheet)));
    // Back where printing was asked for.
    PregledSati->activateWindow();
}
