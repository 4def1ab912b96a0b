#pragma once

#include <QDialog>
#include <QStringList>
#include <QStyledItemDelegate>

class QListView;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QStringListModel;

// Paints one row of the checked history: the draw number (count - row) in grey, then the draw.
class THistoryItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The draw number shown on the row of index: the newest draw is at the top and has the highest.
    static QString drawNumberText(const QModelIndex& index);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static constexpr int RowHeight = 16;
};

// Bulk editor of the draw history: the user types or pastes every draw (newest first) on page "Edit",
// "Next" checks them all and shows the result on page "Check", "Save & Exit" accepts it.
class THistoryEditor : public QDialog
{
    Q_OBJECT
public:
    THistoryEditor(const QStringList& history, int guess, int pool, QWidget* parent = nullptr);

    // The checked draws, newest first; valid after OK.
    QStringList history() const;

public slots:
    void Button3Click(); // "Next"
    void Button2Click(); // "Go back"
    void Button1Click(); // "Save & Exit"

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setMemoLines(const QStringList& lines);

    int m_guess;
    int m_pool;

    QStackedWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QPlainTextEdit* Memo1;
    QListView* History;
    QStringListModel* m_historyModel;
    QPushButton* RzButton1;
    QPushButton* RzButton2;
    QPushButton* RzButton3;
    QPushButton* RzButton4;
};
