#pragma once

#include "data/diskstamp.h"

#include <QObject>
#include <QString>

#include <memory>

class QThread;
class QTimer;
class TMainForm;
struct DataFileCopy;

// Saving as you go: after a change, data.xml is written once the plan has
// been quiet for a moment, and never much later than that even while the
// user keeps on typing, so a crash or a power cut loses at most two seconds
// of work. The content is what the exit save would write at that moment,
// through the same code: copies of the records are brought up to date on
// the window's thread (only what changed is copied) and written on a thread
// of their own, so typing never waits for the disk. A save that fails is
// tried again at the next change; the window shows why meanwhile, without
// interrupting (lastError()). A file that could not be read at start is
// never written.
//
// Before every write it checks that data.xml is still what this run last
// read or wrote (see diskstamp.h). When someone else has changed it,
// nothing is written and saving pauses (outsideChange()) until the window
// has her answer: keepMine() writes hers over it, adopt() takes the plan on
// disk as what is there.
class AutoSave : public QObject
{
    Q_OBJECT
public:
    // Quiet time after the last change, and the longest a change waits.
    static constexpr int kQuietMs = 300;
    static constexpr int kLatestMs = 1200;

    explicit AutoSave(TMainForm *form);
    ~AutoSave() override;

    // Once the data file has been read.
    void start();
    // Something that data.xml holds has changed.
    void changed();
    // Before the exit save: nothing more is started, and a write under way
    // ends first, so it can never land after the exit save.
    void finish();

    // What this run last read or wrote to data.xml.
    const DiskStamp &known() const { return m_known; }
    void setKnown(const DiskStamp &known) { m_known = known; }
    // Paused, because data.xml was changed from outside.
    bool isPaused() const { return m_paused; }
    // Her plan is written over the other now; saving goes on.
    void keepMine();
    // The plan on disk is the one shown now: nothing waits to be saved,
    // and saving goes on from it.
    void adopt(const DiskStamp &onDisk);
    // After finish(), when the window stays after all.
    void resume();

    // A change waits to be saved, or a write is under way.
    bool isPending() const;
    // Why the last save failed; empty once one has succeeded.
    QString lastError() const { return m_lastError; }

signals:
    // A write was started, and one ended (well or not: lastError() says).
    // No write starts while a listener of writeEnded runs.
    void writeStarted();
    void writeEnded(bool ok);
    // Nothing was written: data.xml holds someone else's content, `found`.
    void outsideChange(const QByteArray &found);
    // data.xml had been deleted and was written again (once a run).
    void planRecreated();

private:
    void save();
    void refreshCopy();
    void writerDone();

    TMainForm *m_form;
    QTimer *m_quiet;
    QTimer *m_latest;
    QThread *m_writer = nullptr;
    std::unique_ptr<DataFileCopy> m_copy;
    QString m_lastError;
    bool m_saveWhenWritten = false;
    bool m_reporting = false;
    bool m_finished = false;
    bool m_paused = false;
    bool m_force = false;
    bool m_recreatedTold = false;
    DiskStamp m_known;
};
