#include "menukeys.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace {

class TMenuBarStyle final : public QProxyStyle
{
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuBarItem && item && (item->state & State_Selected) && widget &&
            widget->hasFocus()) {
            // Drawn as the item of an open menu is.
            QStyleOptionMenuItem current = *item;
            current.state |= State_Sunken;
            QProxyStyle::drawControl(element, &current, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

} // namespace

void InstallMenuBarKeys(QMainWindow& window)
{
    QMenuBar* bar = window.menuBar();
    // Made after the bar, so that it is freed after it.
    auto* style = new TMenuBarStyle;
    style->setParent(&window);
    bar->setStyle(style);

    auto* openFirst = new QAction(&window);
    openFirst->setObjectName(QStringLiteral("OpenMenuBar"));
    openFirst->setShortcut(Qt::Key_F10);
    openFirst->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(openFirst, &QAction::triggered, bar, [bar] {
        const QList<QAction*> menus = bar->actions();
        if (!menus.isEmpty())
            bar->setActiveAction(menus.first());
    });
    window.addAction(openFirst);
}
