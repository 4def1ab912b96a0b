#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <optional>

// A grid of all numbers of the pool from which numbers are picked with the mouse (press and release on
// the same cell) or the keyboard (the arrows move a cursor cell, Space picks). It owns the selection and
// paints it: picked cells carry four grey rays from their corners.
class TNumberGrid : public QWidget
{
    Q_OBJECT
public:
    TNumberGrid(int pool, int cols, QWidget* parent = nullptr);

    int pool() const { return m_pool; }
    int cols() const { return m_cols; }

    // The picked numbers, one "%2.2d" text each, sorted. A preset may hold numbers beyond the pool; they
    // stay until cleared.
    QStringList selection() const { return m_selection; }
    // Items that are not numbers above zero are dropped; the rest are brought into the selection's form.
    void setSelection(const QStringList& items);
    void toggleNumber(int number);

    // The fill of each number's cell, index = number (index 0 unused); black where none is given.
    void setCellColours(const QList<QColor>& colours);
    int cellSize() const;
    // The cell of a number as it is painted (empty while the grid is too small for cells); nothing for a
    // number that is not in the pool.
    std::optional<QRect> cellRect(int number) const;

signals:
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int numberAt(const QPoint& point) const;
    bool moveCursor(int key);

    int m_pool;
    int m_cols;
    QStringList m_selection;
    QList<QColor> m_cellColours;
    int m_pressedNumber = 0;
    int m_cursorNumber = 1;
};
