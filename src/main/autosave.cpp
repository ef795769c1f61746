#include "autosave.h"

#include "data/datafile.h"
#include "data/datafiledisk.h"
#include "data/recordcopy.h"
#include "main.h"

#include <QScopedValueRollback>
#include <QThread>
#include <QTimer>

// What one save writes: copies of the records, brought up to date on the
// window's thread before each save (see recordcopy.h), and the values of
// the controls. The writer thread turns it into the file; the window's
// thread leaves it alone meanwhile.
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
    : QObject(form), m_form(form), m_quiet(new QTimer(this)), m_latest(new QTimer(this)),
      m_copy(std::make_unique<DataFileCopy>())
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
    return m_quiet->isActive() || m_latest->isActive() || m_writer || m_saveWhenWritten;
}

void AutoSave::start()
{
    // The whole copy is made here, while the file is being read anyway;
    // each save afterwards copies only what changed.
    if (m_form->mayWriteDataFile())
        refreshCopy();
}

void AutoSave::refreshCopy()
{
    updateCopy(m_copy->razredi, *m_form->Razredi);
    updateCopy(m_copy->teme, *m_form->Teme);
}

void AutoSave::changed()
{
    if (m_finished || !m_form->mayWriteDataFile())
        return;
    // Counted from the change, also while a write is under way.
    m_quiet->start();
    if (!m_latest->isActive())
        m_latest->start();
}

void AutoSave::save()
{
    if (m_finished || !m_form->mayWriteDataFile())
        return;
    if (m_writer || m_reporting) {
        // Its time has come: saved as soon as the write under way has ended
        // and its result has been told.
        m_saveWhenWritten = true;
        return;
    }
    m_quiet->stop();
    m_latest->stop();
    refreshCopy();
    DataFileCopy *copy = m_copy.get();
    copy->snapshot = m_form->dataFileSnapshot();
    copy->snapshot.razredi = &copy->razredi;
    copy->snapshot.teme = &copy->teme;
    copy->path = m_form->dataFilePath();
    copy->error.clear();
    m_writer = QThread::create([copy]() {
        copy->ok = writeDataFileBytes(copy->path, serializeDataFile(copy->snapshot), &copy->error);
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
    // Taken while no thread can touch the copy.
    const bool ok = m_copy->ok;
    m_lastError = ok ? QString() : m_copy->error;
    {
        // The window shows the result without a box, but whatever a listener
        // does, the next write waits until it has returned.
        const QScopedValueRollback reporting(m_reporting, true);
        emit writeEnded(ok);
    }
    if (m_saveWhenWritten) {
        m_saveWhenWritten = false;
        save();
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
}
