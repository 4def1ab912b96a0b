#pragma once

#include <QSplitter>
#include <QSplitterHandle>

// A splitter handle that the keyboard reaches with Tab and moves with the arrow keys along the
// splitter (with Ctrl in larger steps); it is drawn in the highlight colour while it has the focus.
class TKeyboardSplitterHandle : public QSplitterHandle
{
    Q_OBJECT
public:
    TKeyboardSplitterHandle(Qt::Orientation orientation, QSplitter* parent);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // The focus mark over what the handle painted.
    void paintFocus(QPainter& painter) const;
};

// A splitter whose handles are keyboard handles.
class TKeyboardSplitter : public QSplitter
{
    Q_OBJECT
public:
    using QSplitter::QSplitter;

protected:
    QSplitterHandle* createHandle() override;
};
