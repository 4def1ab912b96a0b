#pragma once

#include "splitterkeys.h"

// A splitter whose 7-pixel bar resizes the panel below it and whose middle hot spot collapses the
// panel and restores it.
class TSizeBarSplitter : public TKeyboardSplitter
{
    Q_OBJECT
public:
    explicit TSizeBarSplitter(QWidget* parent = nullptr);
    // Collapses the last widget, or restores it to the height it had.
    void toggleCollapsed();
    bool isCollapsed() const;

protected:
    QSplitterHandle* createHandle() override;

private:
    int m_restoreHeight = 155;
};
