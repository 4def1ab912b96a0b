#include "groupbar.h"

#include "dialogs/combaccessible.h"

#include "widgets/uistyle.h"

#include <QAction>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int GroupBorder = 8;
constexpr int ItemIndent = 10;

// A group's caption: a bar with the caption and an arrow that shows whether the group is open. Checked
// means open; screen readers hear it as expanded or collapsed.
class TGroupCaption : public QToolButton
{
public:
    TGroupCaption(const QString& caption, QWidget* parent) : QToolButton(parent)
    {
        // Before anything that makes Qt build the caption's accessible interface, which reads it.
        setProperty(DisclosureProperty, true);
        setText(caption);
        setAccessibleName(caption);
        setCheckable(true);
        setChecked(true);
        setFont(TamraStyle::PixelFont("Verdana", 11, true));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
        // Repainted when the mouse comes and goes, for the hover look.
        setAttribute(Qt::WA_Hover);
    }

    QSize sizeHint() const override { return {60, fontMetrics().height() + 10}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bar = QRectF(rect()).adjusted(0.5, 0.5, -0.5, isChecked() ? 0 : -0.5);
        QPainterPath path;
        path.addRoundedRect(bar, 4, 4);
        if (isChecked()) {
            // Square bottom corners so the caption joins the open body.
            path.addRect(bar.adjusted(0, bar.height() / 2, 0, 0));
            path.setFillRule(Qt::WindingFill);
            path = path.simplified();
        }
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, palette().color(QPalette::Base));
        gradient.setColorAt(1, palette().color(underMouse() ? QPalette::Midlight : QPalette::Button));
        painter.fillPath(path, gradient);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawPath(path);

        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(palette().color(QPalette::ButtonText));
        const QRect textRect = rect().adjusted(8, 0, -22, 0);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));

        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = QRect(width() - 18, (height() - 10) / 2, 10, 10);
        style()->drawPrimitive(isChecked() ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
                               &arrow, &painter, this);
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = rect().adjusted(3, 3, -3, -3);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }
};

// A command item: the action's text, left aligned like a link, underlined under the mouse.
class TGroupItem : public QToolButton
{
public:
    TGroupItem(QAction* action, QWidget* parent) : QToolButton(parent)
    {
        setFont(TamraStyle::PixelFont("Verdana", 11));
        setAutoRaise(true);
        setToolButtonStyle(Qt::ToolButtonTextOnly);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setDefaultAction(action);
    }

    QSize sizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(text()) + ItemIndent + 4, fontMetrics().height() + 6};
    }
    QSize minimumSizeHint() const override { return {ItemIndent + 4, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QFont font = this->font();
        font.setUnderline(isEnabled() && underMouse());
        painter.setFont(font);
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                       isEnabled() ? QPalette::Link : QPalette::Text));
        const QRect textRect = rect().adjusted(ItemIndent, 0, 0, 0);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(font).elidedText(text(), Qt::ElideRight, textRect.width()));
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = textRect.adjusted(-2, 1, 0, -1);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }
};

// The items of one group on the base colour, framed below the caption.
class TGroupBody : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Base));
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(rect().adjusted(0, -1, -1, -1));
    }
};

} // namespace

TGroupBar::TGroupBar(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    // Scrolls only when the window is too short for all open groups.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // Tab goes straight to the commands; the area itself has nothing to do with the keyboard.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setAccessibleName(QStringLiteral("Commands"));
    outer->addWidget(scroll);

    m_content = new QWidget(scroll);
    m_content->setAutoFillBackground(false);
    m_groups = new QVBoxLayout(m_content);
    m_groups->setContentsMargins(GroupBorder, GroupBorder, GroupBorder, GroupBorder);
    m_groups->setSpacing(GroupBorder);
    m_groups->addStretch(1);
    scroll->setWidget(m_content);
}

void TGroupBar::addGroup(const QString& objectName, const QString& caption, const QList<QAction*>& actions)
{
    auto* group = new QWidget(m_content);
    group->setObjectName(objectName);
    group->setAccessibleName(caption);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(0, 0, 0, 0);
    groupLayout->setSpacing(0);

    auto* header = new TGroupCaption(caption, group);
    header->setObjectName(objectName + "Caption");
    groupLayout->addWidget(header);

    auto* body = new TGroupBody(group);
    body->setObjectName(objectName + "Items");
    auto* items = new QVBoxLayout(body);
    items->setContentsMargins(1, 4, 1, 4);
    items->setSpacing(0);
    for (QAction* action : actions) {
        auto* item = new TGroupItem(action, body);
        item->setObjectName(objectName + "_" + action->objectName());
        items->addWidget(item);
    }
    groupLayout->addWidget(body);
    connect(header, &QToolButton::toggled, body, &QWidget::setVisible);

    // Before the stretch, so the groups stay packed at the top.
    m_groups->insertWidget(m_groups->count() - 1, group);
}

QWidget* TGroupBar::groupBody(const QString& objectName) const
{
    QWidget* group = m_content->findChild<QWidget*>(objectName, Qt::FindDirectChildrenOnly);
    return group ? group->findChild<QWidget*>(objectName + "Items", Qt::FindDirectChildrenOnly) : nullptr;
}

QToolButton* TGroupBar::groupCaption(const QString& objectName) const
{
    QWidget* group = m_content->findChild<QWidget*>(objectName, Qt::FindDirectChildrenOnly);
    return group ? group->findChild<QToolButton*>(objectName + "Caption", Qt::FindDirectChildrenOnly)
                 : nullptr;
}

bool TGroupBar::isGroupOpen(const QString& objectName) const
{
    const QWidget* body = groupBody(objectName);
    return body && !body->isHidden();
}

void TGroupBar::setGroupOpen(const QString& objectName, bool open)
{
    if (QToolButton* caption = groupCaption(objectName))
        caption->setChecked(open);
}

void TGroupBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, palette().color(QPalette::Button));
    gradient.setColorAt(1, palette().color(QPalette::Dark));
    painter.fillRect(rect(), gradient);
}
