#include "main/main.h"
#include "main/datalocation.h"
#include "main/planlock.h"
#include "platform/application.h"
#include "platform/closesignals.h"
#include "platform/fonts.h"
#include "platform/translations.h"
#include "platform/windowplace.h"
#include "print/print.h"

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

    // One copy per plan: a second start hands over to the first and ends
    // here, having written nothing.
    PlanLock lock(programDataLocation().writePath);
    const PlanLock::Access access = lock.claim();
    if (access == PlanLock::Access::Quit)
        return 0;

    auto *MainForm = new TMainForm;
    if (access == PlanLock::Access::ReadOnly)
        MainForm->setReadOnly();
    QObject::connect(&lock, &PlanLock::raiseRequested, MainForm, &TMainForm::bringToFront);
    auto *PrintForm = new TPrintForm(MainForm);
    MainForm->setPrintForm(PrintForm);
    WindowPlace::remember(MainForm);
    WindowPlace::remember(PrintForm);
    // The end of the desktop session closes the window like the exit button.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, MainForm,
                     [MainForm](QSessionManager &) { MainForm->closeForShutdown(); });
    MainForm->show();
    const int result = QApplication::exec();
    // Saves data.xml while every control still holds its value; the lock
    // goes after it.
    delete MainForm;
    return result;
}
