#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <QVariant>

class QAbstractAxis;
class QChart;
class QChartView;
class QTableView;
class QValueAxis;
class QWidget;

// A read-only table of texts: the figures of a chart beside it, for reading out and copying.
class TFigureTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TFigureTableModel(QStringList headers, QObject* parent = nullptr);
    // Replaces every row; cells beyond a row's end are empty.
    void setRows(QList<QStringList> rows);
    // A cell to mark (a matched number, a new lowest error): bold on the program's yellow.
    void setMarked(QList<QList<bool>> marked);
    void setHeaders(QStringList headers);
    // Columns of words (names, verdicts) read from the left; figures stand at the right.
    void setTextColumns(QList<int> columns) { m_textColumns = std::move(columns); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    bool isMarked(int row, int column) const;

private:
    QString cellText(int row, int column) const;

    QStringList m_headers;
    QList<QStringList> m_rows;
    QList<QList<bool>> m_marked;
    QList<int> m_textColumns;
};

// A chart view that renders its chart with antialiasing; it and its drawing surface are named after
// the chart's title (or the object name while the chart has none).
QChartView* MakeChartView(QChart* chart, const QString& objectName, QWidget* parent);
// Shows the chart in the view in place of its old one, which is deleted; the names follow the title.
void ReplaceChart(QChartView* view, QChart* chart);
// A value axis with its title and range.
QValueAxis* ValueAxis(const QString& title, double low, double high);
// An axis of whole numbers (rounds, epochs): a tick on every one, or on round multiples in a long range.
QValueAxis* WholeNumberAxis(const QString& title, int low, int high);
// Puts x below and y left of the chart, attaches every series of the chart to both, and the legend below.
void AttachAxes(QChart* chart, QAbstractAxis* x, QAbstractAxis* y);
// A table view of the model with the accessible name that says what it holds, selectable by rows,
// copyable with Ctrl+C.
QTableView* MakeFigureTable(TFigureTableModel* model, const QString& objectName,
                            const QString& accessibleName, QWidget* parent);
// The chart on the left, its table on the right, in a splitter: the table as wide as its columns
// while the chart keeps its minimum width.
QWidget* ChartBesideTable(QChartView* chart, QTableView* table, QWidget* parent);
