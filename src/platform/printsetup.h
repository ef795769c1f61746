#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QPrinter;
class QWidget;

// The settings of the current printer (Printers::currentName()): the setup
// dialog edits them and every print job starts from them. They follow the
// current printer: when it changes, the next call starts afresh from the new
// printer's defaults.
namespace PrinterSettings {

// Null when there is no current printer or the system does not know it.
QPrinter *current();

} // namespace PrinterSettings

// The system's printer setup dialog, shown over the current printer's
// settings. On confirmation the printer chosen in it becomes the current
// printer, with the settings chosen there.
class PrinterSetupDialog : public QObject
{
    Q_OBJECT
public:
    explicit PrinterSetupDialog(QObject *parent = nullptr);

    // True when the user confirmed.
    bool execute(QWidget *parent);

    // --- test hook: answers in place of the dialog. It gets the settings
    // the dialog would show (or a blank printer when there are none), may
    // change them, and returns whether it confirmed and which printer it chose.
    struct Answer
    {
        bool accepted = false;
        QString printerName;
    };
    using Hook = std::function<Answer(QPrinter &settings)>;
    static void setHook(Hook hook);
};
