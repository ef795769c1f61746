// Each file dialog opens in the folder last used for its kind of file: at
// first the documents folder (XDG's), later the last one, also in a new run;
// a folder that is gone sends it back to the documents folder.

#include "main/importdialog.h"
#include "main/main.h"
#include "platform/boxes.h"
#include "platform/windowplace.h"
#include "print/hourspage.h"
#include "print/print.h"
#include "support/mainfixture.h"
#include "support/planfile.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Answers the next file dialog: notes the folder it opened in and chooses
// `file` there; any other dialog that opens meanwhile is closed.
class FileDialogAnswer : public QObject
{
public:
    explicit FileDialogAnswer(QString file) : m_file(std::move(file)) { qApp->installEventFilter(this); }
    ~FileDialogAnswer() override { qApp->removeEventFilter(this); }
    QString openedIn;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (event->type() == QEvent::Show && dialog && dialog->isWindow()) {
            QMetaObject::invokeMethod(
                this,
                [this, dialog] {
                    if (auto *files = qobject_cast<QFileDialog *>(dialog)) {
                        openedIn = files->directory().absolutePath();
                        if (m_file.isEmpty()) {
                            files->reject();
                            return;
                        }
                        files->selectFile(m_file);
                        static_cast<QDialog *>(files)->accept(); // as her Enter would
                    } else {
                        dialog->reject();
                    }
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QString m_file;
};

} // namespace

class TestFileFolders : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void rememberedPerKind_data();
    void rememberedPerKind();

private:
    // Opens the dialog of `kind` as a user would, choosing `file` in it;
    // returns the folder it opened in.
    QString choose(const QString &kind, const QString &file);

    QTemporaryDir m_home;
    QString m_documents;
};

void TestFileFolders::initTestCase()
{
    // Never the user's own folders: a home with a documents folder under
    // another name than the usual, as XDG names it.
    QVERIFY(m_home.isValid());
    qputenv("HOME", m_home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral(".config")).toUtf8());
    m_documents = m_home.filePath(QStringLiteral("Dokumenti"));
    QVERIFY(QDir().mkpath(m_documents));
    QVERIFY(QDir().mkpath(m_home.filePath(QStringLiteral(".config"))));
    QFile dirs(m_home.filePath(QStringLiteral(".config/user-dirs.dirs")));
    QVERIFY(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Dokumenti\"\n");
    dirs.close();
    // Started somewhere else: that folder is never offered.
    QVERIFY(QDir::setCurrent(QDir::tempPath()));
    Boxes::setRecording(true);
}

void TestFileFolders::rememberedPerKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("Spremi PDF") << "pdf"
                                << "planovi.pdf";
    QTest::newRow("Spremi dokument") << "document"
                                     << "planovi.odt";
    QTest::newRow("the hours overview's PDF") << "hours"
                                              << "sati.pdf";
    QTest::newRow("Uvoz tema") << "import"
                               << "kolegica.xml";
}

QString TestFileFolders::choose(const QString &kind, const QString &file)
{
    if (kind == QLatin1String("import")) {
        if (!file.isEmpty()) {
            QFile other(file);
            if (!other.open(QIODevice::WriteOnly))
                return QStringLiteral("(the colleague's file could not be made)");
            other.write(planFile({"7.c"}, {{"7.c", "Beta"}}));
        }
        MainFixture fixture;
        fixture.writeData(planFile({"5.a"}, {{"5.a", "Alfa"}}));
        TMainForm *form = fixture.start();
        FileDialogAnswer answer(file);
        form->PageControl1->setCurrentWidget(form->TabSheet2);
        QTest::mouseClick(form->ImportTopicsButton, Qt::LeftButton);
        Boxes::takeShown();
        return answer.openedIn;
    }
    QString openedIn;
    const auto chooser = [&](QWidget *, const QString &suggested) {
        openedIn = QFileInfo(suggested).absolutePath();
        return file;
    };
    TPrintForm::setPdfFileChooser(chooser);
    TPrintForm::setDocumentFileChooser(chooser);
    TPrintForm form;
    const tema alfa;
    form.PrintList = {&alfa};
    if (kind == QLatin1String("hours")) {
        HoursSheet sheet;
        sheet.captions = QStringList{QStringLiteral("Razred")};
        sheet.rows << QStringList{QStringLiteral("5.a")};
        form.setDocument(std::make_shared<HoursPages>(sheet));
    }
    form.show();
    QTest::mouseClick(form.findChild<QPushButton *>(kind == QLatin1String("document")
                                                        ? QStringLiteral("SaveDocumentButton")
                                                        : QStringLiteral("SavePdfButton")),
                      Qt::LeftButton);
    if (!QTest::qWaitFor([&form] { return !form.isBusy(); }, 60000))
        return QStringLiteral("(the save never ended)");
    Boxes::takeShown();
    TPrintForm::setPdfFileChooser({});
    TPrintForm::setDocumentFileChooser({});
    return openedIn;
}

void TestFileFolders::rememberedPerKind()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFile::remove(WindowPlace::settingsFile());
    QTemporaryDir first(m_home.filePath(QStringLiteral("prva-XXXXXX")));
    QTemporaryDir second(m_home.filePath(QStringLiteral("druga-XXXXXX")));

    // The first time: the documents folder.
    QCOMPARE(choose(kind, QDir(first.path()).filePath(name)), m_documents);
    // Then where she went last, in a new window (and a new run: the place is
    // read again from the settings each time).
    QCOMPARE(choose(kind, QDir(second.path()).filePath(name)), first.path());
    QCOMPARE(choose(kind, QDir(second.path()).filePath(name)), second.path());
    // Each kind remembers its own.
    for (const QString &other : QStringList{"pdf", "document", "hours", "import"})
        if (other != kind)
            QCOMPARE(choose(other, QString()), m_documents);
    // A folder that is gone: the documents folder again.
    QVERIFY(second.remove());
    QCOMPARE(choose(kind, QString()), m_documents);
    // Kept with the window places, never in the data file.
    QVERIFY(QFile(WindowPlace::settingsFile()).exists());
}

QTEST_MAIN(TestFileFolders)
#include "tst_filefolders.moc"
