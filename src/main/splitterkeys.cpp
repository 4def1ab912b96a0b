#include "splitterkeys.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr int Step = 8;
constexpr int LargeStep = 40;

} // namespace

TKeyboardSplitterHandle::TKeyboardSplitterHandle(Qt::Orientation orientation, QSplitter* parent)
    : QSplitterHandle(orientation, parent)
{
}

void TKeyboardSplitterHandle::showEvent(QShowEvent* event)
{
    QSplitterHandle::showEvent(event);
    // The splitter keeps the handle before its first pane hidden: it has no focus to offer.
    setFocusPolicy(Qt::TabFocus);
}

void TKeyboardSplitterHandle::hideEvent(QHideEvent* event)
{
    QSplitterHandle::hideEvent(event);
    setFocusPolicy(Qt::NoFocus);
}

void TKeyboardSplitterHandle::keyPressEvent(QKeyEvent* event)
{
    const bool horizontal = orientation() == Qt::Horizontal;
    const int step = event->modifiers() & Qt::ControlModifier ? LargeStep : Step;
    int delta = 0;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        delta = (event->key() == Qt::Key_Left) == horizontal ? -step : 0;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        delta = (event->key() == Qt::Key_Right) == horizontal ? step : 0;
        break;
    default:
        break;
    }
    if (delta == 0) {
        QSplitterHandle::keyPressEvent(event);
        return;
    }
    // From where the pane before it ends: a thin handle reaches a little over its neighbours.
    const QWidget* before = splitter()->widget(splitter()->indexOf(this) - 1);
    if (!before) {
        QSplitterHandle::keyPressEvent(event);
        return;
    }
    const QRect pane = before->geometry();
    // As a drag does: the splitter keeps its panes' minimum sizes and tells that it moved.
    moveSplitter((horizontal ? pane.right() : pane.bottom()) + 1 + delta);
    event->accept();
}

void TKeyboardSplitterHandle::paintEvent(QPaintEvent* event)
{
    QSplitterHandle::paintEvent(event);
    QPainter painter(this);
    paintFocus(painter);
}

void TKeyboardSplitterHandle::paintFocus(QPainter& painter) const
{
    if (!hasFocus())
        return;
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void TKeyboardSplitterHandle::focusInEvent(QFocusEvent* event)
{
    QSplitterHandle::focusInEvent(event);
    update();
}

void TKeyboardSplitterHandle::focusOutEvent(QFocusEvent* event)
{
    QSplitterHandle::focusOutEvent(event);
    update();
}

QSplitterHandle* TKeyboardSplitter::createHandle()
{
    return new TKeyboardSplitterHandle(orientation(), this);
}
