#include "main/main.h"
#include "main/datalocation.h"
#include "main/plansession.h"
#include "main/recentplans.h"
#include "platform/application.h"
#include "platform/closesignals.h"
#include "platform/fonts.h"
#include "platform/translations.h"

#include <QIcon>
#include <QSessionManager>

int main(int argc, char *argv[])
{
    CloseSignals::install();
    Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zorvan"));
    QApplication::setDesktopFileName(QStringLiteral("zorvan"));
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("zorvan"), QIcon(QStringLiteral(":/icons/zorvan.svg"))));
    installFontSubstitutions();
    installQtTranslations();

    // The plan named on the command line (a file manager's "Open with"),
    // else the one open last. One copy per plan: a second start on a plan
    // that is open hands over to its copy and ends here, having written
    // nothing.
    PlanSession session(programDataLocation());
    const QStringList arguments = QApplication::arguments();
    const QString plan =
        arguments.size() > 1 ? arguments.at(1) : RecentPlans::startPlan(session.homeFolder());
    if (!session.open(plan))
        return 0;
    // The end of the desktop session closes the window like the exit button.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &session, [&session](QSessionManager &) {
        if (session.form())
            session.form()->closeForShutdown();
    });
    // The session's end saves the plan while every control still holds its
    // value; the lock goes after it.
    return QApplication::exec();
}
