// Where data.xml lives: beside the program when its folder can be written,
// otherwise in the user's data folder, starting from the file beside the
// program once.

#include "main/datalocation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestDataLocation : public QObject
{
    Q_OBJECT
private slots:
    void besideAWritableProgram();
    void userFolderForAnInstalledProgram();
    void writabilityIsProbed();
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

void TestDataLocation::besideAWritableProgram()
{
    QTemporaryDir exe, user;
    const DataLocation where = resolveDataLocation(exe.path(), user.path(), true);
    QCOMPARE(where.readPath, exe.filePath("data.xml"));
    QCOMPARE(where.writePath, exe.filePath("data.xml"));
}

void TestDataLocation::userFolderForAnInstalledProgram()
{
    QTemporaryDir exe, user;
    DataLocation where = resolveDataLocation(exe.path(), user.path(), false);
    QCOMPARE(where.readPath, user.filePath("data.xml"));
    QCOMPARE(where.writePath, user.filePath("data.xml"));

    // A file shipped beside the program is the starting content...
    touch(exe.filePath("data.xml"));
    where = resolveDataLocation(exe.path(), user.path(), false);
    QCOMPARE(where.readPath, exe.filePath("data.xml"));
    QCOMPARE(where.writePath, user.filePath("data.xml"));

    // ...until the user has a file of their own.
    touch(user.filePath("data.xml"));
    where = resolveDataLocation(exe.path(), user.path(), false);
    QCOMPARE(where.readPath, user.filePath("data.xml"));
}

void TestDataLocation::writabilityIsProbed()
{
    QTemporaryDir dir;
    QVERIFY(folderIsWritable(dir.path()));
    QVERIFY(!folderIsWritable(dir.filePath("missing")));
    QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()); // the probe leaves nothing
    QVERIFY(!folderIsWritable(QStringLiteral("/proc")));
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
