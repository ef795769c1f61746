// What the spooler's refusals mean, in Croatian: the common ones explained,
// the rest in the spooler's own words. (The real queue's refusals are
// checked in tst_cupsprint; a printer out of paper and a user without the
// right cannot be made there.)
#include "platform/spoolerrefusal.h"

#include <QtTest>

#include <cups/ipp.h>

class TestSpoolerRefusal : public QObject
{
    Q_OBJECT

private slots:
    void refusals_data();
    void refusals();
};

// Each row holds an IPP status, the spooler's own text, its comma-separated state reasons, and the
// text the message must start with.
void TestSpoolerRefusal::refusals_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("reasons");
    QTest::addColumn<QString>("said");
    const QString notAccepting = QStringLiteral("Pisač trenutačno ne prima poslove");
    const QString unknown = QStringLiteral("Sustav za ispis ne poznaje taj pisač");
    const QString noRight = QStringLiteral("Nemate dopuštenje za ispis na tom pisaču.");
    const QString noPaper = QStringLiteral("U pisaču nema papira.");
    // Only the status decides here; the spooler's text names a queue and is not repeated.
    QTest::newRow("not accepting") << int(IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS)
                                   << "Destination \"Q\" is not accepting jobs."
                                   << "none" << notAccepting;
    QTest::newRow("not found") << int(IPP_STATUS_ERROR_NOT_FOUND) << "The printer or class does not exist."
                               << "" << unknown;
    QTest::newRow("gone") << int(IPP_STATUS_ERROR_GONE) << "client-error-gone"
                          << "" << unknown;
    QTest::newRow("forbidden") << int(IPP_STATUS_ERROR_FORBIDDEN) << "Forbidden"
                               << "none" << noRight;
    QTest::newRow("not authorized") << int(IPP_STATUS_ERROR_NOT_AUTHORIZED)
                                    << "You are not allowed to print to this printer."
                                    << "" << noRight;
    QTest::newRow("not authenticated") << int(IPP_STATUS_ERROR_NOT_AUTHENTICATED) << "Unauthorized"
                                       << "" << noRight;
    QTest::newRow("login cancelled") << int(IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED)
                                     << "Authentication canceled"
                                     << "" << noRight;
    // The status alone is not about paper, but media-empty-error among the reasons is enough to
    // give the paper message.
    QTest::newRow("no paper, says the printer") << int(IPP_STATUS_ERROR_NOT_POSSIBLE) << "Printer is paused."
                                                << "media-empty-error,paused" << noPaper;
    // With no reasons, a text starting with media-needed still gives the paper message.
    QTest::newRow("no paper, says the refusal") << int(IPP_STATUS_ERROR_INTERNAL) << "media-needed: load A4"
                                                << "" << noPaper;
    // A media reason that is only a report does not mean the paper is out, so the spooler's own
    // words are used.
    QTest::newRow("paper reasons of another kind")
        << int(IPP_STATUS_ERROR_NOT_POSSIBLE) << "Printer is paused."
        << "media-low-report"
        << "Sustav za ispis javlja: Printer is paused.";
    // The spooler's words are trimmed, so the leading blanks and the line break are not in the
    // message.
    QTest::newRow("any other, its own words")
        << int(IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED) << "  Unsupported document-format.\n"
        << ""
        << "Sustav za ispis javlja: Unsupported document-format.";
    // Words that are blank after trimming count as none at all.
    QTest::newRow("any other, no words") << int(IPP_STATUS_ERROR_INTERNAL) << " "
                                         << ""
                                         << "Sustav za ispis nije rekao zašto.";
}

void TestSpoolerRefusal::refusals()
{
    QFETCH(int, status);
    QFETCH(QString, words);
    QFETCH(QString, reasons);
    QFETCH(QString, said);
    const QString text = spoolerRefusal(status, words, reasons);
    // Only the start is compared, so the message may go on after the expected text.
    QVERIFY2(text.startsWith(said), qPrintable(text));
    // The common ones are said in Croatian only.
    if (!said.startsWith(QStringLiteral("Sustav za ispis")))
        QVERIFY2(!text.contains(words.trimmed()), qPrintable(text));
}

// The refusal texts need no windows, so a core application is enough.
QTEST_GUILESS_MAIN(TestSpoolerRefusal)
#include "tst_spoolerrefusal.moc"
