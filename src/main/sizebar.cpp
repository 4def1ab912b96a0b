#include "sizebar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int HotSpotWidth = 48;

class TSizeBarHandle : public TKeyboardSplitterHandle
{
public:
    TSizeBarHandle(TSizeBarSplitter* splitter)
        : TKeyboardSplitterHandle(Qt::Vertical, splitter), m_bar(splitter)
    {
        setToolTip(
            tr("Drag to resize the messages; click the middle to hide or show them. From the keyboard: "
               "Up and Down resize, Space hides or shows them"));
    }

protected:
    QRect hotSpot() const { return QRect((width() - HotSpotWidth) / 2, 0, HotSpotWidth, height()); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().button());
        painter.setPen(palette().dark().color());
        painter.drawLine(0, 0, width(), 0);
        const QRect spot = hotSpot();
        painter.fillRect(spot.adjusted(0, 1, 0, -1), palette().mid());
        painter.setPen(palette().shadow().color());
        const int mid = spot.center().x();
        const bool collapsed = m_bar->isCollapsed();
        // A small arrow: up to restore, down to collapse.
        const int y0 = collapsed ? 4 : 2;
        const int y1 = collapsed ? 2 : 4;
        painter.drawLine(mid - 3, y0, mid, y1);
        painter.drawLine(mid, y1, mid + 3, y0);
        paintFocus(painter);
    }

    // Space does from the keyboard what a click on the middle does.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Space) {
            m_bar->toggleCollapsed();
            update();
            return;
        }
        TKeyboardSplitterHandle::keyPressEvent(event);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        m_pressedOnSpot = hotSpot().contains(event->position().toPoint());
        if (!m_pressedOnSpot)
            QSplitterHandle::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (m_pressedOnSpot && hotSpot().contains(event->position().toPoint())) {
            m_bar->toggleCollapsed();
            update();
            return;
        }
        QSplitterHandle::mouseReleaseEvent(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!m_pressedOnSpot)
            QSplitterHandle::mouseMoveEvent(event);
    }

private:
    TSizeBarSplitter* m_bar;
    bool m_pressedOnSpot = false;
};

} // namespace

TSizeBarSplitter::TSizeBarSplitter(QWidget* parent) : TKeyboardSplitter(Qt::Vertical, parent)
{
    setHandleWidth(7);
    setChildrenCollapsible(true);
}

bool TSizeBarSplitter::isCollapsed() const
{
    const QList<int> heights = sizes();
    return heights.size() == 2 && heights[1] == 0;
}

void TSizeBarSplitter::toggleCollapsed()
{
    QList<int> heights = sizes();
    if (heights.size() != 2)
        return;
    const int total = heights[0] + heights[1];
    if (isCollapsed()) {
        heights = {qMax(0, total - m_restoreHeight), m_restoreHeight};
    } else {
        m_restoreHeight = heights[1];
        heights = {total, 0};
    }
    setSizes(heights);
}

QSplitterHandle* TSizeBarSplitter::createHandle()
{
    return new TSizeBarHandle(this);
}
