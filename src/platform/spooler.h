#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

class QPrinter;

// One print job in the system's print spooler. It is created when a document
// begins, so a queue that refuses jobs says so before a page is drawn, and it
// gets the finished PDF when the document ends. Every answer of the spooler
// is checked: a job it refused is never reported as printed.
class SpoolerJob
{
public:
    using Options = QList<std::pair<QByteArray, QByteArray>>;

    SpoolerJob() = default;
    // A job that was created but never got its document is cancelled, so
    // nothing half-made waits in the queue.
    ~SpoolerJob();
    SpoolerJob(const SpoolerJob &) = delete;
    SpoolerJob &operator=(const SpoolerJob &) = delete;

    // False when the spooler refused the job; errorString() says why.
    bool create(const QString &printer, const QString &title, const Options &options);
    // Hands the PDF over as the job's only document. False when the spooler
    // did not take it; the job is then gone.
    bool send(const QString &pdfFile);
    void cancel();

    int id() const { return m_id; }
    QString printer() const { return m_name; }
    // What the last refusal means, in Croatian where it is a common one,
    // otherwise in the spooler's own words.
    QString errorString() const { return m_error; }

    // What the printer's settings ask of a job, named as the spooler expects
    // them: copies, collation, sides, and the options the setup dialog left on
    // the printer. Paper is always A4, whatever else was chosen; the pages
    // of the document say which way they are turned.
    static Options jobOptions(const QPrinter &settings);

private:
    bool failed();

    QString m_name;
    QByteArray m_printer; // the queue, without an instance
    int m_id = 0;
    bool m_sent = false;
    QString m_error;
};
