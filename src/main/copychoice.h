#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QTreeWidget;
class QWidget;
struct CopyTarget;
struct LeftOut;

// What the dialogs that copy topics into classes share.
namespace CopyChoice {

// "1 tema", "2 teme", "5 tema", as Croatian counts them.
QString topicCount(qsizetype n);
// A value as the dialogs show it: the beginning of a very long one.
QString shownText(const QByteArray &value);
// A class name as the dialogs show it; an empty one is named as such.
QString shownClassName(const QByteArray &name);
// How many topics go to which class, one class a line.
QString summary(const QList<CopyTarget> &targets);
// How many of the chosen topics already exist where they go.
QString existingLine(qsizetype existing, qsizetype chosen);
// What the step will leave out (or has left out), and why, one a line.
QString leftOutLines(const QList<LeftOut> &leftOut);

// "Izostavi teme koje već postoje", ticked.
QCheckBox *skipExistingBox(QWidget *parent);

// A box for a target class: any name can be typed (under the input rule of
// stored text), or an existing class picked from the list.
QComboBox *targetBox(QWidget *parent, const QList<QByteArray> &existing);
// The name in the box, as the records hold names.
QByteArray targetName(const QComboBox *box);
// Puts a name in the box as the program's own text.
void setTargetName(QComboBox *box, const QByteArray &name);

// The space bar ticks or unticks the current row of a list of checkable
// rows, whichever of its cells was clicked.
void tickWithSpace(QTreeWidget *tree);

// A label for text that may hold the user's own values.
QLabel *plainLabel(QWidget *parent, const QString &text = QString());

} // namespace CopyChoice
