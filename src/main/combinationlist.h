#pragma once

#include "core/combinationlistmodel.h"
#include "core/picturerules.h"

#include <QListView>
#include <QStringList>
#include <QStyledItemDelegate>

// Paints one row: cream when selected, the row number, the entry in navy and its match count.
class TCombinationRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int RowHeight = 16;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The combination list of the main window: owner-drawn rows of 16 pixels, single selection, the row
// painter never uses the system's highlight colour. A right click leaves the selection alone, so the
// pop-up menu acts on the entry selected before.
class TCombinationList : public QListView
{
    Q_OBJECT
public:
    explicit TCombinationList(QWidget* parent = nullptr);

    TCombinationListModel* listModel() const { return m_model; }
    // Shows a list that someone else owns (the working state's) instead of the view's own.
    void setListModel(TCombinationListModel* model);

    void setEntries(const QStringList& entries);
    const QStringList& entries() const;
    void appendEntries(const QStringList& entries);
    void removeEntry(int index);
    void clearEntries();
    int count() const;
    int selectedIndex() const;
    void setSelectedIndex(int index);
    void setScoring(const QString& winning, int orUp);

    // To the clipboard: the selected combination (Ctrl+C), or every entry, one a line.
    void copySelected() const;
    void copyAll() const;

signals:
    void selectionChanged(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void reportSelection();
    void watchModel();

    TCombinationListModel* m_model = nullptr;
    int m_reportedIndex = -1;
};
