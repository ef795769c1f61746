// Qt's own dialogs and menus speak the user's language, loaded the way the
// program loads it at start; the program's own boxes keep their texts and
// buttons whatever that language is.
#include "platform/boxes.h"
#include "platform/fonts.h"
#include "platform/translations.h"
#include "printtestutil.h"
#include "support/dialogwatcher.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

using namespace printtest;

namespace {

// Visible buttons with non-empty text, so hidden or icon-only buttons in the dialog don't count
// when the texts are compared.
QStringList buttonTexts(QWidget *dialog)
{
    QStringList texts;
    for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
        if (button->isVisible() && !button->text().isEmpty())
            texts << button->text();
    return texts;
}

// Visible labels with non-empty text, in the order findChildren returns them; callers only test
// whether a text is contained.
QStringList labelTexts(QWidget *dialog)
{
    QStringList texts;
    for (QLabel *label : dialog->findChildren<QLabel *>())
        if (label->isVisible() && !label->text().isEmpty())
            texts << label->text();
    return texts;
}

} // namespace

class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void qtDialogsAndMenusFollowTheLanguage_data();
    void qtDialogsAndMenusFollowTheLanguage();
    void ownBoxesKeepTheirTexts();

private:
    void startIn(const QLocale &locale);
    // The translator installed by startIn for the current test; cleanup deletes it, so each data
    // row starts with no Qt translation installed.
    QTranslator *m_translator = nullptr;
    // Its folder stands in for HOME for the whole run, so the file dialog never lists the real
    // home folder.
    QTemporaryDir m_home;
};

void TestLanguage::initTestCase()
{
    installFontSubstitutions();
    // The file dialog opens in the documents folder; never the real one.
    qputenv("HOME", m_home.path().toUtf8());
    Boxes::setRecording(false);
}

void TestLanguage::cleanup()
{
    delete m_translator; // uninstalls itself
    m_translator = nullptr;
    // Puts the default locale back, so the next row or test starts from the system locale again.
    QLocale::setDefault(QLocale::system());
}

// What main() does at start, for a user whose language is `locale`.
void TestLanguage::startIn(const QLocale &locale)
{
    QLocale::setDefault(locale);
    // installQtTranslations can return null, which the "C, untranslated" row expects because Qt
    // has no catalogue to load for the C locale.
    m_translator = installQtTranslations();
}

void TestLanguage::qtDialogsAndMenusFollowTheLanguage_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("saveButton");
    QTest::addColumn<QString>("cancelButton");
    QTest::addColumn<QString>("fileNameLabel");
    QTest::addColumn<QString>("undo");
    // Each row gives the locale, whether a translator loads, and the texts Qt's own file dialog
    // and edit menu should show in that language.
    QTest::newRow("Croatian") << QLocale(QLocale::Croatian, QLocale::Croatia) << true << "&Spremi"
                              << "Odustani"
                              << "&Ime datoteke:"
                              << "&Poništi";
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << true << "S&peichern"
                            << "Abbrechen"
                            << "Datei&name:"
                            << "&Rückgängig";
    QTest::newRow("C, untranslated") << QLocale::c() << false << "&Save"
                                     << "Cancel"
                                     << "File &name:"
                                     << "&Undo";
}

void TestLanguage::qtDialogsAndMenusFollowTheLanguage()
{
    QFETCH(QLocale, locale);
    QFETCH(bool, loaded);
    QFETCH(QString, saveButton);
    QFETCH(QString, cancelButton);
    QFETCH(QString, fileNameLabel);
    QFETCH(QString, undo);

    startIn(locale);
    QCOMPARE(m_translator != nullptr, loaded);

    // "Spremi PDF" in the print window opens the file dialog as the program
    // does; it is looked at and cancelled.
    Topics topics;
    const tema *a = topics.add(topic(QStringLiteral("Alfa")));
    TPrintForm form;
    form.PrintList = {a};
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QString title;
    QStringList buttons, labels;
    // The callback runs for each dialog shown while the click is handled; it only records, and the
    // checks follow once mouseClick returns.
    DialogWatcher watcher([&](QDialog *dialog) {
        QVERIFY(qobject_cast<QFileDialog *>(dialog));
        title = dialog->windowTitle();
        buttons = buttonTexts(dialog);
        labels = labelTexts(dialog);
    });
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("SavePdfButton")), Qt::LeftButton);
    // Exactly one dialog per click, so the recorded texts come from that one file dialog.
    QCOMPARE(watcher.count(), 1);
    // The caption set by the program stays Croatian whatever the locale, while Qt's buttons and
    // labels follow the translator.
    QCOMPARE(title, QStringLiteral("Spremi PDF")); // the program's own caption
    QVERIFY2(buttons.contains(saveButton) && buttons.contains(cancelButton), qPrintable(buttons.join('|')));
    QVERIFY2(labels.contains(fileNameLabel), qPrintable(labels.join('|')));

    // The context menu of every edit field.
    QLineEdit edit;
    // createStandardContextMenu hands the menu to the caller, so the unique_ptr deletes it.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    // startsWith, because the action's text can carry a shortcut after the word.
    QVERIFY(menu->actions().first()->text().startsWith(undo));
}

void TestLanguage::ownBoxesKeepTheirTexts()
{
    startIn(QLocale(QLocale::Croatian, QLocale::Croatia));
    QVERIFY(m_translator);
    // One record per message box, in the order they were shown.
    struct Seen
    {
        QString title;
        QStringList buttons;
        QString defaultButton;
    };
    QList<Seen> seen;
    DialogWatcher watcher([&](QDialog *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        QVERIFY(box);
        seen.append({box->windowTitle(), buttonTexts(box),
                     box->defaultButton() ? box->defaultButton()->text() : QString()});
    });
    QWidget parent;
    Boxes::notice(&parent, QStringLiteral("Obavijest"));
    Boxes::error(&parent, QStringLiteral("Pogreška"));
    // confirm answers false here, so the test checks the No path.
    QVERIFY(!Boxes::confirm(&parent, QStringLiteral("Obrisati?"))); // closed as by Escape: No
    QCOMPARE(seen.size(), 3);
    // Even with the Croatian Qt translator installed, the program's titles and button texts stay
    // as the program sets them, e.g. "Confirm", "Yes" and "No", with Yes as the default.
    QCOMPARE(seen[0].title, QStringLiteral("Zorvan"));
    QCOMPARE(seen[0].buttons, QStringList{"OK"});
    QCOMPARE(seen[1].buttons, QStringList{"OK"});
    QCOMPARE(seen[2].title, QStringLiteral("Confirm"));
    QCOMPARE(seen[2].buttons, (QStringList{"Yes", "No"}));
    QCOMPARE(seen[2].defaultButton, QStringLiteral("Yes"));
}

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
