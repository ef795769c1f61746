#include "documentrun.h"

#include "data/records.h"
#include "data/wholefile.h"
#include "odfpackage.h"
#include "plandocument.h"
#include "planpage.h"

#include <QBuffer>
#include <QPromise>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Where the steps of a run end, out of PlanDocumentRun::Steps, from what
// they take of a long run (bench_plandocument, 4,000 topics): the text
// document a tenth, the writer's package and its completion some two fifths
// each, then the file.
constexpr int DocumentEnd = 120;
constexpr int WriterEnd = 520;
constexpr int PackageEnd = 950;
// The file is written in pieces, so that a cancel is heard in between.
constexpr qsizetype FilePiece = 256 * 1024;

// On the run's thread. True when the whole package went into the file
// (whose own failures finish() reports); false when cancelled or when the
// package could not be made.
void makeDocument(QPromise<bool> &promise, WholeFile *file, const std::vector<tema> *topics,
                  const PlanPageTexts *texts)
{
    promise.setProgressRange(0, PlanDocumentRun::Steps);
    QList<const tema *> list;
    list.reserve(qsizetype(topics->size()));
    for (const tema &topic : *topics)
        list.append(&topic);
    const qsizetype count = qMax<qsizetype>(1, list.size());
    const std::unique_ptr<QTextDocument> document = planDocument(list, [&](qsizetype done) {
        promise.setProgressValue(int(done * DocumentEnd / count));
        return !promise.isCanceled();
    });
    if (!document)
        return;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&buffer, "odf");
    const bool made = writer.write(document.get());
    if (promise.isCanceled())
        return;
    promise.setProgressValue(WriterEnd);
    const QByteArray package = made ? completeOdfPackage(buffer.data(), planDocumentPage(*texts),
                                                         [&promise] { return promise.isCanceled(); })
                                    : QByteArray();
    if (promise.isCanceled())
        return;
    if (package.isEmpty()) {
        promise.addResult(false);
        return;
    }
    promise.setProgressValue(PackageEnd);
    for (qsizetype at = 0; at < package.size(); at += FilePiece) {
        if (promise.isCanceled())
            return;
        // A failed write is kept, and finish() says so.
        file->write(package.constData() + at, qMin(FilePiece, package.size() - at));
        promise.setProgressValue(
            PackageEnd + int((at + FilePiece) * (PlanDocumentRun::Steps - PackageEnd) / package.size()));
    }
    promise.addResult(true);
}

} // namespace

PlanDocumentRun::PlanDocumentRun(const QString &fileName, std::vector<tema> topics,
                                 const PlanPageTexts &texts, QObject *parent)
    : QObject(parent), m_file(std::make_unique<WholeFile>(fileName)),
      m_topics(std::make_shared<const std::vector<tema>>(std::move(topics))),
      m_texts(std::make_unique<PlanPageTexts>(texts))
{
    connect(&m_watcher, &QFutureWatcher<bool>::progressValueChanged, this, &PlanDocumentRun::progressed);
    connect(&m_watcher, &QFutureWatcher<bool>::finished, this, &PlanDocumentRun::done);
}

PlanDocumentRun::~PlanDocumentRun()
{
    m_watcher.disconnect(this);
    m_watcher.cancel();
    m_watcher.waitForFinished();
    // The new file, if any, goes with m_file: it was never committed.
}

QString PlanDocumentRun::fileName() const
{
    return m_file->fileName();
}

bool PlanDocumentRun::start()
{
    if (!m_file->openForWriting()) {
        m_error = m_file->failureMessage();
        return false;
    }
    m_watcher.setFuture(QtConcurrent::run(makeDocument, m_file.get(), m_topics.get(), m_texts.get()));
    return true;
}

void PlanDocumentRun::cancel()
{
    m_cancelled = true;
    m_watcher.cancel();
}

void PlanDocumentRun::done()
{
    const QFuture<bool> future = m_watcher.future();
    const bool complete = !m_cancelled && future.resultCount() > 0 && future.result();
    if (!complete) {
        if (!m_cancelled && future.resultCount() > 0)
            m_error = QStringLiteral("Dokument „%1“ nije moguće složiti.").arg(m_file->fileName());
        m_file->cancelWriting();
        m_file->commit(); // discards the new file
        emit finished(false);
        return;
    }
    // Here, on the window's thread, so that a cancel pressed until now
    // still keeps the old file.
    if (!m_file->finish()) {
        m_error = m_file->failureMessage();
        emit finished(false);
        return;
    }
    emit finished(true);
}
