#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QStackedWidget>
#include <QStringList>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

// Starts on the first of order and presses Tab once per entry; gives the object names of the widgets the
// focus visits, for comparing with ObjectNames(order). A focus in a control's inner editor counts as the
// control.
inline QStringList VisitedByTab(const QList<QWidget*>& order)
{
    order.first()->setFocus(Qt::TabFocusReason);
    QStringList visited;
    for (qsizetype step = 0; step < order.size(); ++step) {
        QWidget* focus = QApplication::focusWidget();
        while (focus && !order.contains(focus))
            focus = focus->parentWidget();
        visited << (focus ? focus->objectName() : QString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return visited;
}

inline QStringList ObjectNames(const QList<QWidget*>& widgets)
{
    QStringList names;
    for (const QWidget* widget : widgets)
        names << (widget ? widget->objectName() : QStringLiteral("(missing)"));
    return names;
}

// Where Tab and Shift+Tab, pressed on the window's focused table with a cell current, leave the focus:
// empty when both took it out of the table, else which key kept it. The window must be active.
inline QString KeyKeptInTable(QAbstractItemView* table)
{
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* name;
    } presses[] = {{Qt::Key_Tab, Qt::NoModifier, "Tab"}, {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"}};
    QStringList kept;
    for (const auto& press : presses) {
        table->setFocus(Qt::OtherFocusReason);
        if (!table->hasFocus())
            return QStringLiteral("the table takes no focus");
        table->setCurrentIndex(table->model()->index(0, 0));
        QTest::keyClick(table, press.key, press.modifiers);
        if (QApplication::focusWidget() == table || table->isAncestorOf(QApplication::focusWidget()))
            kept << press.name;
    }
    return kept.join(QStringLiteral(", "));
}

// Every table of the window that Tab or Shift+Tab does not leave, or that is empty (and so proves
// nothing); a table on a page of a tab widget is brought forward first.
inline QStringList TablesKeepingTab(QWidget* window)
{
    QStringList found;
    const QList<QAbstractItemView*> tables = window->findChildren<QAbstractItemView*>();
    for (QAbstractItemView* table : tables) {
        if (!table->inherits("QTableView"))
            continue;
        for (QWidget* page = table; page && page != window; page = page->parentWidget())
            if (auto* pages = qobject_cast<QStackedWidget*>(page->parentWidget())) {
                if (auto* tabs = qobject_cast<QTabWidget*>(pages->parentWidget()))
                    tabs->setCurrentWidget(page);
                else
                    pages->setCurrentWidget(page);
            }
        QString kept = table->model() && table->model()->rowCount() > 0 ? KeyKeptInTable(table)
                                                                        : QStringLiteral("no rows");
        if (!kept.isEmpty())
            found << table->objectName() + QStringLiteral(": ") + kept;
    }
    return found;
}
