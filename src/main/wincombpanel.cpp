#include "wincombpanel.h"

#include "core/conversions.h"

#include <QMouseEvent>
#include <QPainter>

QList<TWinCombTile> WinCombTiles(const QString& winning, int tileCount)
{
    QList<TWinCombTile> placed;
    if (winning.isEmpty())
        return placed;
    const QStringList items = SplitCommaText(winning);
    for (int a = 0; a < items.size(); ++a) {
        // A stored draw that no longer fits the system may hold items outside the pool.
        const std::optional<qint32> number = TryStrToInt(items.at(a));
        if (!number || *number < 1 || *number > tileCount)
            continue;
        placed.append({a * TWinCombPanel::TileSize + 1, *number - 1});
    }
    return placed;
}

TWinCombPanel::TWinCombPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName("WinCombPanel");
    setAccessibleName("Winning numbers");
    describe();
}

void TWinCombPanel::setTiles(const QList<QPixmap>& tiles)
{
    m_tiles = tiles;
    update();
}

void TWinCombPanel::setWinning(const QString& winning)
{
    m_winning = winning;
    describe();
    update();
}

void TWinCombPanel::describe()
{
    const QStringList items = SplitCommaText(m_winning);
    setAccessibleDescription(items.isEmpty() ? QStringLiteral("none") : items.join(", "));
}

void TWinCombPanel::paintEvent(QPaintEvent*)
{
    const QList<TWinCombTile> placed = WinCombTiles(m_winning, int(m_tiles.size()));
    if (placed.isEmpty())
        return;
    QPainter painter(this);
    for (const TWinCombTile& tile : placed)
        painter.drawPixmap(tile.x, 0, m_tiles.at(tile.tile));
}

void TWinCombPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    emit doubleClicked();
}
