/*
 * Keeps child widgets anchored while their parent is resized. place() finds or creates one
 * AnchorKeeper per parent, found as a direct child named "AnchorKeeper". The keeper stores each
 * child's designed rectangle and anchored edges and filters the parent's Resize events. On each
 * resize it sets every child's geometry again from the difference between the parent's current
 * size and its designed size. A child that has been destroyed is skipped through its QPointer.
 */
#include "anchors.h"

#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace {

struct Anchored
{
    QPointer<QWidget> child;
    QRect designRect;
    Qt::Edges edges;
};

class AnchorKeeper : public QObject
{
public:
    AnchorKeeper(QWidget *parent, QSize designSize) : QObject(parent), m_parent(parent), m_design(designSize)
    {
        setObjectName(QStringLiteral("AnchorKeeper"));
        parent->installEventFilter(this);
    }

    void add(QWidget *child, QRect rect, Qt::Edges edges)
    {
        m_children.append({child, rect, edges});
        // The child is placed at once, not only at the parent's next resize.
        apply(m_children.last());
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_parent && event->type() == QEvent::Resize)
            for (const Anchored &a : std::as_const(m_children))
                apply(a);
        // Returning false lets the parent still handle its own resize as usual.
        return false;
    }

private:
    void apply(const Anchored &a)
    {
        if (!a.child)
            return;
        const QSize now = m_parent->size();
        // Until the parent has been given a size, the designed place holds.
        const int dw = now.isEmpty() ? 0 : now.width() - m_design.width();
        const int dh = now.isEmpty() ? 0 : now.height() - m_design.height();
        QRect r = a.designRect;
        const bool left = a.edges & Qt::LeftEdge, right = a.edges & Qt::RightEdge;
        const bool top = a.edges & Qt::TopEdge, bottom = a.edges & Qt::BottomEdge;
        // Suppose the parent was designed 400 wide and is now 500, so dw is 100. A child at x 10
        // and 80 wide grows to 180 wide if anchored left and right. If anchored right only, it
        // moves to x 110. If anchored left only, it stays where it is. Shrinking the parent never
        // makes a width below 0.
        if (left && right)
            r.setWidth(qMax(0, r.width() + dw));
        else if (right)
            r.translate(dw, 0);
        if (top && bottom)
            r.setHeight(qMax(0, r.height() + dh));
        else if (bottom)
            r.translate(0, dh);
        a.child->setGeometry(r);
    }

    QWidget *m_parent;
    QSize m_design;
    QList<Anchored> m_children;
};

} // namespace

namespace Anchors {

void place(QWidget *child, const QRect &designRect, const QSize &designParentSize, Qt::Edges edges)
{
    QWidget *parent = child->parentWidget();
    auto *keeper =
        parent->findChild<AnchorKeeper *>(QStringLiteral("AnchorKeeper"), Qt::FindDirectChildrenOnly);
    // The designed parent size is taken only when the keeper is created. Later calls for the same
    // parent keep the first size and ignore their own designParentSize.
    if (!keeper)
        keeper = new AnchorKeeper(parent, designParentSize);
    keeper->add(child, designRect, edges);
}

} // namespace Anchors
