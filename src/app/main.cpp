#include "main/main.h"
#include "platform/application.h"
#include "platform/closesignals.h"
#include "platform/fonts.h"
#include "print/print.h"

int main(int argc, char *argv[])
{
    CloseSignals::install();
    Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zorvan"));
    QApplication::setApplicationDisplayName(QStringLiteral("Zorvan"));
    installFontSubstitutions();

    auto *MainForm = new TMainForm;
    auto *PrintForm = new TPrintForm(MainForm);
    MainForm->setPrintForm(PrintForm);
    MainForm->show();
    const int result = QApplication::exec();
    // Saves data.xml while every control still holds its value.
    delete MainForm;
    return result;
}
