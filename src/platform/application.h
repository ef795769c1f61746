#pragma once

#include <QApplication>

// The application object. An error that escapes an event handler ends that
// handler only: it is shown in an error box with the application title and
// the program goes on.
class Application : public QApplication
{
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
