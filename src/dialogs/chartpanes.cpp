#include "chartpanes.h"

#include "widgets/uistyle.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QFont>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QValueAxis>
#include <algorithm>

TFigureTableModel::TFigureTableModel(QStringList headers, QObject* parent)
    : QAbstractTableModel(parent), m_headers(std::move(headers))
{
}

void TFigureTableModel::setRows(QList<QStringList> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_marked.clear();
    endResetModel();
}

void TFigureTableModel::setMarked(QList<QList<bool>> marked)
{
    m_marked = std::move(marked);
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void TFigureTableModel::setHeaders(QStringList headers)
{
    beginResetModel();
    m_headers = std::move(headers);
    endResetModel();
}

int TFigureTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TFigureTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

bool TFigureTableModel::isMarked(int row, int column) const
{
    return row >= 0 && row < m_marked.size() && column >= 0 && column < m_marked[row].size() &&
           m_marked[row][column];
}

QString TFigureTableModel::cellText(int row, int column) const
{
    return m_rows[row].value(column);
}

QVariant TFigureTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), index.column());
    case Qt::AccessibleTextRole: {
        // A screen reader must not meet an empty cell without a name: it says which column is empty.
        const QString text = cellText(index.row(), index.column());
        if (!text.isEmpty())
            return text;
        const QString header = m_headers.value(index.column());
        return header.isEmpty() ? QStringLiteral("empty") : header + QStringLiteral(": empty");
    }
    case Qt::TextAlignmentRole:
        return int((m_textColumns.contains(index.column()) ? Qt::AlignLeft : Qt::AlignRight) |
                   Qt::AlignVCenter);
    case Qt::BackgroundRole:
        return isMarked(index.row(), index.column()) ? QVariant(TamraStyle::Yellow) : QVariant();
    case Qt::FontRole:
        if (isMarked(index.row(), index.column())) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::AccessibleDescriptionRole:
        return isMarked(index.row(), index.column()) ? QStringLiteral("marked") : QVariant();
    default:
        return {};
    }
}

QVariant TFigureTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section < m_headers.size() ? m_headers[section] : QString();
    return section + 1;
}

namespace {

void NameAfterTitle(QChartView* view)
{
    const QString title = view->chart()->title();
    view->setAccessibleName(title.isEmpty() ? view->objectName() : title);
    // The drawing surface takes the focus too; a screen reader must not meet it unnamed.
    view->viewport()->setAccessibleName(view->accessibleName());
}

} // namespace

QChartView* MakeChartView(QChart* chart, const QString& objectName, QWidget* parent)
{
    auto* view = new QChartView(chart, parent);
    view->setObjectName(objectName);
    NameAfterTitle(view);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(320, 260);
    return view;
}

void ReplaceChart(QChartView* view, QChart* chart)
{
    QChart* old = view->chart();
    view->setChart(chart);
    NameAfterTitle(view);
    delete old;
}

QValueAxis* ValueAxis(const QString& title, double low, double high)
{
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setRange(low, high);
    return axis;
}

QValueAxis* WholeNumberAxis(const QString& title, int low, int high)
{
    QValueAxis* axis = ValueAxis(title, low, high);
    axis->setTickType(QValueAxis::TicksDynamic);
    // At most about eight ticks, on round multiples: 1, 2, 5, 10, 20, 50, ...
    constexpr double Steps[] = {1, 2, 5};
    double magnitude = 1;
    int step = 0;
    while ((high - low) / (Steps[step] * magnitude) > 8) {
        if (++step == 3) {
            step = 0;
            magnitude *= 10;
        }
    }
    axis->setTickAnchor(0);
    axis->setTickInterval(Steps[step] * magnitude);
    axis->setLabelFormat(QStringLiteral("%d"));
    return axis;
}

void AttachAxes(QChart* chart, QAbstractAxis* x, QAbstractAxis* y)
{
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(x);
        series->attachAxis(y);
    }
    chart->legend()->setAlignment(Qt::AlignBottom);
}

QTableView* MakeFigureTable(TFigureTableModel* model, const QString& objectName,
                            const QString& accessibleName, QWidget* parent)
{
    auto* table = new QTableView(parent);
    table->setObjectName(objectName);
    table->setAccessibleName(accessibleName);
    table->setModel(model);
    model->setParent(table);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 4);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setAlternatingRowColors(true);
    // The arrow keys move between cells; Tab goes on to the window's next control.
    table->setTabKeyNavigation(false);
    // The selected rows as tab-separated text, for a spreadsheet.
    auto* copy = new QAction(QObject::tr("Copy"), table);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    table->addAction(copy);
    table->setContextMenuPolicy(Qt::ActionsContextMenu);
    QObject::connect(copy, &QAction::triggered, table, [table, model] {
        QStringList lines;
        const QModelIndexList rows = table->selectionModel()->selectedRows();
        QList<int> order;
        for (const QModelIndex& row : rows)
            order.append(row.row());
        std::sort(order.begin(), order.end());
        for (const int row : order) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells.append(model->index(row, column).data().toString());
            lines.append(cells.join('\t'));
        }
        QApplication::clipboard()->setText(lines.join('\n'));
    });
    return table;
}

namespace {

// What the table needs to show every column whole, with its vertical scroll bar.
int NeededWidth(const QTableView* table)
{
    // QTableView hides the public measure of QAbstractItemView.
    const QAbstractItemView* view = table;
    const QHeaderView* header = table->horizontalHeader();
    const int columns = table->model()->columnCount();
    int width = 2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < columns; ++column) {
        int needed = std::max(header->sectionSizeHint(column), view->sizeHintForColumn(column));
        // A stretched last column never gets narrower than the default width.
        if (column == columns - 1 && header->stretchLastSection())
            needed = std::max(needed, header->defaultSectionSize());
        width += needed;
    }
    return width;
}

// The table as wide as its columns while the chart keeps its minimum width, the chart in the rest: when first
// shown and whenever the table is filled anew, as a finished backtest fills it.
class TChartBesideTable : public QSplitter
{
public:
    TChartBesideTable(QChartView* chart, QTableView* table, QWidget* parent)
        : QSplitter(Qt::Horizontal, parent), m_table(table)
    {
        addWidget(chart);
        addWidget(table);
        setChildrenCollapsible(false);
        setStretchFactor(0, 1);
        setStretchFactor(1, 0);
        connect(table->model(), &QAbstractItemModel::modelReset, this, [this] {
            if (isVisible())
                fit();
        });
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QSplitter::showEvent(event);
        if (!m_fitted)
            fit();
        m_fitted = true;
    }

private:
    void fit()
    {
        const QList<int> now = sizes();
        const int total = now.value(0) + now.value(1);
        const int wanted = std::min(NeededWidth(m_table), total - widget(0)->minimumWidth());
        if (total > 0 && wanted > 0)
            setSizes({total - wanted, wanted});
    }

    QTableView* m_table;
    bool m_fitted = false;
};

} // namespace

QWidget* ChartBesideTable(QChartView* chart, QTableView* table, QWidget* parent)
{
    return new TChartBesideTable(chart, table, parent);
}
