#pragma once

#include <QApplication>

// The application object. An error that escapes an event handler ends that
// handler only: it is shown in an error box with the application title and
// the program goes on.
class Application : public QApplication
{
public:
    Application(int &argc, char **argv);
    // The application title: the caption of the program's plain boxes.
    // Never set as Qt's display name, which the desktop would append to
    // every window's caption, naming the program twice in "Zorvan nastave".
    static QString title();
    bool notify(QObject *receiver, QEvent *event) override;
};
