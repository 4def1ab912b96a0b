#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

// The pure decisions behind the board's picture.
namespace TamraBoard {

// The numbers of the selected combination as texts, sorted; empty for no selection.
QStringList SelectedNumbers(const QString& selectedCombination);
// A number is drawn when its "%2.2d" text occurs in the winning combination text.
bool IsDrawn(int number, const QString& winning);
bool IsSelected(int number, const QStringList& selectedNumbers);
// The label's box in the cell: centred with insets truncated towards zero, so a label wider than the
// cell starts left of it.
QRect LabelRect(const QRect& cell, int textWidth, int textHeight);
// Accessible summary: "Drawn: 01, 03. Selected: 05, 12." with "none" for an empty part.
QString Description(int pool, const QString& winning, const QString& selectedCombination);

} // namespace TamraBoard

// The board of all numbers of the pool: drawn numbers on yellow cells, the selected combination's
// numbers in blue with four rays from the cell's corners. Takes no input; the cells not covered show
// the parent panel.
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
