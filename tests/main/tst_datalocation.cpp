// Where data.xml lives: beside a program run from its own folder, whatever
// that folder allows; in the user's data folder for an installed program,
// starting from the file beside the program once.

#include "main/datalocation.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestDataLocation : public QObject
{
    Q_OBJECT
private slots:
    void besideAProgramInItsOwnFolder();
    void userFolderForAnInstalledProgram();
    void systemProgramFolders_data();
    void systemProgramFolders();
};

namespace {

void touch(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

} // namespace

void TestDataLocation::besideAProgramInItsOwnFolder()
{
    // Even a folder that cannot be written keeps the file: a save that fails
    // there says so, where one that went elsewhere would seem to lose work.
    QTemporaryDir exe, user;
    touch(exe.filePath("data.xml"));
    QVERIFY(QFile::setPermissions(exe.path(), QFile::ReadOwner | QFile::ExeOwner));
    const DataLocation where =
        resolveDataLocation(exe.path(), user.path(), isSystemProgramFolder(exe.path()));
    QFile::setPermissions(exe.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(where.readPath, exe.filePath("data.xml"));
    QCOMPARE(where.writePath, exe.filePath("data.xml"));
    QVERIFY(!QFile::exists(user.filePath("data.xml")));
}

void TestDataLocation::userFolderForAnInstalledProgram()
{
    QTemporaryDir exe, user;
    DataLocation where = resolveDataLocation(exe.path(), user.path(), true);
    QCOMPARE(where.readPath, user.filePath("data.xml"));
    QCOMPARE(where.writePath, user.filePath("data.xml"));

    // A file shipped beside the program is the starting content...
    touch(exe.filePath("data.xml"));
    where = resolveDataLocation(exe.path(), user.path(), true);
    QCOMPARE(where.readPath, exe.filePath("data.xml"));
    QCOMPARE(where.writePath, user.filePath("data.xml"));

    // ...until the user has a file of their own.
    touch(user.filePath("data.xml"));
    where = resolveDataLocation(exe.path(), user.path(), true);
    QCOMPARE(where.readPath, user.filePath("data.xml"));
}

void TestDataLocation::systemProgramFolders_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("system");
    QTest::newRow("/usr/bin") << "/usr/bin" << true;
    QTest::newRow("/usr/local/bin") << "/usr/local/bin/" << true;
    QTest::newRow("/bin") << "/bin" << true;
    QTest::newRow("home") << "/home/ana/zorvan" << false;
    QTest::newRow("stick") << "/media/ana/USB/zorvan" << false;
    QTest::newRow("look-alike") << "/usrdata/zorvan" << false;
}

void TestDataLocation::systemProgramFolders()
{
    QFETCH(QString, folder);
    QFETCH(bool, system);
    QCOMPARE(isSystemProgramFolder(folder), system);
}

QTEST_GUILESS_MAIN(TestDataLocation)
#include "tst_datalocation.moc"
