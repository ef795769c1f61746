#include "printsetup.h"

#include "printerobject.h"

#include <QChildEvent>
#include <QComboBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>

#include <memory>

namespace {

std::unique_ptr<QPrinter> &settingsPrinter()
{
    static std::unique_ptr<QPrinter> printer;
    return printer;
}

PrinterSetupDialog::Hook &hook()
{
    static PrinterSetupDialog::Hook h;
    return h;
}

// The print dialog builds its page settings (a dialog of its own, made when
// first needed and again for every printer picked) from the printer's own
// default paper, not from the settings it was given: on a printer set up for
// US Letter it would offer Letter. Every job is A4, turned as its pages are
// (the settings hold that), so that is what those page settings show
// whenever they open.
class A4Preselection : public QObject
{
public:
    A4Preselection(QDialog *dialog, bool landscape) : QObject(dialog), m_landscape(landscape)
    {
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent()) {
            if (event->type() == QEvent::ChildAdded) {
                QObject *child = static_cast<QChildEvent *>(event)->child();
                if (child->isWidgetType())
                    child->installEventFilter(this);
            }
        } else if (event->type() == QEvent::Show) {
            preselect(static_cast<QWidget *>(watched));
        }
        return false;
    }

private:
    void preselect(QWidget *pageSettings) const
    {
        if (auto *size = pageSettings->findChild<QComboBox *>(QStringLiteral("pageSizeCombo"))) {
            for (int i = 0; i < size->count(); ++i) {
                if (size->itemData(i).value<QPageSize>().id() == QPageSize::A4) {
                    size->setCurrentIndex(i);
                    break;
                }
            }
        }
        const QString turned = m_landscape ? QStringLiteral("landscape") : QStringLiteral("portrait");
        auto *orientation = pageSettings->findChild<QRadioButton *>(turned);
        if (orientation && !orientation->isChecked())
            orientation->click();
    }

    bool m_landscape;
};

} // namespace

namespace PrinterSettings {

QPrinter *current()
{
    std::unique_ptr<QPrinter> &printer = settingsPrinter();
    const QString name = Printers::currentName();
    // Checked every time: QPrinter quietly falls back to the default printer
    // for a name it does not know, and a job must never go elsewhere.
    if (name.isEmpty() || QPrinterInfo::printerInfo(name).isNull()) {
        printer.reset();
        return nullptr;
    }
    if (!printer || printer->printerName() != name) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setPrinterName(name);
    }
    return printer.get();
}

} // namespace PrinterSettings

PrinterSetupDialog::PrinterSetupDialog(QObject *parent) : QObject(parent)
{}

bool PrinterSetupDialog::execute(QWidget *parent)
{
    // Without a current printer the dialog starts from the system's default;
    // what is chosen there is kept if it becomes the current printer.
    std::unique_ptr<QPrinter> &stored = settingsPrinter();
    if (!PrinterSettings::current())
        stored = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter &printer = *stored;

    QString chosen;
    if (Hook &h = hook()) {
        const Answer answer = h(printer);
        if (!answer.accepted)
            return false;
        chosen = answer.printerName;
        if (chosen != printer.printerName() && !QPrinterInfo::printerInfo(chosen).isNull())
            printer.setPrinterName(chosen);
    } else {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("Podešavanje pisača"));
        // Every run prints all its pages, and saving to a file has its own button.
        dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies);
        new A4Preselection(&dialog, printer.pageLayout().orientation() == QPageLayout::Landscape);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        chosen = printer.printerName();
    }

    Printers::setIndex(Printers::names().indexOf(chosen));
    return true;
}

void PrinterSetupDialog::setHook(Hook h)
{
    hook() = std::move(h);
}
