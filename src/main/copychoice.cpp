/*
 * Helpers shared by the dialogs that copy topics into classes. They give Croatian count phrases, a
 * shortened display of long stored values, summaries and lists of what is left out, and widgets
 * set up alike in each dialog. Records hold names as Windows-1250 bytes; these helpers convert
 * them only where text is shown or read back from a widget.
 */
#include "copychoice.h"

#include "data/topiccopy.h"
#include "data/win1250.h"
#include "storableguard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <limits>

namespace CopyChoice {

namespace {

// The view leaves the key to the cell that is current, and only the first
// cell of a row has the box.
class SpaceTicks : public QObject
{
public:
    // The filter is parented to the tree, so it lives exactly as long as the tree does.
    explicit SpaceTicks(QTreeWidget *tree) : QObject(tree), m_tree(tree) { tree->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        QTreeWidgetItem *item = m_tree->currentItem();
        // Only a plain Space on a checkable current row is taken. Every other key reaches the view
        // as usual.
        if (key->key() != Qt::Key_Space || key->modifiers() != Qt::NoModifier || !item ||
            !(item->flags() & Qt::ItemIsUserCheckable))
            return false;
        // Column 0's box is toggled whatever cell is current. A partly checked box becomes
        // checked. Returning true keeps the view from handling the same key.
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        return true;
    }

private:
    QTreeWidget *m_tree;
};

} // namespace

QString topicCount(qsizetype n)
{
    const qsizetype ones = n % 10;
    const qsizetype tens = n % 100;
    // The few-form needs a last digit of 2 to 4, outside the teens. So 22 gives "22 teme", while
    // 13 gives "13 tema" and 21 gives "21 tema".
    const bool few = ones >= 2 && ones <= 4 && !(tens >= 12 && tens <= 14);
    return QString::number(n) + (few ? QStringLiteral(" teme") : QStringLiteral(" tema"));
}

QString shownText(const QByteArray &value)
{
    constexpr qsizetype kShown = 200;
    if (value.size() <= kShown)
        return Win1250::toUnicode(value);
    // Cut at 200 bytes, which is 200 characters in the single-byte encoding, and marked with an
    // ellipsis.
    return Win1250::toUnicode(value.left(kShown)) + QChar(0x2026);
}

QString shownClassName(const QByteArray &name)
{
    return name.isEmpty() ? QStringLiteral("(bez naziva)") : shownText(name);
}

QString existingLine(qsizetype existing, qsizetype chosen)
{
    return QStringLiteral("Odabrane teme koje već postoje u razredu u koji idu (isti naslov i mjesec): "
                          "%1 od %2.")
        .arg(existing)
        .arg(chosen);
}

QString leftOutLines(const QList<LeftOut> &leftOut)
{
    // A file may hold thousands: the first ones say what is wrong.
    constexpr qsizetype kNamed = 12;
    QStringList lines;
    for (qsizetype i = 0; i < leftOut.size() && i < kNamed; ++i)
        lines << QStringLiteral("• %1 — %2").arg(leftOut[i].what, leftOut[i].reason);
    if (leftOut.size() > kNamed)
        lines << QStringLiteral("• i još %1").arg(leftOut.size() - kNamed);
    return lines.join(QLatin1Char('\n'));
}

QCheckBox *skipExistingBox(QWidget *parent)
{
    auto *box = new QCheckBox(QStringLiteral("&Izostavi teme koje već postoje"), parent);
    box->setChecked(true);
    return box;
}

QString summary(const QList<CopyTarget> &targets)
{
    if (targets.isEmpty())
        return QStringLiteral("Ništa nije odabrano.");
    qsizetype total = 0;
    for (const CopyTarget &t : targets)
        total += t.topics;
    QStringList lines;
    // A zero total changes only the heading; each target is still listed with its count.
    lines << (total > 0 ? QStringLiteral("Kopirat će se %1:").arg(topicCount(total))
                        : QStringLiteral("Nijedna tema neće se kopirati:"));
    for (const CopyTarget &t : targets)
        lines << QStringLiteral("• %1 (%2): %3")
                     .arg(shownClassName(t.name),
                          t.isNew ? QStringLiteral("novi razred") : QStringLiteral("postojeći razred"),
                          topicCount(t.topics));
    return lines.join(QLatin1Char('\n'));
}

QComboBox *targetBox(QWidget *parent, const QList<QByteArray> &existing)
{
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    // Typed names stay as typed: no completion that could change their case,
    // and Enter adds nothing to the list.
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The box is kept at least 16 characters wide.
    box->setMinimumContentsLength(16);
    QList<QByteArray> seen;
    // Repeated names are listed once, at their first place. The comparison is byte for byte, so
    // names differing in case both appear.
    for (const QByteArray &name : existing)
        if (!seen.contains(name)) {
            seen << name;
            box->addItem(Win1250::toUnicode(name));
        }
    // A typed name is neither cut short nor let past the input rule, just like the value edits.
    box->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    installTextGuard(box->lineEdit(), storableTextGuard());
    return box;
}

QByteArray targetName(const QComboBox *box)
{
    return Win1250::fromUnicode(box->currentText());
}

void setTargetName(QComboBox *box, const QByteArray &name)
{
    box->setEditText(Win1250::toUnicode(name));
}

void tickWithSpace(QTreeWidget *tree)
{
    // No pointer is kept; the tree owns the filter.
    new SpaceTicks(tree);
}

QLabel *plainLabel(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    // Plain text, so markup in the user's values shows as typed.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace CopyChoice
