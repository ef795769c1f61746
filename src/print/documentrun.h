#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class WholeFile;
struct PlanPageTexts;
struct tema;

// "Spremi dokument" beside the window: the document of the run's own copies
// of the topics is made and written on another thread into a new file
// beside the chosen one. That file replaces the chosen one only once it is
// complete and the run was not cancelled; otherwise it goes, and a file of
// that name stays as it was.
class PlanDocumentRun : public QObject
{
    Q_OBJECT
public:
    // progressed() counts from 0 to this.
    static constexpr int Steps = 1000;

    PlanDocumentRun(const QString &fileName, std::vector<tema> topics, const PlanPageTexts &texts,
                    QObject *parent = nullptr);
    // Cancels a run still going and waits for its thread.
    ~PlanDocumentRun() override;

    // Makes the new file and starts; false, with the reason in error(), when
    // the file cannot be made there.
    bool start();
    // The run stops soon and finished() says it was not written.
    void cancel();
    bool isCancelled() const { return m_cancelled; }
    QString fileName() const;
    QString error() const { return m_error; }

signals:
    void progressed(int step);
    // Once, when the thread is done: `written` when the file is in place;
    // otherwise error() says why, or is empty after cancel().
    void finished(bool written);

private:
    void done();

    std::unique_ptr<WholeFile> m_file;
    std::shared_ptr<const std::vector<tema>> m_topics;
    std::unique_ptr<PlanPageTexts> m_texts;
    QFutureWatcher<bool> m_watcher;
    bool m_cancelled = false;
    QString m_error;
};
