/*
 * Turns plan names into file names in a folder and back, checks whether a name can be used, and
 * builds the ordered plan lists for switching. A name becomes a file by adding ".xml" (pathFor)
 * and comes back by removing it (nameOf). data.xml is a fixed first plan with no name of its own.
 * nameProblem checks only the name itself, and takenBy checks the folder for a clash, so a new or
 * renamed plan needs both. inFolder lists the folder's plans with data.xml first, and switchList
 * puts recently used paths in front of that list.
 */
#include "planfiles.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kFirst = QStringLiteral("data.xml");
const QString kSuffix = QStringLiteral(".xml");

// A name's UTF-8 bytes on disk; most file systems allow 255 per name.
constexpr int kMaxNameBytes = 255;

// Names that some systems reserve for devices, whatever follows the dot.
bool isDeviceName(const QString &name)
{
    // Only the part before the first dot counts, so "con.txt" and "Con.backup" both reduce to
    // "CON" and are refused.
    const QString base = name.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    static const QStringList fixed = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                      QStringLiteral("NUL")};
    if (fixed.contains(base))
        return true;
    // Only a digit 1 to 9 after COM or LPT is reserved: "COM1" is refused, while "COM0" and
    // "COM10" pass.
    return base.size() == 4 &&
           (base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT"))) &&
           base.at(3) >= QLatin1Char('1') && base.at(3) <= QLatin1Char('9');
}

} // namespace

namespace PlanFiles {

QString firstFileName()
{
    return kFirst;
}

bool isFirstPlan(const QString &path)
{
    return QFileInfo(path).fileName() == kFirst;
}

QString nameProblem(const QString &name)
{
    // An empty or all-blank name gets this message, so " " never reaches the check for spaces at
    // the ends.
    if (name.trimmed().isEmpty())
        return QStringLiteral("Upišite ime plana.");
    if (name != name.trimmed())
        return QStringLiteral("Ime plana ne smije počinjati ni završavati razmakom.");
    for (const QChar c : name) {
        // Refuses control characters below 32, DEL, and the characters that common file systems
        // refuse in names.
        if (c.unicode() < 32 || c.unicode() == 127 || QStringLiteral("/\\:*?\"<>|").contains(c))
            return QStringLiteral("Ime plana ne smije sadržavati znakove / \\ : * ? \" < > |.");
    }
    if (name.startsWith(QLatin1Char('.')))
        return QStringLiteral("Ime plana ne smije počinjati točkom.");
    if (name.endsWith(QLatin1Char('.')))
        return QStringLiteral("Ime plana ne smije završavati točkom.");
    if (isDeviceName(name))
        return QStringLiteral("Ime „%1” neki sustavi čuvaju za uređaje; odaberite drugo.").arg(name);
    // Compared without case, so "Data" and "DATA" also clash with data.xml on file systems that
    // ignore case.
    if ((name + kSuffix).compare(kFirst, Qt::CaseInsensitive) == 0)
        return QStringLiteral("Ime „data” ima prvi plan (data.xml); odaberite drugo.");
    // Counts UTF-8 bytes with the suffix: 250 ASCII letters give 254 bytes and pass, 252 give 256
    // and fail; a letter like "č" counts two.
    if ((name + kSuffix).toUtf8().size() > kMaxNameBytes)
        return QStringLiteral("Ime plana je predugo.");
    return QString();
}

QString pathFor(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(name + kSuffix);
}

QString nameOf(const QString &path)
{
    if (isFirstPlan(path))
        return QString();
    const QString file = QFileInfo(path).fileName();
    // The suffix is matched without case, so "Fizika.XML" gives "Fizika"; a file without the
    // suffix comes back whole.
    return file.endsWith(kSuffix, Qt::CaseInsensitive) ? file.chopped(kSuffix.size()) : file;
}

QString takenBy(const QString &folder, const QString &name)
{
    const QString wanted = name + kSuffix;
    // Hidden and system files are listed too, so a clash is found even with a file a normal
    // listing would skip.
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &file : files)
        if (file.compare(wanted, Qt::CaseInsensitive) == 0)
            return QDir(folder).filePath(file);
    return QString();
}

QStringList inFolder(const QString &folder)
{
    const QDir dir(folder);
    QStringList others;
    for (const QFileInfo &file : dir.entryInfoList({QStringLiteral("*.xml")}, QDir::Files | QDir::Readable)) {
        if (file.fileName() != kFirst)
            others.append(file.absoluteFilePath());
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Numeric mode sorts "Plan 2" before "Plan 10".
    collator.setNumericMode(true);
    std::sort(others.begin(), others.end(), [&](const QString &a, const QString &b) {
        return collator.compare(QFileInfo(a).fileName(), QFileInfo(b).fileName()) < 0;
    });
    // An absolute path, so it compares equal to the absolute paths of the other entries.
    others.prepend(QDir(dir.absolutePath()).filePath(kFirst));
    return others;
}

QStringList switchList(const QStringList &recent, const QStringList &folderPlans,
                       const QStringList &existingOutside, int outsideLimit)
{
    QStringList list;
    int outside = 0;
    for (const QString &path : recent) {
        // Paths are compared as exact strings, and a repeat in `recent` keeps only its first
        // place.
        if (list.contains(path))
            continue;
        if (folderPlans.contains(path)) {
            list.append(path);
        } else if (existingOutside.contains(path) && outside < outsideLimit) {
            list.append(path);
            ++outside;
        }
    }
    for (const QString &path : folderPlans)
        if (!list.contains(path))
            list.append(path);
    return list;
}

} // namespace PlanFiles
