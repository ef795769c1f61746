// "Svi planovi": finding and the hours overview over every plan of the
// session, the other plans read from their files (data/planshelf.h).
#include "allplans.h"

#include "data/planshelf.h"
#include "findbox.h"
#include "main.h"
#include "plansession.h"
#include "platform/windowplace.h"

#include <QFileInfo>
#include <QSettings>

namespace {

const QString kFindKey = QStringLiteral("Trazi/SviPlanovi");

} // namespace

namespace AllPlans {

void switchThen(PlanSession *session, const QString &path, std::function<void(TMainForm *)> then)
{
    QMetaObject::invokeMethod(
        session,
        [session, path, then = std::move(then)]() {
            if (session->switchTo(path) && session->form() &&
                session->planPath() == QFileInfo(path).absoluteFilePath())
                then(session->form());
        },
        Qt::QueuedConnection);
}

bool remembered(const QString &key)
{
    const QSettings settings(WindowPlace::settingsFile(), QSettings::IniFormat);
    return settings.value(key, false).toBool();
}

void remember(const QString &key, bool on)
{
    QSettings settings(WindowPlace::settingsFile(), QSettings::IniFormat);
    settings.setValue(key, on);
}

} // namespace AllPlans

void TMainForm::buildAllPlans()
{
    m_otherPlans.clear();
    for (const QString &path : m_session->switchList())
        if (path != m_session->planPath() && QFileInfo(path).isFile())
            m_otherPlans.append(path);
    // A folder with one plan looks as it always did.
    if (m_otherPlans.isEmpty())
        return;
    Trazi->offerAllPlans(AllPlans::remembered(kFindKey));
    connect(Trazi, &FindBox::allPlansToggled, this, [](bool on) { AllPlans::remember(kFindKey, on); });
    connect(m_session->shelf(), &PlanShelf::changed, Trazi, &FindBox::planChanged);
}
