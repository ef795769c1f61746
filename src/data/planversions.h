#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QFile;
struct VersionSummary;

// Earlier versions of a plan file, kept without asking: whole copies of the
// file, each a plan file of its own, in a folder beside it that the teacher
// can find and open ("Starije verzije/data" beside data.xml, a folder per
// plan file). A version's name says when it was taken and why
// ("2026-12-12 08.30.15 pri pokretanju.xml"); nothing else is needed to
// list them. Identical content is kept once, under the latest time it was
// taken; what is kept follows versionrule.h.
//
// Every call may run on any thread; the calls that change the folder take
// turns. None of them is quick enough for the window's thread at every
// keystroke: run them beside it.

enum class VersionReason {
    Start,          // the file as read when the program started
    Hourly,         // while changes are being made, at most one an hour
    NewSchoolYear,  // before "Nova školska godina"
    Import,         // before "Uvoz tema"
    Restore,        // the plan of now, before an earlier one replaced it
    OutsideChange,  // the content found on disk after a change from outside
    SessionChanges, // the session's own changes, before the plan on disk replaced them
    DeletedPlan,    // a plan that was deleted
    Unknown,        // a name this program does not know
};

// Why the version was taken, in the teacher's words ("pri pokretanju programa").
QString versionReasonText(VersionReason reason);

// When, as the list says it: "danas u 14:05", "jučer u 9:12",
// "12. 12. 2026. u 8:30".
QString versionTimeText(const QDateTime &taken, const QDateTime &now);

struct PlanVersion
{
    QString path;
    QDateTime taken;
    VersionReason reason = VersionReason::Unknown;
    qint64 size = 0;
};

struct KeepResult
{
    bool ok = false;
    QString error;       // why not, in the teacher's words
    PlanVersion version; // the version that holds the content now
};

class PlanVersions
{
public:
    using Clock = std::function<QDateTime()>;

    // The versions of the plan file at `planPath`; `clock` gives the time a
    // version is taken at and the keeping rule counts from (the system's
    // clock when empty).
    explicit PlanVersions(const QString &planPath, Clock clock = {});

    // "<the plan's folder>/Starije verzije/<the plan's name without .xml>".
    static QString folderFor(const QString &planPath);
    QString folder() const { return m_folder; }
    QDateTime now() const;
    // What the versions may take together (kVersionSizeLimit unless set).
    void setSizeLimit(qint64 bytes) { m_sizeLimit = bytes; }

    // Keeps these bytes as a version.
    KeepResult keepBytes(const QByteArray &bytes, VersionReason reason) const;
    // Keeps the file at `path` as a version: a second name for the same file
    // where the file system allows (nothing is copied), else a copy.
    KeepResult keepFile(const QString &path, VersionReason reason) const;
    // The same for a file opened earlier: what it held then is kept, even if
    // the name has since been given to another file (a save replaces the
    // file rather than writing into it). Open it where the content must be
    // caught, keep it later beside the window.
    KeepResult keepFile(QFile &opened, VersionReason reason) const;

    // Newest first.
    QList<PlanVersion> versions() const;

    // The summary kept beside a version; made from the version and kept when
    // there is none yet and `make` is true. Nullopt when there is no summary
    // or the version cannot be read.
    std::optional<VersionSummary> summary(const PlanVersion &version, bool make = true) const;

private:
    KeepResult keep(const QByteArray &bytes, VersionReason reason, QFile *linkable) const;
    void tidy() const;
    QString newName(VersionReason reason) const;
    QString summaryPath(const QString &versionPath) const;
    void storeSummary(const QString &versionPath, const QByteArray &bytes) const;

    QString m_folder;
    Clock m_clock;
    qint64 m_sizeLimit;
};
