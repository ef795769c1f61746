/*
 * Reads another plan file and turns the user's choice of its topics into a CopyPlan. readPlanFile
 * gives the content; importGroups sorts its topics into the groups shown for choosing. The
 * positions in those groups come back in ImportChoice to importPlan, which looks them up in the
 * same content. The CopyPlan points into that content, so the content must outlive it.
 */
#include "planimport.h"

#include "datafiledisk.h"

#include <QDir>
#include <QHash>

#include <algorithm>
#include <new>

PlanFileRead readPlanFile(const QString &path)
{
    PlanFileRead result;
    try {
        FileReadResult file = readRegularFile(path);
        if (!file.exists)
            result.error = QStringLiteral("Datoteka „%1“ ne postoji.").arg(QDir::toNativeSeparators(path));
        else if (!file.ok)
            result.error = file.error;
        else {
            result.content = parseDataFile(file.bytes);
            result.ok = true;
        }
    } catch (const std::bad_alloc &) {
        // Reset so nothing parsed before memory ran out is returned with the error.
        result = PlanFileRead();
        result.error = readFailureMessage(path, outOfMemoryReason());
    }
    return result;
}

std::vector<ImportGroup> importGroups(const DataFileContent &content)
{
    // Keyed by the name with a to z upper-cased, which is how the topic list
    // matches; the first class of a name keeps it.
    const auto key = [](const QByteArray &name) {
        QByteArray out = name;
        for (char &c : out)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        return out;
    };
    std::vector<ImportGroup> groups;
    QHash<QByteArray, size_t> byKey;
    for (const auto &r : content.razredi) {
        // Each class gets its own group even when its name repeats. byKey keeps the first, so
        // topics go to the first class of a name and later duplicates stay empty.
        if (const QByteArray k = key(r->Naziv); !byKey.contains(k))
            byKey.insert(k, groups.size());
        groups.push_back({r->Naziv, true, {}});
    }
    for (qsizetype i = 0; i < qsizetype(content.teme.size()); ++i) {
        const QByteArray &razred = content.teme[size_t(i)]->Razred;
        const QByteArray k = key(razred);
        auto found = byKey.constFind(k);
        // A topic whose class is not in the file's class list opens an unlisted group at the end;
        // later topics with the same key join it.
        if (found == byKey.cend()) {
            found = byKey.insert(k, groups.size());
            groups.push_back({razred, false, {}});
        }
        groups[*found].topics.push_back(i);
    }
    return groups;
}

CopyPlan importPlan(const DataFileContent &content, const QList<ImportChoice> &chosen, bool raiseYear)
{
    CopyPlan plan;
    plan.raiseYear = raiseYear;
    std::vector<std::pair<qsizetype, const QByteArray *>> picked;
    for (const ImportChoice &choice : chosen) {
        // Every chosen target is added, even one with no topics, so that its class is made.
        plan.targets.append(choice.target);
        for (qsizetype position : choice.topics)
            if (position >= 0 && position < qsizetype(content.teme.size()))
                picked.emplace_back(position, &choice.target);
    }
    // A stable sort by position puts the copies in the file's topic order. A position chosen under
    // two targets stays twice, in the order the choices were given.
    std::stable_sort(picked.begin(), picked.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[position, target] : picked)
        plan.copies.push_back({content.teme[size_t(position)].get(), *target});
    return plan;
}
