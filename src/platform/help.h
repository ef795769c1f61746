#pragma once

#include <QString>

class HelpWindow;
class QWidget;

// The guide inside the program, opened at the part that fits where she is.
// Each window (or a part of one) names its part of the guide; F1 in the
// window, or its help button, opens the guide there.
namespace Help {

// The part of the guide about `widget` and everything inside it.
void setTopic(QWidget *widget, const QString &topic);
// The part for a widget: the nearest topic named on it or around it; a tab
// widget answers for the page it shows.
QString topicFor(const QWidget *widget);
// Names the window's part (none: its tabs name theirs) and lets F1 anywhere
// in it open the guide at the part of the control that has the keyboard.
void install(QWidget *window, const QString &topic);
// Opens the guide (one window, kept while the program runs) at the part
// for `from`, in front of the window she is in.
HelpWindow *show(QWidget *from);
// The guide's window, if it was opened.
HelpWindow *window();

} // namespace Help
