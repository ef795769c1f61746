#include "main/main.h"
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

    auto *MainForm = new TMainForm;
    auto *PrintForm = new TPrintForm(MainForm);
    MainForm->setPrintForm(PrintForm);
    WindowPlace::remember(MainForm);
    WindowPlace::remember(PrintForm);
    // The end of the desktop session closes the window like the exit button.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, MainForm,
                     [MainForm](QSessionManager &) { MainForm->closeForShutdown(); });
    MainForm->show();
    const int result = QApplication::exec();
    // Saves data.xml while every control still holds its value.
    delete MainForm;
    return result;
}
