#pragma once

#include <QString>
#include <QWidget>

// The board of all numbers of the pool: drawn numbers on yellow cells, the selected combination's
// numbers in blue with four rays from the cell's corners. Takes no input; the cells not covered show
// the parent panel. Its labels shrink to stay whole in small cells.
class TNumberBoard : public QWidget
{
    Q_OBJECT
public:
    explicit TNumberBoard(QWidget* parent = nullptr);

    void setBoard(int pool, int cols, const QString& winning, const QString& selectedCombination);
    int pool() const { return m_pool; }
    int cols() const { return m_cols; }
    QString winning() const { return m_winning; }
    QString selectedCombination() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_pool = 0;
    int m_cols = 3;
    QString m_winning;
    QString m_selected;
};
