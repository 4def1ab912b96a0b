#pragma once

#include <QList>
#include <QPixmap>
#include <QString>
#include <QWidget>

// Where each tile of the winning-numbers strip goes: the item's slot from the left and the tile index.
struct TWinCombTile
{
    int x = 0;
    int tile = 0;
    bool operator==(const TWinCombTile&) const = default;
};
// One tile per item in text order, item a at x = a * 18 + 1; items that are not a number from 1 to
// tileCount get no tile and leave their slot empty.
QList<TWinCombTile> WinCombTiles(const QString& winning, int tileCount);

// The winning numbers painted as number tiles, side by side, at the left of the strip.
class TWinCombPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int TileSize = 18;

    explicit TWinCombPanel(QWidget* parent = nullptr);

    void setTiles(const QList<QPixmap>& tiles);
    void setWinning(const QString& winning);
    QString winning() const { return m_winning; }

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void describe();

    QList<QPixmap> m_tiles;
    QString m_winning;
};
