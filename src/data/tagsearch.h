#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QVarLengthArray>

// Searching the data file's text for tags, in time linear in the text. The
// reader's rule is always the first occurrence of a tag; these helpers find
// the same places as plain searches from the start would, only faster.
namespace tagsearch {

struct Tags
{
    explicit Tags(QByteArrayView name);
    QByteArray open;  // <NAME>
    QByteArray close; // </NAME>
};

// First occurrence of tag in text at or after from, or -1.
qsizetype find(QByteArrayView text, QByteArrayView tag, qsizetype from);

// Without the characters of code 0 to 32 at both ends.
QByteArrayView trimmed(QByteArrayView text);

// The content of the element between the open tag at open and the close tag
// at close, if those places make an element: both tags occur and the close
// tag does not begin before the end of the open tag.
bool isElement(qsizetype open, qsizetype close, qsizetype openLength);

// Trimmed content of the first element in text; empty when not found.
QByteArrayView content(QByteArrayView text, const Tags &tags);

// Element names looked for together.
class ElementSet
{
public:
    explicit ElementSet(QList<QByteArray> names);
    qsizetype count() const { return m_names.size(); }
    qsizetype indexOf(QByteArrayView name) const;
    qsizetype longest() const { return m_longest; }
    const QByteArray &name(qsizetype i) const { return m_names.at(i); }

private:
    QList<QByteArray> m_names;
    qsizetype m_longest = 0;
};

// The first occurrence of the open and the close tag of every element of a
// set, found in one pass over the text.
class FirstTags
{
public:
    FirstTags(QByteArrayView text, const ElementSet &set);
    // Trimmed content of the element at index i of the set; empty when not found.
    QByteArrayView content(qsizetype i) const;
    qsizetype open(qsizetype i) const { return m_at[2 * i]; }
    qsizetype close(qsizetype i) const { return m_at[2 * i + 1]; }

private:
    QByteArrayView m_text;
    const ElementSet &m_set;
    QVarLengthArray<qsizetype, 40> m_at;
};

// A text held as two pieces, searched as if they were one.
struct SplitText
{
    QByteArrayView head;
    QByteArrayView tail;

    qsizetype find(QByteArrayView tag, qsizetype from) const;
    QByteArray slice(qsizetype begin, qsizetype end) const;
    QByteArray content(const Tags &tags) const;
};

// The working text of a loop that cuts one element after another out of a
// block, each cut joining what was before and after the element.
class CutText
{
public:
    CutText(QByteArrayView block, QByteArrayView name);
    // The trimmed content of the first element, which leaves the text; empty
    // and the text unchanged when there is none. It lies in the block.
    QByteArrayView cutNext();

private:
    Tags m_tags;
    QByteArrayView m_block;
    QByteArray m_kept;
    qsizetype m_pos = 0;  // the rest of the block starts here
    qsizetype m_from = 0; // no tag starts before this place of the working text
};

} // namespace tagsearch
