#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QStringList>
#include <QStyledItemDelegate>

// The entries of the combination list, with the winning combination they are scored against.
class TCombinationListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    // The entry's match count (0 when no winning combination is known).
    static constexpr int MatchCountRole = Qt::UserRole + 1;

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const QStringList& entries() const { return m_entries; }
    void setEntries(const QStringList& entries);
    void appendEntries(const QStringList& entries);
    void removeEntry(int index);
    void clearEntries();

    QString winning() const { return m_winning; }
    int orUp() const { return m_orUp; }
    void setScoring(const QString& winning, int orUp);
    int matchCount(int row) const;

private:
    QStringList m_entries;
    QString m_winning;
    int m_orUp = 3;
};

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

// How one row looks, decided apart from the painting.
struct TCombinationRowStyle
{
    bool blackNumber = false; // else grey
    bool countShown = false;
    bool countSmallRed = false; // else bold navy
};
TCombinationRowStyle CombinationRowStyle(int matches, int orUp);

// Where a row's combination text starts: 40 pixels in, or further right when the widest row number
// of the list (numberWidth pixels wide, drawn from pixel 1) would reach it.
int CombinationTextLeft(int numberWidth);

// The combination list of the main window: owner-drawn rows of 16 pixels, single selection, the row
// painter never uses the system's highlight colour. A right click leaves the selection alone, so the
// pop-up menu acts on the entry selected before.
class TCombinationList : public QListView
{
    Q_OBJECT
public:
    explicit TCombinationList(QWidget* parent = nullptr);

    TCombinationListModel* listModel() const { return m_model; }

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

    TCombinationListModel* m_model = nullptr;
    int m_reportedIndex = -1;
};
