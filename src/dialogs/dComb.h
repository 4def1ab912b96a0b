#pragma once

#include "core/probability.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QRect>
#include <QStringList>
#include <functional>
#include <optional>

class QAction;
class QPainter;
class QPlainTextEdit;
class QPushButton;

// A bare drawing surface: paint and mouse events go to the handlers its owner sets.
class TPaintBox : public QWidget
{
    Q_OBJECT
public:
    explicit TPaintBox(QWidget* parent = nullptr);

    std::function<void(QPainter&)> onPaint;
    std::function<void(Qt::MouseButton, int x, int y)> onMouseDown;
    std::function<void(Qt::MouseButton, int x, int y)> onMouseUp;
    // Returns true when it used the key.
    std::function<bool(int key)> onKey;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// Picks a combination with the mouse from a grid of all numbers of the pool; the cell colours tell how
// the current prediction rates each number.
class TdlgComb : public QDialog
{
    Q_OBJECT
public:
    TdlgComb(int pool, long double totalWeight, const TProbabilityList& list, const QString& preset, int cols,
             int guess, QWidget* parent = nullptr);

    // The picked numbers, one "%2.2d" line each, ascending.
    QStringList selection() const;
    // The picked numbers joined with ",".
    QString selectionText() const;
    // The cell of a number in the grid's coordinates, as it is painted (empty while the grid is
    // too small for cells); nothing for a number that is not in the pool.
    std::optional<QRect> cellRect(int number) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void PaintBox1Paint(QPainter& painter);
    void PaintBox1MouseDown(Qt::MouseButton button, int x, int y);
    void PaintBox1MouseUp(Qt::MouseButton button, int x, int y);
    // Keyboard picking: the arrows move the cursor cell, Space toggles its number.
    bool PaintBox1KeyPress(int key);
    void toggleNumber(int n);
    void OKUpdate();
    void OKExecute();
    void ClearUpdate();
    void ClearExecute();
    void NormalizeSelection();

    int cellSize() const;
    void placeComponents();
    void setSelection(const QStringList& lines);
    // Update rules, accessible text and the grid follow every change of the selection.
    void selectionChanged();

    int m_pool;
    int m_guess;
    int m_cols;
    int m_pressedNumber = 0;
    int m_cursorNumber = 1;
    QList<QColor> m_cellColours; // index = number; index 0 unused

    TPaintBox* PaintBox1;
    QPlainTextEdit* Memo1;
    QAction* OK;
    QAction* Clear;
    QPushButton* RzButton1;
    QPushButton* RzButton2;
    QPushButton* RzButton3;
};
