#include "topicsearch.h"

#include "classkey.h"
#include "win1250.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

// Folded bytes that no character folds to otherwise: đ, and the end of a line
// (which nothing in a query folds to, so no match runs across it).
constexpr uchar kDj = 0x01;
constexpr uchar kLineEnd = 0x0A;

QString withoutMarks(QChar c)
{
    QString out;
    for (QChar d : QString(c).normalized(QString::NormalizationForm_KD))
        if (!d.isMark())
            out += d.toLower();
    return out;
}

uchar foldByte(int b)
{
    const QChar c = Win1250::toUnicode(QByteArray(1, char(b))).at(0);
    if (c == u'\r' || c == u'\n')
        return kLineEnd;
    if (c.category() == QChar::Other_Control)
        return ' ';
    if (c == u'đ' || c == u'Đ')
        return kDj;
    if (c == u'ł' || c == u'Ł')
        return 'l';
    const QString plain = withoutMarks(c);
    if (plain.size() == 1 && Win1250::canEncode(plain.at(0)))
        return uchar(Win1250::fromUnicode(plain).at(0));
    // Expands to several characters (…, ™): kept as one, in lower case.
    const QChar lower = c.toLower();
    return uchar(Win1250::fromUnicode(Win1250::canEncode(lower) ? QString(lower) : QString(c)).at(0));
}

struct FoldTable
{
    FoldTable()
    {
        for (int b = 0; b < 256; ++b)
            fold[size_t(b)] = foldByte(b);
    }
    std::array<uchar, 256> fold{};
};

const std::array<uchar, 256> &foldTable()
{
    static const FoldTable table;
    return table.fold;
}

} // namespace

TopicQuery::TopicQuery(const QString &text)
{
    const auto &fold = foldTable();
    for (QChar c : text.trimmed()) {
        // Characters the records cannot hold may still stand for ones they
        // can: ǉ for lj, ǆ for dž.
        const QString parts = Win1250::canEncode(c) ? QString(c) : withoutMarks(c);
        for (QChar p : parts) {
            if (!Win1250::canEncode(p)) {
                m_impossible = true;
                continue;
            }
            const uchar f = fold[quint8(Win1250::fromUnicode(QString(p)).at(0))];
            m_folded.append(char(f == kLineEnd ? ' ' : f));
        }
    }
    if (m_folded.isEmpty())
        return;
    const uchar first = uchar(m_folded.at(0));
    for (int b = 0; b < 256; ++b) {
        const uchar f = fold[size_t(b)];
        m_canStart[size_t(b)] = f == first || (first == 'd' && f == kDj) || (first == kDj && f == 'd');
    }
}

// Runs the query over the text as a small automaton: a state is how much of
// the query has been matched, and whether an đ of the query has just matched
// the d of a "dj", so that the j may follow.
bool TopicQuery::matchesText(QByteArrayView text) const
{
    const qsizetype m = m_folded.size();
    if (m == 0 || m_impossible)
        return false;
    const auto &fold = foldTable();
    const auto *q = reinterpret_cast<const uchar *>(m_folded.constData());
    const auto *t = reinterpret_cast<const uchar *>(text.data());
    const qsizetype n = text.size();

    thread_local std::vector<qsizetype> current;
    thread_local std::vector<qsizetype> next;
    current.clear();
    bool found = false;
    auto push = [&](qsizetype matched, bool pendingJ) {
        if (matched == m) {
            found = true;
            return;
        }
        const qsizetype state = matched * 2 + (pendingJ ? 1 : 0);
        if (std::find(next.begin(), next.end(), state) == next.end())
            next.push_back(state);
    };
    auto step = [&](qsizetype state, uchar c) {
        const qsizetype k = state / 2;
        if ((state & 1) && c == 'j')
            push(k, false);
        const uchar want = q[k];
        if (want == c) {
            push(k + 1, false);
        } else if (want == 'd' && c == kDj) {
            push(k + 1, false);
            if (k + 1 < m && q[k + 1] == 'j')
                push(k + 2, false);
        } else if (want == kDj && c == 'd') {
            push(k + 1, true);
        }
    };

    for (qsizetype i = 0; i < n; ++i) {
        if (current.empty()) {
            while (i < n && !m_canStart[t[i]])
                ++i;
            if (i == n)
                break;
        }
        const uchar c = fold[t[i]];
        next.clear();
        for (qsizetype state : current)
            step(state, c);
        step(0, c);
        if (found)
            return true;
        current.swap(next);
    }
    return false;
}

bool TopicQuery::matches(const tema &topic) const
{
    return matchesText(topic.Naziv) || matchesText(topic.Keywords.text()) ||
           matchesText(topic.Aktivnosti.text()) || matchesText(topic.Korelacija.text()) ||
           matchesText(topic.Cjelina.text()) || matchesText(topic.BrSati);
}

QList<tema *> findTopics(const RazredList &razredi, const TemaList &teme, const TopicQuery &query)
{
    QList<tema *> found;
    if (query.isEmpty())
        return found;
    for (tema *t : teme)
        if (query.matches(*t))
            found.append(t);

    QHash<QByteArray, qsizetype> rank;
    for (const razred *r : razredi) {
        const QByteArray key = classKey(r->Naziv);
        if (!rank.contains(key)) // the first class of a key keeps its place
            rank.insert(key, rank.size());
    }
    const qsizetype none = rank.size();
    std::vector<std::pair<qsizetype, tema *>> ordered;
    ordered.reserve(size_t(found.size()));
    for (tema *t : found)
        ordered.emplace_back(rank.value(classKey(t->Razred), none), t);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (qsizetype i = 0; i < found.size(); ++i)
        found[i] = ordered[size_t(i)].second;
    return found;
}
