/*
 * Holds helpers for tests that go through PlanSession. sessionIn() sets fake printers, handles
 * Boxes, and creates a session located at data.xml in the folder. openInSession() opens a plan and
 * makes its window active, and foundRows() reads a FindBox's results.
 */
#include "support/sessionfixture.h"

#include "main/findbox.h"
#include "main/main.h"
#include "main/plansession.h"
#include "platform/boxes.h"
#include "platform/printerobject.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QListView>
#include <QTest>

std::unique_ptr<PlanSession> sessionIn(const QString &folder)
{
    Printers::setFakePrinters({QStringLiteral("Ured"), QStringLiteral("Zbornica")}, 1);
    Boxes::takeShown();
    const QString first = QDir(folder).filePath(QStringLiteral("data.xml"));
    return std::make_unique<PlanSession>(DataLocation{first, first});
}

TMainForm *openInSession(PlanSession &session, const QString &path)
{
    // A failed open returns null before any window is waited on.
    if (!session.open(path))
        return nullptr;
    // An unexposed window only warns; the form is still made active and returned.
    if (!QTest::qWaitForWindowExposed(session.form()))
        qWarning("main window not exposed");
    QApplication::setActiveWindow(session.form());
    return session.form();
}

QStringList foundRows(FindBox *box)
{
    QStringList out;
    QAbstractItemModel *model = box->resultsView()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        out << model->index(row, 0).data(Qt::AccessibleTextRole).toString();
    return out;
}
