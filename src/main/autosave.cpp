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
    DiskStamp known;
    bool force = false;
    CheckedWrite result;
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
    return m_quiet->isActive() || m_latest->isActive() || m_writer || m_saveWhenWritten || m_paused;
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
    if (m_finished || m_paused || !m_form->mayWriteDataFile())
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
    copy->known = m_known;
    copy->force = std::exchange(m_force, false);
    copy->result = {};
    m_writer = QThread::create([copy]() {
        copy->result =
            writePlanChecked(copy->path, serializeDataFile(copy->snapshot), copy->known, copy->force);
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
    CheckedWrite result = std::move(m_copy->result);
    m_copy->result = {};
    if (result.change == DiskChange::Changed && !result.ok) {
        // Not a failure: someone else's plan is there. Nothing more is
        // written until she has chosen.
        m_paused = true;
        m_saveWhenWritten = false;
        m_quiet->stop();
        m_latest->stop();
        const QScopedValueRollback reporting(m_reporting, true);
        emit outsideChange(result.found);
        return;
    }
    const bool ok = result.ok;
    m_lastError = ok ? QString() : result.error;
    if (ok)
        m_known = std::move(result.stamp);
    {
        // The window shows the result without a box, but whatever a listener
        // does, the next write waits until it has returned.
        const QScopedValueRollback reporting(m_reporting, true);
        emit writeEnded(ok);
        if (ok && result.change == DiskChange::Deleted && !std::exchange(m_recreatedTold, true))
            emit planRecreated();
    }
    if (m_saveWhenWritten) {
        m_saveWhenWritten = false;
        save();
    }
}

void AutoSave::keepMine()
{
    if (!m_paused)
        return;
    m_paused = false;
    m_force = true;
    if (!m_writer && !m_reporting)
        save();
    else
        m_saveWhenWritten = true;
}

void AutoSave::adopt(const DiskStamp &onDisk)
{
    m_known = onDisk;
    m_paused = false;
    m_saveWhenWritten = false;
    m_quiet->stop();
    m_latest->stop();
}

void AutoSave::resume()
{
    m_finished = false;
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
    // What it wrote is what the exit save checks the file against (an
    // outside change it found, the exit save finds again).
    if (m_copy->result.ok)
        m_known = std::move(m_copy->result.stamp);
    m_copy->result = {};
}
