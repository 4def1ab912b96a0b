#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <QVariant>

class QChart;
class QChartView;
class QTableView;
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
    const QStringList& headers() const { return m_headers; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    bool isMarked(int row, int column) const;

private:
    QStringList m_headers;
    QList<QStringList> m_rows;
    QList<QList<bool>> m_marked;
};

// A chart view that renders its chart with antialiasing and has the given object and accessible names.
QChartView* MakeChartView(QChart* chart, const QString& objectName, QWidget* parent);
// A table view of the model, selectable by rows, copyable with Ctrl+C.
QTableView* MakeFigureTable(TFigureTableModel* model, const QString& objectName, QWidget* parent);
// The chart on the left, its table on the right, in a splitter.
QWidget* ChartBesideTable(QChartView* chart, QTableView* table, QWidget* parent);
