#pragma once

#include "collections.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QThread;

// A plan that is not open, as read from its file: only looked at (found,
// counted), never changed or written.
struct ShelvedPlan
{
    RazredList razredi;
    TemaList teme;
};

struct PlanOnShelf
{
    QString path;
    std::shared_ptr<const ShelvedPlan> plan; // none when it could not be read
    QString error;                           // why not, in the user's words
};

// The other plans of the session, read from their files so that finding
// and the hours overview can cover them while one plan is open. Files are
// read on a thread of their own, so typing never waits for them, and read
// again only when they have changed on disk since.
class PlanShelf : public QObject
{
    Q_OBJECT
public:
    explicit PlanShelf(QObject *parent = nullptr);
    // Waits for a read under way (it cannot be broken off).
    ~PlanShelf() override;

    // The plans wanted now, in their order: those not yet read, or changed
    // on disk since, are read; `changed` says when they are in.
    void want(const QStringList &paths);
    // Of the plans last wanted, those read, in that order: the ones still
    // being read for the first time are left out.
    QList<PlanOnShelf> plans() const;
    bool isReading() const { return m_thread != nullptr; }

signals:
    void changed();

private:
    struct Stamp
    {
        bool exists = false;
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const Stamp &) const = default;
    };
    struct Entry
    {
        Stamp stamp;
        PlanOnShelf shelved;
    };
    static Stamp stampOf(const QString &path);
    void forgetUnwanted();
    void readStale();

    QStringList m_wanted;
    QHash<QString, Entry> m_entries;
    QThread *m_thread = nullptr;
};

// Where the topic at `index` of a file read earlier is in `teme` now: there
// still when it has the same title and class, else the first topic of that
// title and class; -1 when there is none (the plan changed meanwhile).
qsizetype placeOfTopic(const TemaList &teme, qsizetype index, const QByteArray &naziv,
                       const QByteArray &razred);
