#include "autosave.h"

#include "data/datafile.h"
#include "main.h"
#include "platform/boxes.h"

#include <QThread>
#include <QTimer>

// What one save writes, taken on the window's thread: copies of the records
// (cheap: their texts are shared until either side changes them) and the
// values of the controls. The writer thread turns it into the file.
struct DataFileCopy
{
    RazredList razredi;
    TemaList teme;
    DataFileSnapshot snapshot;
    QString path;
    bool ok = false;
    QString error;
};

AutoSave::AutoSave(TMainForm *form)
    : QObject(form), m_form(form), m_quiet(new QTimer(this)), m_latest(new QTimer(this))
{
    m_quiet->setSingleShot(true);
    m_quiet->setInterval(kQuietMs);
    m_latest->setSingleShot(true);
    m_latest->setInterval(kLatestMs);
    connect(m_quiet, &QTimer::timeout, this, &AutoSave::save);
    connect(m_latest, &QTimer::timeout, this, &AutoSave::save);
}

AutoSave::~AutoSave()
{
    finish();
}

bool AutoSave::isPending() const
{
    return m_quiet->isActive() || m_latest->isActive() || m_writer || m_changedWhileWriting;
}

void AutoSave::changed()
{
    if (m_finished || !m_form->mayWriteDataFile())
        return;
    if (m_writer) {
        // Saved as soon as the write under way has ended.
        m_changedWhileWriting = true;
        return;
    }
    m_quiet->start();
    if (!m_latest->isActive())
        m_latest->start();
}

void AutoSave::save()
{
    m_quiet->stop();
    m_latest->stop();
    if (m_finished || !m_form->mayWriteDataFile())
        return;
    if (m_writer) {
        m_changedWhileWriting = true;
        return;
    }
    auto copy = std::make_shared<DataFileCopy>();
    copy->snapshot = m_form->dataFileSnapshot();
    copy->razredi = copy->snapshot.razredi->copy();
    copy->teme = copy->snapshot.teme->copy();
    copy->snapshot.razredi = &copy->razredi;
    copy->snapshot.teme = &copy->teme;
    copy->path = m_form->dataFilePath();
    m_copy = copy;
    m_writer = QThread::create([copy]() {
        copy->ok = writeDataFileBytes(copy->path, serializeDataFile(copy->snapshot), &copy->error);
        // The copies go here, not on the window's thread.
        copy->teme.clear();
        copy->razredi.clear();
    });
    connect(m_writer, &QThread::finished, this, &AutoSave::writerDone);
    emit writeStarted();
    m_writer->start();
}

void AutoSave::writerDone()
{
    if (!m_writer)
        return; // finish() has taken care of it
    m_writer->wait();
    delete m_writer;
    m_writer = nullptr;
    const std::shared_ptr<DataFileCopy> copy = std::move(m_copy);
    if (copy->ok) {
        m_failureShown = false;
    } else if (!m_failureShown) {
        // Once, not at every change: the next change tries again, silently,
        // until a save succeeds.
        m_failureShown = true;
        Boxes::error(m_form,
                     copy->error + QStringLiteral("\n\nIzmjene su sačuvane u programu. Spremanje će se "
                                                  "ponoviti pri sljedećoj izmjeni i pri izlasku."));
    }
    emit writeEnded(copy->ok);
    if (m_changedWhileWriting) {
        m_changedWhileWriting = false;
        changed();
    }
}

void AutoSave::finish()
{
    m_finished = true;
    m_quiet->stop();
    m_latest->stop();
    if (!m_writer)
        return;
    m_writer->wait();
    delete m_writer;
    m_writer = nullptr;
    m_copy.reset();
}
