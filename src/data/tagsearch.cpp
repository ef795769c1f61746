#include "tagsearch.h"

#include <algorithm>
#include <cstring>

namespace tagsearch {

Tags::Tags(QByteArrayView name) : open('<' + name.toByteArray() + '>'), close("</" + name.toByteArray() + '>')
{}

// Tags are rare in the text, so jumping from '<' to '<' with memchr does most
// of the scan at memory speed. The worst case stays linear: tags are short.
qsizetype find(QByteArrayView text, QByteArrayView tag, qsizetype from)
{
    const qsizetype n = text.size();
    const qsizetype m = tag.size();
    const char *base = text.data();
    while (from + m <= n) {
        const void *hit = std::memchr(base + from, tag[0], size_t(n - m + 1 - from));
        if (!hit)
            return -1;
        const qsizetype at = static_cast<const char *>(hit) - base;
        if (std::memcmp(base + at, tag.data(), size_t(m)) == 0)
            return at;
        from = at + 1;
    }
    return -1;
}

QByteArrayView trimmed(QByteArrayView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && uchar(text[begin]) <= 32)
        ++begin;
    while (end > begin && uchar(text[end - 1]) <= 32)
        --end;
    return text.sliced(begin, end - begin);
}

bool isElement(qsizetype open, qsizetype close, qsizetype openLength)
{
    return open >= 0 && close >= 0 && close >= open + openLength;
}

QByteArrayView content(QByteArrayView text, const Tags &tags)
{
    const qsizetype open = find(text, tags.open, 0);
    const qsizetype close = find(text, tags.close, 0);
    if (!isElement(open, close, tags.open.size()))
        return {};
    const qsizetype begin = open + tags.open.size();
    return trimmed(text.sliced(begin, close - begin));
}

ElementSet::ElementSet(QList<QByteArray> names) : m_names(std::move(names))
{
    for (const QByteArray &name : m_names)
        m_longest = std::max(m_longest, name.size());
}

qsizetype ElementSet::indexOf(QByteArrayView name) const
{
    for (qsizetype i = 0; i < m_names.size(); ++i)
        if (m_names[i] == name)
            return i;
    return -1;
}

// A tag <NAME> or </NAME> starts at a '<' exactly when the text up to the
// first '>' after it spells the name, since names hold no '>'. So one look at
// every '<' finds the first occurrence of every tag.
FirstTags::FirstTags(QByteArrayView text, const ElementSet &set)
    : m_text(text), m_set(set), m_at(2 * set.count(), -1)
{
    qsizetype missing = m_at.size();
    const char *base = text.data();
    const qsizetype n = text.size();
    for (qsizetype p = 0; missing > 0 && p < n;) {
        const void *hit = std::memchr(base + p, '<', size_t(n - p));
        if (!hit)
            break;
        const qsizetype at = static_cast<const char *>(hit) - base;
        p = at + 1;
        const bool closing = p < n && base[p] == '/';
        const qsizetype nameStart = p + (closing ? 1 : 0);
        const qsizetype limit = std::min(n, nameStart + set.longest() + 1);
        qsizetype nameEnd = nameStart;
        while (nameEnd < limit && base[nameEnd] != '>')
            ++nameEnd;
        if (nameEnd == limit)
            continue;
        const qsizetype index = set.indexOf(text.sliced(nameStart, nameEnd - nameStart));
        if (index < 0)
            continue;
        qsizetype &slot = m_at[2 * index + (closing ? 1 : 0)];
        if (slot < 0) {
            slot = at;
            --missing;
        }
    }
}

QByteArrayView FirstTags::content(qsizetype i) const
{
    const qsizetype openLength = m_set.name(i).size() + 2;
    if (!isElement(open(i), close(i), openLength))
        return {};
    const qsizetype begin = open(i) + openLength;
    return trimmed(m_text.sliced(begin, close(i) - begin));
}

qsizetype SplitText::find(QByteArrayView tag, qsizetype from) const
{
    const qsizetype h = head.size();
    if (from < h) {
        const qsizetype inHead = tagsearch::find(head, tag, from);
        if (inHead >= 0)
            return inHead;
        // An occurrence that starts in the head and ends in the tail.
        const qsizetype seamStart = std::max(from, h - tag.size() + 1);
        QByteArray seam = head.sliced(seamStart).toByteArray();
        seam += tail.first(std::min(tail.size(), tag.size() - 1));
        const qsizetype inSeam = tagsearch::find(seam, tag, 0);
        if (inSeam >= 0)
            return seamStart + inSeam;
        from = h;
    }
    const qsizetype inTail = tagsearch::find(tail, tag, from - h);
    return inTail < 0 ? -1 : h + inTail;
}

QByteArray SplitText::slice(qsizetype begin, qsizetype end) const
{
    const qsizetype h = head.size();
    QByteArray out;
    if (begin < h)
        out += head.sliced(begin, std::min(end, h) - begin);
    if (end > h) {
        const qsizetype from = std::max(begin, h) - h;
        out += tail.sliced(from, end - h - from);
    }
    return out;
}

QByteArray SplitText::content(const Tags &tags) const
{
    const qsizetype open = find(tags.open, 0);
    const qsizetype close = find(tags.close, 0);
    if (!isElement(open, close, tags.open.size()))
        return {};
    return trimmed(slice(open + tags.open.size(), close)).toByteArray();
}

CutText::CutText(QByteArrayView block, QByteArrayView name) : m_tags(name), m_block(block)
{}

// Copying the rest of the block at every cut would make the loop quadratic.
// Instead the working text is what the cuts kept (only ever appended to, but
// for a few bytes at its end) followed by the untouched rest of the block.
//
// After an element that began at o has been cut, no occurrence of either tag
// can start before o - (close length - 1): whatever lies wholly before o was
// there before the cut and came before the first occurrences. Only the last
// few kept bytes can join the rest into a new tag, so the searches resume there.
QByteArrayView CutText::cutNext()
{
    const SplitText text{m_kept, m_block.sliced(m_pos)};
    const qsizetype open = text.find(m_tags.open, m_from);
    const qsizetype close = text.find(m_tags.close, m_from);
    if (!isElement(open, close, m_tags.open.size()))
        return {};
    // The open tag starts at m_from or later, so it ends in the rest of the
    // block, and so does everything after it.
    const qsizetype kept = m_kept.size();
    const qsizetype begin = open + m_tags.open.size();
    Q_ASSERT(begin >= kept);
    const QByteArrayView content = trimmed(text.tail.sliced(begin - kept, close - begin));

    if (open <= kept)
        m_kept.truncate(open);
    else
        m_kept += m_block.sliced(m_pos, open - kept);
    m_pos += close + m_tags.close.size() - kept;
    m_from = std::max<qsizetype>(0, open - (m_tags.close.size() - 1));
    return content;
}

} // namespace tagsearch
