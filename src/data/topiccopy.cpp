/*
 * Resolves the class names a copy plan chooses into targets, then reports on, filters or carries
 * out the plan. Targets maps each name once: to an earlier entry, to an existing class matched by
 * sameClassName, or to a class still to be made. resolveAll feeds it the plan's targets before the
 * copies' targets, and that fixes the order of entries. Every function here routes the plan
 * afresh, and only applyCopyPlan changes the lists.
 */
#include "topiccopy.h"

#include "classkey.h"
#include "schoolyear.h"

#include <QHash>
#include <QSet>

namespace {

char asciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// Resolves chosen names to classes, each name once.
class Targets
{
public:
    explicit Targets(const RazredList &razredi) : m_razredi(razredi) {}

    // A new spelling is matched first against earlier entries, then against existing classes. With
    // class "7.C" on record, "7.c" yields an entry named "7.C" that is not new, and a later "7.C"
    // shares that entry.
    qsizetype resolve(const QByteArray &name)
    {
        if (const auto known = m_byName.constFind(name); known != m_byName.cend())
            return *known;
        qsizetype index = -1;
        for (qsizetype i = 0; i < m_list.size() && index < 0; ++i)
            if (sameClassName(m_list[i].name, name))
                index = i;
        if (index < 0) {
            razred *existing = nullptr;
            for (razred *r : m_razredi)
                if (sameClassName(r->Naziv, name)) {
                    existing = r;
                    break;
                }
            // A new class takes the first spelling chosen for it.
            m_list.append({existing ? existing->Naziv : name, existing == nullptr, 0});
            m_records.push_back(existing);
            index = m_list.size() - 1;
        }
        // Each spelling is cached, so a repeat skips both scans.
        m_byName.insert(name, index);
        return index;
    }

    QList<CopyTarget> &list() { return m_list; }
    razred *record(qsizetype i) const { return m_records[size_t(i)]; }

private:
    const RazredList &m_razredi;
    QList<CopyTarget> m_list;
    std::vector<razred *> m_records; // nullptr for a class still to be made
    QHash<QByteArray, qsizetype> m_byName;
};

// The targets of a plan, with the target of each of its targets and copies.
void resolveAll(Targets &targets, const CopyPlan &plan, std::vector<qsizetype> &ofTarget,
                std::vector<qsizetype> &ofCopy)
{
    // Plan targets come first, so their entries, and the classes made for them, come before those
    // reached only by copies.
    ofTarget.reserve(size_t(plan.targets.size()));
    for (const QByteArray &name : plan.targets)
        ofTarget.push_back(targets.resolve(name));
    ofCopy.reserve(plan.copies.size());
    for (const TopicCopy &copy : plan.copies) {
        const qsizetype i = targets.resolve(copy.target);
        // An entry reached only through plan.targets keeps a topic count of 0.
        ++targets.list()[i].topics;
        ofCopy.push_back(i);
    }
}

} // namespace

// Only a to z are raised, so "7.c" matches "7.C", while every other byte must be equal; unequal
// sizes fail at once.
bool sameClassName(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (asciiUpper(a[i]) != asciiUpper(b[i]))
            return false;
    return true;
}

QList<CopyTarget> copyTargets(const RazredList &razredi, const CopyPlan &plan)
{
    return routeCopyPlan(razredi, plan).targets;
}

CopyRouting routeCopyPlan(const RazredList &razredi, const CopyPlan &plan)
{
    Targets targets(razredi);
    CopyRouting routing;
    resolveAll(targets, plan, routing.ofTarget, routing.ofCopy);
    routing.targets = targets.list();
    return routing;
}

std::vector<bool> existingCopies(const RazredList &razredi, const TemaList &teme, const CopyPlan &plan)
{
    const auto key = [](const QByteArray &razred, const tema &t) {
        // Without the NUL separators, title "A1" in month 2 and title "A" in month 12 would make
        // the same key.
        return classKey(razred) + '\0' + t.Naziv + '\0' + QByteArray::number(t.Mjesec);
    };
    QSet<QByteArray> present;
    present.reserve(teme.count());
    for (const tema *t : teme)
        present.insert(key(t->Razred, *t));
    const CopyRouting routing = routeCopyPlan(razredi, plan);
    std::vector<bool> out;
    out.reserve(plan.copies.size());
    for (size_t c = 0; c < plan.copies.size(); ++c)
        out.push_back(present.contains(key(routing.targets[routing.ofCopy[c]].name, *plan.copies[c].source)));
    return out;
}

CopyPlan withoutCopies(const CopyPlan &plan, const std::vector<bool> &left)
{
    CopyPlan out;
    out.targets = plan.targets;
    out.raiseYear = plan.raiseYear;
    for (size_t c = 0; c < plan.copies.size(); ++c)
        if (c >= left.size() || !left[c])
            out.copies.push_back(plan.copies[c]);
    return out;
}

CopyPlan screenCopyPlan(const RazredList &razredi, const CopyPlan &plan, ValueSource source,
                        QList<LeftOut> *leftOut)
{
    const CopyRouting routing = routeCopyPlan(razredi, plan);
    // A class of hers keeps its name whatever its length; only the rule
    // applies to it.
    std::vector<QString> refused;
    // Holds one entry per routing target, empty when accepted. A refused class is reported once
    // however many plan names reach it, and before any topic.
    refused.reserve(size_t(routing.targets.size()));
    for (const CopyTarget &t : routing.targets) {
        refused.push_back(
            incomingValueProblem(t.name, TextLines::One, t.isNew ? source : ValueSource::ThisPlan));
        if (!refused.back().isEmpty() && leftOut)
            leftOut->append({QStringLiteral("razred %1 sa svojim temama").arg(quotedValue(t.name)),
                             QStringLiteral("naziv: ") + refused.back()});
    }

    CopyPlan out;
    out.raiseYear = plan.raiseYear;
    for (qsizetype i = 0; i < plan.targets.size(); ++i)
        if (refused[size_t(routing.ofTarget[size_t(i)])].isEmpty())
            out.targets.append(plan.targets[i]);
    out.copies.reserve(plan.copies.size());
    for (size_t c = 0; c < plan.copies.size(); ++c) {
        const TopicCopy &copy = plan.copies[c];
        // Copies into a refused class are dropped without a report of their own.
        if (!refused[size_t(routing.ofCopy[c])].isEmpty())
            continue;
        if (const QString problem = incomingTopicProblem(*copy.source, source); !problem.isEmpty()) {
            if (leftOut)
                leftOut->append({QStringLiteral("tema %1").arg(quotedValue(copy.source->Naziv)), problem});
            continue;
        }
        out.copies.push_back(copy);
    }
    return out;
}

// Routes the plan as routeCopyPlan does, so result.targets lines up with copyTargets() entry by
// entry.
CopyResult applyCopyPlan(RazredList &razredi, TemaList &teme, const CopyPlan &plan)
{
    Targets targets(razredi);
    std::vector<qsizetype> ofTarget, ofCopy;
    resolveAll(targets, plan, ofTarget, ofCopy);

    CopyResult result;
    for (qsizetype i = 0; i < targets.list().size(); ++i) {
        razred *r = targets.record(i);
        if (!r) {
            auto made = std::make_unique<razred>();
            made->Naziv = targets.list()[i].name;
            // Missing classes are appended to razredi in entry order.
            r = razredi.append(std::move(made));
            result.addedClasses.push_back(r);
        }
        result.targets.push_back(r);
    }
    result.addedTopics.reserve(plan.copies.size());
    for (size_t c = 0; c < plan.copies.size(); ++c) {
        // The copy takes the entry's name, which is the existing class's spelling where one
        // matched.
        std::unique_ptr<tema> copy = DuplicateTema(*plan.copies[c].source, targets.list()[ofCopy[c]].name);
        if (plan.raiseYear)
            copy->Godina = nextYear(copy->Godina);
        result.addedTopics.push_back(teme.append(std::move(copy)));
    }
    return result;
}
