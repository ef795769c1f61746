#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QThread;
struct PlanFileRead;

// Reads another plan file on a thread of its own: a file of many megabytes
// holds up neither the window, nor saving as you go, nor a signal to end.
// A read cannot be broken off (it takes time linear in the file's size), so
// the reader, when it goes, waits for one under way.
class PlanFileReader : public QObject
{
public:
    explicit PlanFileReader(QObject *parent);
    ~PlanFileReader() override;

    bool isReading() const { return m_thread != nullptr; }
    // `done` runs on this object's thread once the file has been read (not
    // at all if this object goes first).
    void start(const QString &path, std::function<void(PlanFileRead &)> done);

private:
    QThread *m_thread = nullptr;
};
