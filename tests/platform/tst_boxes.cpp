// Message and confirmation boxes, shown for real.

#include "platform/boxes.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTextDocumentFragment>

namespace {

// Watches for the next message box: notes the text as its reader sees it and
// dismisses it once its modal loop runs.
class BoxReader : public QObject
{
public:
    BoxReader() { qApp->installEventFilter(this); }
    ~BoxReader() override { qApp->removeEventFilter(this); }

    QString seen;
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (box && event->type() == QEvent::Show) {
            ++count;
            const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            seen = label ? readerText(label) : QString();
            QMetaObject::invokeMethod(box, &QDialog::reject, Qt::QueuedConnection);
        }
        return false;
    }

private:
    static QString readerText(const QLabel *label)
    {
        const bool markup = label->textFormat() == Qt::RichText ||
                            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        return markup ? QTextDocumentFragment::fromHtml(label->text()).toPlainText() : label->text();
    }
};

} // namespace

class TestBoxes : public QObject
{
    Q_OBJECT
private slots:
    void textIsShownAsWritten_data();
    void textIsShownAsWritten();
};

void TestBoxes::textIsShownAsWritten_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("question") << "confirm"
                              << "Jeste li sigurni da želite obrisati temu Usporedba: a<b i b>c iz popisa?";
    QTest::newRow("error")
        << "error"
        << "Datoteku „/home/ana/<b>planovi</b>/data.xml“ nije moguće spremiti: Pristup odbijen";
    QTest::newRow("notice") << "notice"
                            << "<i>Tema</i> &amp; razred";
}

// Titles, class names and file names may hold "<" or "&": a box shows them
// exactly as written, never as markup.
void TestBoxes::textIsShownAsWritten()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    BoxReader reader;
    if (kind == QLatin1String("confirm"))
        QVERIFY(!Boxes::confirm(nullptr, text)); // dismissed: not a yes
    else if (kind == QLatin1String("error"))
        Boxes::error(nullptr, text);
    else
        Boxes::notice(nullptr, text);
    QCOMPARE(reader.count, 1);
    QCOMPARE(reader.seen, text);
}

QTEST_MAIN(TestBoxes)
#include "tst_boxes.moc"
