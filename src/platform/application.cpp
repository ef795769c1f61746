/*
 * Catches any exception that escapes event delivery, shows it in an error box and reports the
 * event as not handled.
 */
#include "application.h"

#include "boxes.h"

#include <exception>

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{}

QString Application::title()
{
    return QStringLiteral("Zorvan");
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        // A std::exception's message is decoded from the local 8-bit encoding. Anything else gets
        // a fixed text. In both cases notify returns false.
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        Boxes::error(nullptr, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Boxes::error(nullptr, QStringLiteral("Neočekivana pogreška."));
    }
    return false;
}
