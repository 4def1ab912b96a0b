#pragma once

#include <QAccessible>
#include <QStringList>
#include <QWidget>

// Every object under the widget that a screen reader can reach (it takes the focus or offers an
// action) but that has no name, each as the roles and names on its way from the widget.
inline QStringList UnnamedAccessibleControls(QWidget* top)
{
    QStringList found;
    const auto visit = [&found](const auto& self, QAccessibleInterface* node, const QString& path,
                                int depth) -> void {
        if (!node || !node->isValid() || depth > 64)
            return;
        const QString name = node->text(QAccessible::Name).trimmed();
        const QAccessibleActionInterface* actions = node->actionInterface();
        const bool reachable = node->state().focusable || (actions && !actions->actionNames().isEmpty());
        const QString here =
            path + u'/' + (name.isEmpty() ? QStringLiteral("<role %1>").arg(int(node->role())) : name);
        const bool statelessCell =
            node->role() == QAccessible::CheckBox && node->state().focusable && !node->state().checkable;
        if (reachable && (name.isEmpty() || statelessCell))
            found.append(here);
        for (int i = 0; i < node->childCount(); ++i)
            self(self, node->child(i), here, depth + 1);
    };
    visit(visit, QAccessible::queryAccessibleInterface(top), QString(), 0);
    return found;
}
