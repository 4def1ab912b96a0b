#include "combaccessible.h"

#include "core/numberformat.h"
#include "widgets/numbergrid.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QMouseEvent>
#include <optional>
#include <vector>

namespace {

class TCombGridAccessible;

// One number of the picker's grid.
class TCombCellAccessible final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    TCombCellAccessible(TCombGridAccessible* grid, int number) : m_grid(grid), m_number(number) {}

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::CheckBox; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {toggleAction()}; }
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int number() const { return m_number; }

private:
    TCombGridAccessible* m_grid;
    int m_number;
};

// The grid itself: its children are the numbers of the pool, in grid order.
class TCombGridAccessible final : public QAccessibleWidget
{
public:
    explicit TCombGridAccessible(TNumberGrid* grid) : QAccessibleWidget(grid, QAccessible::Grouping)
    {
        for (int n = 1; n <= grid->pool(); ++n) {
            auto* cell = new TCombCellAccessible(this, n);
            QAccessible::registerAccessibleInterface(cell);
            m_cells.push_back(cell);
            m_checked.push_back(isSelected(n));
        }
        // Screen readers hear each cell whose state a change of the selection turns.
        m_watch = QObject::connect(grid, &TNumberGrid::selectionChanged, grid, [this] { announceChanges(); });
    }

    ~TCombGridAccessible() override
    {
        QObject::disconnect(m_watch);
        for (TCombCellAccessible* cell : m_cells)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cell));
    }

    int childCount() const override { return int(m_cells.size()); }
    QAccessibleInterface* child(int index) const override
    {
        return index >= 0 && index < int(m_cells.size()) ? m_cells[size_t(index)] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (size_t i = 0; i < m_cells.size(); ++i)
            if (m_cells[i] == child)
                return int(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (TCombCellAccessible* cell : m_cells)
            if (cell->rect().contains(x, y))
                return cell;
        return nullptr;
    }

    TNumberGrid* grid() const { return static_cast<TNumberGrid*>(widget()); }
    bool isSelected(int number) const { return grid()->selection().contains(FormatTwoDigits(number)); }
    std::optional<QRect> cellRect(int number) const { return grid()->cellRect(number); }

private:
    void announceChanges()
    {
        for (size_t i = 0; i < m_cells.size(); ++i) {
            const bool checked = isSelected(m_cells[i]->number());
            if (checked == m_checked[i])
                continue;
            m_checked[i] = checked;
            QAccessible::State changed;
            changed.checked = true;
            QAccessibleStateChangeEvent event(m_cells[i], changed);
            QAccessible::updateAccessibility(&event);
        }
    }

    std::vector<TCombCellAccessible*> m_cells; // owned by the accessibility cache once registered
    std::vector<bool> m_checked;
    QMetaObject::Connection m_watch;
};

bool TCombCellAccessible::isValid() const
{
    return m_grid->isValid();
}

QWindow* TCombCellAccessible::window() const
{
    return m_grid->window();
}

QAccessibleInterface* TCombCellAccessible::parent() const
{
    return m_grid;
}

QString TCombCellAccessible::text(QAccessible::Text t) const
{
    return t == QAccessible::Name ? QString::number(m_number) : QString();
}

QRect TCombCellAccessible::rect() const
{
    const std::optional<QRect> cell = m_grid->cellRect(m_number);
    if (!cell)
        return {};
    return {m_grid->grid()->mapToGlobal(cell->topLeft()), cell->size()};
}

QAccessible::State TCombCellAccessible::state() const
{
    QAccessible::State s;
    s.checkable = true;
    s.checked = m_grid->isSelected(m_number);
    const TNumberGrid* box = m_grid->grid();
    s.disabled = !box->isEnabled();
    s.invisible = !box->isVisible();
    const std::optional<QRect> cell = m_grid->cellRect(m_number);
    s.offscreen = !cell || cell->isEmpty();
    return s;
}

void TCombCellAccessible::doAction(const QString& actionName)
{
    if (actionName != toggleAction() || !m_grid->grid()->isEnabled())
        return;
    const std::optional<QRect> cell = m_grid->cellRect(m_number);
    if (!cell || cell->isEmpty())
        return;
    // A press and a release on the cell: the picker treats it as the click of a mouse user.
    TNumberGrid* box = m_grid->grid();
    const QPointF local = cell->center();
    const QPointF global = box->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(box, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(box, &release);
}

QAccessibleInterface* TamraAccessibleFactory(const QString&, QObject* object)
{
    // Matched by kind, not by name: Qt may ask before the picker has named its grid.
    auto* grid = qobject_cast<TNumberGrid*>(object);
    return grid ? new TCombGridAccessible(grid) : nullptr;
}

} // namespace

void InstallTamraAccessibility()
{
    // Qt keeps a factory once, however often it is installed.
    QAccessible::installFactory(TamraAccessibleFactory);
}
