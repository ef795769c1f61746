/*
 * Opens a plan file either through the test chooser registered for the given kind or through a
 * non-native open dialog. The dialog starts in the folder FileFolders remembers for that kind, and
 * only an accepted choice updates that folder. A registered chooser skips both the dialog and the
 * remembering.
 */
#include "planfilechooser.h"

#include "platform/filefolders.h"
#include "platform/help.h"

#include <QFileDialog>
#include <QHash>

namespace {

QHash<QString, PlanFileChooser::Chooser> &choosers()
{
    static QHash<QString, PlanFileChooser::Chooser> choosers;
    return choosers;
}

} // namespace

namespace PlanFileChooser {

QString open(QWidget *parent, const QString &kind, const QString &caption, const QString &helpTopic)
{
    // An empty Chooser converts to false, so a kind with no chooser, or with one reset to empty,
    // gets the real dialog.
    if (const Chooser chooser = choosers().value(kind))
        return chooser(parent);
    QFileDialog dialog(parent, caption, FileFolders::folder(kind),
                       QStringLiteral("Datoteke s planovima (*.xml);;Sve datoteke (*)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Otvori"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Odustani"));
    Help::install(&dialog, helpTopic);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QString file = dialog.selectedFiles().value(0);
    FileFolders::remember(kind, file);
    return file;
}

void setChooser(const QString &kind, Chooser chooser)
{
    choosers().insert(kind, std::move(chooser));
}

} // namespace PlanFileChooser
