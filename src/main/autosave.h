#pragma once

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

    // A change waits to be saved, or a write is under way.
    bool isPending() const;
    // Why the last save failed; empty once one has succeeded.
    QString lastError() const { return m_lastError; }

signals:
    // A write was started, and one ended (well or not: lastError() says).
    // No write starts while a listener of writeEnded runs.
    void writeStarted();
    void writeEnded(bool ok);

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
};
