/*
 * Keeps whole copies of a plan file in a folder beside it, named by time and reason, and lists,
 * summarizes and thins them. keep is the one path for storing, under a process-wide mutex. It
 * makes the folder and reuses a version with the same content by renaming it. Otherwise it links
 * the open file or writes a copy, then stores a summary and calls tidy, which asks versionsToKeep
 * which versions to delete. versions reads everything from file names, so files that do not match
 * the name pattern are ignored. Summaries live in a ".sazeci" subfolder, named after their
 * version, and are used only while the version's size matches.
 */
#include "planversions.h"

#include "datafile.h"
#include "datafiledisk.h"
#include "versionrule.h"
#include "versionsummary.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <unistd.h>

namespace {

const QString kFolderName = QStringLiteral("Starije verzije");
const QString kSummaries = QStringLiteral(".sazeci");
// Dots rather than colons, which some file systems refuse in names; parseName reads the time back
// with the same format.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH.mm.ss");

struct ReasonNames
{
    VersionReason reason;
    const char *inName; // in the file's name
    const char *shown;  // in the window
};

// inName is written into file names and matched when they are read back, so changing it makes
// older versions read as Unknown.
const ReasonNames kReasons[] = {
    {VersionReason::Start, "pri pokretanju", "pri pokretanju programa"},
    {VersionReason::Hourly, "tijekom rada", "tijekom rada (svaki sat)"},
    {VersionReason::NewSchoolYear, "prije nove školske godine", "prije „Nove školske godine“"},
    {VersionReason::Import, "prije uvoza tema", "prije „Uvoza tema“"},
    {VersionReason::Restore, "prije vraćanja verzije", "prije vraćanja starije verzije"},
    {VersionReason::OutsideChange, "izmijenjen izvan programa", "plan izmijenjen izvan programa"},
    {VersionReason::SessionChanges, "izmjene prije učitavanja s diska",
     "vaše izmjene prije učitavanja plana s diska"},
    {VersionReason::DeletedPlan, "obrisani plan", "obrisani plan"},
};

QString nameOf(VersionReason reason)
{
    for (const ReasonNames &r : kReasons)
        if (r.reason == reason)
            return QString::fromUtf8(r.inName);
    // A reason with no entry gets this name; parseName then reads it back as Unknown.
    return QStringLiteral("verzija");
}

// One writer at a time in any folder of versions: two keeps must not take
// one name, nor the tidying of one delete what the other just found.
QMutex &storeMutex()
{
    // A function-local static, so it is built once per process. It guards every folder together,
    // not one folder at a time.
    static QMutex mutex;
    return mutex;
}

// "2026-12-12 08.30.15 pri pokretanju (2).xml": the time, why, and a number
// when two were taken in one second.
struct ParsedName
{
    QDateTime taken;
    VersionReason reason = VersionReason::Unknown;
    int number = 1;
};

std::optional<ParsedName> parseName(const QString &fileName)
{
    // The lazy reason part lets a trailing " (n)" be read as the number: "… pri pokretanju
    // (2).xml" gives reason "pri pokretanju" and number 2. Without it the number stays 1.
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d \\d\\d\\.\\d\\d\\.\\d\\d) (.+?)(?: \\((\\d+)\\))?\\.xml$"));
    const QRegularExpressionMatch m = pattern.match(fileName);
    if (!m.hasMatch())
        return std::nullopt;
    ParsedName parsed;
    parsed.taken = QDateTime::fromString(m.captured(1), kTimeFormat);
    // A time such as 25.99.00 matches the pattern but not the date, so that file is not listed.
    if (!parsed.taken.isValid())
        return std::nullopt;
    const QString why = m.captured(2);
    for (const ReasonNames &r : kReasons)
        if (why == QString::fromUtf8(r.inName))
            parsed.reason = r.reason;
    if (m.hasCaptured(3))
        parsed.number = m.captured(3).toInt();
    return parsed;
}

QString writeReason(int error, const QString &fallback)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("nemate dopuštenje za pisanje u nju.");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("na disku nema dovoljno mjesta.");
    case EROFS:
        return QStringLiteral("disk je samo za čitanje.");
    case ENOTDIR:
    // These come when a file stands where a folder of the path should be.
    case EEXIST:
        return QStringLiteral("na njezinu je mjestu datoteka.");
    default:
        // For other codes, the caller's text is used when there is one, else the system's text for
        // errno.
        return fallback.isEmpty() ? QStringLiteral("sustav javlja pogrešku (%1).").arg(qt_error_string(error))
                                  : QStringLiteral("sustav javlja pogrešku (%1).").arg(fallback);
    }
}

KeepResult failure(const QString &folder, const QString &reason)
{
    KeepResult r;
    r.error = QStringLiteral("Stariju verziju plana nije moguće spremiti u mapu „%1“: %2")
                  .arg(QDir::toNativeSeparators(folder), reason);
    return r;
}

// A second name for the file behind `file`, whatever name it has now.
bool linkOpenFile(QFile &file, const QString &target)
{
    // The /proc/self/fd entry names the opened file even after its path names another one. With
    // AT_SYMLINK_FOLLOW, linkat makes a hard link to it. It returns false where that fails, and
    // the caller then writes a copy.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(file.handle());
    return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, QFile::encodeName(target).constData(),
                    AT_SYMLINK_FOLLOW) == 0;
}

QByteArray readAll(const QString &path)
{
    const FileReadResult read = readRegularFile(path);
    // An unreadable version compares as empty bytes.
    return read.ok ? read.bytes : QByteArray();
}

} // namespace

QString versionReasonText(VersionReason reason)
{
    for (const ReasonNames &r : kReasons)
        if (r.reason == reason)
            return QString::fromUtf8(r.shown);
    return QStringLiteral("(razlog nije poznat)");
}

QString versionTimeText(const QDateTime &taken, const QDateTime &now)
{
    const QString time = taken.time().toString(QStringLiteral("H:mm"));
    // Calendar days, not 24-hour spans: 23:50 seen at 0:10 the next day is "jučer". A future date
    // gives a negative count and falls through to the full date.
    const qint64 daysAgo = taken.date().daysTo(now.date());
    if (daysAgo == 0)
        return QStringLiteral("danas u ") + time;
    if (daysAgo == 1)
        return QStringLiteral("jučer u ") + time;
    return taken.date().toString(QStringLiteral("d. M. yyyy.")) + QStringLiteral(" u ") + time;
}

PlanVersions::PlanVersions(const QString &planPath, Clock clock)
    : m_folder(folderFor(planPath)), m_clock(std::move(clock)), m_sizeLimit(kVersionSizeLimit)
{}

QString PlanVersions::folderFor(const QString &planPath)
{
    const QFileInfo plan(planPath);
    QString name = plan.fileName();
    // The size check keeps a file named just ".xml" whole. Example: "/x/Matematika.xml" gives
    // "/x/Starije verzije/Matematika".
    if (name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive) && name.size() > 4)
        name.chop(4);
    return QDir(plan.absolutePath()).filePath(kFolderName + QLatin1Char('/') + name);
}

QDateTime PlanVersions::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

KeepResult PlanVersions::keepBytes(const QByteArray &bytes, VersionReason reason) const
{
    return keep(bytes, reason, nullptr);
}

KeepResult PlanVersions::keepFile(const QString &path, VersionReason reason) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(m_folder, readFailureMessage(path, file.errorString()));
    return keepFile(file, reason);
}

KeepResult PlanVersions::keepFile(QFile &opened, VersionReason reason) const
{
    QByteArray bytes;
    try {
        // Rewound so the whole content is read, even if the file was read from before.
        opened.seek(0);
        bytes = opened.readAll();
    } catch (const std::bad_alloc &) {
        return failure(m_folder, outOfMemoryReason());
    }
    // readAll reports no error itself, so the device's error is checked afterwards.
    if (opened.error() != QFileDevice::NoError)
        return failure(m_folder, readFailureMessage(opened.fileName(), opened.errorString()));
    return keep(bytes, reason, &opened);
}

KeepResult PlanVersions::keep(const QByteArray &bytes, VersionReason reason, QFile *linkable) const
{
    QMutexLocker lock(&storeMutex());
    // Cleared so a stale code is not reported; if mkpath fails without setting errno, the message
    // for EACCES is used.
    errno = 0;
    if (!QDir().mkpath(m_folder))
        return failure(m_folder, writeReason(errno ? errno : EACCES, QString()));

    const QByteArray hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
    const QString target = QDir(m_folder).filePath(newName(reason));
    KeepResult result;
    result.ok = true;

    // Only versions of the same size are compared. The summary's hash is used when there is one,
    // else the whole file is read; summary(v, false) never builds a summary.
    for (const PlanVersion &v : versions()) {
        if (v.size != bytes.size())
            continue;
        const std::optional<VersionSummary> s = summary(v, false);
        const bool same = s && !s->contentHash.isEmpty() ? s->contentHash == hash : readAll(v.path) == bytes;
        if (!same)
            continue;
        // Kept once, under the latest time and reason: the content stays
        // among the versions as long as the newest of them.
        if (QFile::rename(v.path, target)) {
            QFile::rename(summaryPath(v.path), summaryPath(target));
            result.version = {target, parseName(QFileInfo(target).fileName())->taken, reason, v.size};
        } else {
            result.version = v;
        }
        tidy();
        return result;
    }

    // A link is tried first. Otherwise QSaveFile writes a temporary file and renames it on commit,
    // so a half-written version never appears under the name.
    if (!linkable || !linkOpenFile(*linkable, target)) {
        QSaveFile file(target);
        errno = 0;
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            // Taken before cancelWriting can change errno.
            const int error = errno;
            file.cancelWriting();
            return failure(m_folder, writeReason(error, file.errorString()));
        }
    }
    result.version = {target, parseName(QFileInfo(target).fileName())->taken, reason, bytes.size()};
    // Its failure is ignored; summary() builds it again when needed.
    storeSummary(target, bytes);
    tidy();
    return result;
}

QString PlanVersions::newName(VersionReason reason) const
{
    const QString base = now().toString(kTimeFormat) + QLatin1Char(' ') + nameOf(reason);
    const QDir folder(m_folder);
    QString name = base + QStringLiteral(".xml");
    // Two keeps with the same reason in one second give "… pri pokretanju.xml" and then "… pri
    // pokretanju (2).xml".
    for (int n = 2; folder.exists(name); ++n)
        name = base + QStringLiteral(" (%1).xml").arg(n);
    return name;
}

QList<PlanVersion> PlanVersions::versions() const
{
    struct Found
    {
        PlanVersion version;
        int number;
    };
    std::vector<Found> found;
    const QFileInfoList files =
        QDir(m_folder).entryInfoList({QStringLiteral("*.xml")}, QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo &file : files)
        if (const std::optional<ParsedName> parsed = parseName(file.fileName()))
            found.push_back({{file.filePath(), parsed->taken, parsed->reason, file.size()}, parsed->number});
    // Newest first; within one second the higher number first, then by path.
    std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        if (a.version.taken != b.version.taken)
            return a.version.taken > b.version.taken;
        if (a.number != b.number)
            return a.number > b.number;
        return a.version.path > b.version.path;
    });
    QList<PlanVersion> out;
    out.reserve(qsizetype(found.size()));
    for (Found &f : found)
        out << std::move(f.version);
    return out;
}

void PlanVersions::tidy() const
{
    const QList<PlanVersion> all = versions();
    std::vector<VersionStamp> stamps;
    stamps.reserve(size_t(all.size()));
    // Oldest first, so that of two taken in one second the later is newer.
    for (qsizetype i = all.size() - 1; i >= 0; --i)
        stamps.push_back({all[i].taken, all[i].size});
    const std::vector<bool> keep = versionsToKeep(stamps, now(), m_sizeLimit);
    QSet<QString> kept;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const PlanVersion &v = all[all.size() - 1 - i];
        if (keep[size_t(i)]) {
            kept.insert(QFileInfo(v.path).fileName());
        } else {
            QFile::remove(v.path);
            // A version's summary goes with it.
            QFile::remove(summaryPath(v.path));
        }
    }
    // Summaries of versions that are gone (also any the teacher deleted).
    QDir summaries(QDir(m_folder).filePath(kSummaries));
    // "x.xml.sum" minus ".sum" is the version name "x.xml" that is looked up in `kept`.
    for (const QString &name : summaries.entryList({QStringLiteral("*.sum")}, QDir::Files)) {
        QString version = name;
        version.chop(4);
        if (!kept.contains(version))
            summaries.remove(name);
    }
}

QString PlanVersions::summaryPath(const QString &versionPath) const
{
    return QDir(m_folder).filePath(kSummaries + QLatin1Char('/') + QFileInfo(versionPath).fileName() +
                                   QStringLiteral(".sum"));
}

void PlanVersions::storeSummary(const QString &versionPath, const QByteArray &bytes) const
{
    // Only ever a help for listing: a summary that cannot be made or kept is
    // made again when it is needed.
    QByteArray encoded;
    try {
        encoded = encodeSummary(summarizeFile(bytes, parseDataFile(bytes)));
    } catch (const std::bad_alloc &) {
        // Out of memory leaves no summary; summary() builds one later.
        return;
    }
    const QString path = summaryPath(versionPath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // Committed only when every byte was written; otherwise QSaveFile discards its temporary file.
    if (file.open(QIODevice::WriteOnly) && file.write(encoded) == encoded.size())
        file.commit();
}

std::optional<VersionSummary> PlanVersions::summary(const PlanVersion &version, bool make) const
{
    QFile file(summaryPath(version.path));
    if (file.open(QIODevice::ReadOnly)) {
        std::optional<VersionSummary> s = decodeSummary(file.readAll());
        // A summary whose size differs from the version's is ignored and built again.
        if (s && s->fileSize == version.size)
            return s;
    }
    if (!make)
        return std::nullopt;
    const FileReadResult read = readRegularFile(version.path);
    if (!read.ok)
        return std::nullopt;
    try {
        // Stored as it is returned, so the next listing finds it.
        storeSummary(version.path, read.bytes);
        return summarizeFile(read.bytes, parseDataFile(read.bytes));
    } catch (const std::bad_alloc &) {
        return std::nullopt;
    }
}
