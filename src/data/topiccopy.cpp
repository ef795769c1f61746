#include "topiccopy.h"

#include "schoolyear.h"

#include <QHash>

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
            m_list.append({existing ? existing->Naziv : name, existing == nullptr, 0});
            m_records.push_back(existing);
            index = m_list.size() - 1;
        }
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

// The targets of a plan, with the target of every copy.
std::vector<qsizetype> resolveAll(Targets &targets, const CopyPlan &plan)
{
    for (const QByteArray &name : plan.targets)
        targets.resolve(name);
    std::vector<qsizetype> ofCopy;
    ofCopy.reserve(plan.copies.size());
    for (const TopicCopy &copy : plan.copies) {
        const qsizetype i = targets.resolve(copy.target);
        ++targets.list()[i].topics;
        ofCopy.push_back(i);
    }
    return ofCopy;
}

} // namespace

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
    Targets targets(razredi);
    resolveAll(targets, plan);
    return targets.list();
}

CopyResult applyCopyPlan(RazredList &razredi, TemaList &teme, const CopyPlan &plan)
{
    Targets targets(razredi);
    const std::vector<qsizetype> ofCopy = resolveAll(targets, plan);

    CopyResult result;
    for (qsizetype i = 0; i < targets.list().size(); ++i) {
        razred *r = targets.record(i);
        if (!r) {
            auto made = std::make_unique<razred>();
            made->Naziv = targets.list()[i].name;
            r = razredi.append(std::move(made));
            result.addedClasses.push_back(r);
        }
        result.targets.push_back(r);
    }
    result.addedTopics.reserve(plan.copies.size());
    for (size_t c = 0; c < plan.copies.size(); ++c) {
        std::unique_ptr<tema> copy = DuplicateTema(*plan.copies[c].source, targets.list()[ofCopy[c]].name);
        if (plan.raiseYear)
            copy->Godina = nextYear(copy->Godina);
        result.addedTopics.push_back(teme.append(std::move(copy)));
    }
    return result;
}
