#include "spooler.h"

#include "spoolerrefusal.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintEngine>
#include <QPrinter>
#include <QStringList>

#include <cups/cups.h>

namespace {

// Where Qt's print dialog leaves the job options it collected (page set,
// pages per sheet, job hold, banners, printer-specific options) as
// name/value pairs; Qt's own print engine passes them to the spooler as they
// are, and so do we.
const auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// Options that would change the paper or its orientation.
bool changesPaper(const QString &name)
{
    static const QStringList names{QStringLiteral("media"),     QStringLiteral("media-col"),
                                   QStringLiteral("PageSize"),  QStringLiteral("PageRegion"),
                                   QStringLiteral("landscape"), QStringLiteral("orientation-requested")};
    return names.contains(name, Qt::CaseInsensitive);
}

// A queue name may carry an instance ("queue/instance"); jobs go to the queue.
QByteArray queueName(const QString &printer)
{
    return printer.section(QLatin1Char('/'), 0, 0).toUtf8();
}

// The printer's state reasons as the spooler lists them now ("media-empty
// paused"), or nothing when it does not know the printer.
QString printerReasons(const QByteArray &printer)
{
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.constData(), nullptr);
    if (!dest)
        return QString();
    const QString reasons =
        QString::fromUtf8(cupsGetOption("printer-state-reasons", dest->num_options, dest->options));
    cupsFreeDests(1, dest);
    return reasons;
}

} // namespace

SpoolerJob::~SpoolerJob()
{
    cancel();
}

bool SpoolerJob::failed()
{
    const ipp_status_t status = cupsLastError();
    QString words = QString::fromUtf8(cupsLastErrorString()).trimmed();
    if (words.isEmpty())
        words = QString::fromUtf8(ippErrorString(status));
    m_error = spoolerRefusal(status, words, printerReasons(m_printer));
    cancel();
    return false;
}

bool SpoolerJob::create(const QString &printer, const QString &title, const Options &options)
{
    cancel();
    m_name = printer;
    m_printer = queueName(printer);
    m_sent = false;
    m_error.clear();

    int count = 0;
    cups_option_t *list = nullptr;
    for (const auto &[name, value] : options)
        count = cupsAddOption(name.constData(), value.constData(), count, &list);
    m_id = cupsCreateJob(CUPS_HTTP_DEFAULT, m_printer.constData(), title.toUtf8().constData(), count, list);
    cupsFreeOptions(count, list);
    return m_id > 0 || failed();
}

bool SpoolerJob::send(const QString &pdfFile)
{
    if (m_id <= 0 || m_sent)
        return false;
    QFile file(pdfFile);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        cancel();
        return false;
    }
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, m_printer.constData(), m_id, nullptr, CUPS_FORMAT_PDF, 1) !=
        HTTP_STATUS_CONTINUE)
        return failed();
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(64 * 1024);
        if (chunk.isEmpty() || cupsWriteRequestData(CUPS_HTTP_DEFAULT, chunk.constData(),
                                                    size_t(chunk.size())) != HTTP_STATUS_CONTINUE) {
            cupsFinishDocument(CUPS_HTTP_DEFAULT, m_printer.constData());
            return failed();
        }
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, m_printer.constData()) > IPP_STATUS_OK_CONFLICTING)
        return failed();
    m_sent = true;
    return true;
}

void SpoolerJob::cancel()
{
    if (m_id > 0 && !m_sent)
        cupsCancelJob2(CUPS_HTTP_DEFAULT, m_printer.constData(), m_id, 0);
    m_id = 0;
}

SpoolerJob::Options SpoolerJob::jobOptions(const QPrinter &settings)
{
    Options options;
    // The printer's own name for A4 where the settings hold it, as its
    // driver knows it best.
    const QPageSize page = settings.pageLayout().pageSize();
    const QString media =
        page.id() == QPageSize::A4 && !page.key().isEmpty() ? page.key() : QPageSize(QPageSize::A4).key();
    options.emplaceBack("media", media.toUtf8());

    const int copies = settings.copyCount();
    if (copies > 1) {
        options.emplaceBack("copies", QByteArray::number(copies));
        if (settings.collateCopies())
            options.emplaceBack("Collate", "True");
    }

    const bool landscape = settings.pageLayout().orientation() == QPageLayout::Landscape;
    switch (settings.duplex()) {
    case QPrinter::DuplexNone:
        options.emplaceBack("sides", "one-sided");
        break;
    case QPrinter::DuplexAuto: // portrait pages turn on the long edge, landscape on the short
        options.emplaceBack("sides", landscape ? "two-sided-short-edge" : "two-sided-long-edge");
        break;
    case QPrinter::DuplexLongSide:
        options.emplaceBack("sides", "two-sided-long-edge");
        break;
    case QPrinter::DuplexShortSide:
        options.emplaceBack("sides", "two-sided-short-edge");
        break;
    }

    if (const QPrintEngine *engine = settings.printEngine()) {
        const QStringList extra = engine->property(kCupsOptions).toStringList();
        for (qsizetype i = 0; i + 1 < extra.size(); i += 2)
            if (!changesPaper(extra.at(i)))
                options.emplaceBack(extra.at(i).toUtf8(), extra.at(i + 1).toUtf8());
    }
    return options;
}
