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
#include <QSplitter>
#include <QTableView>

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

QVariant TFigureTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const QStringList& row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return index.column() < row.size() ? row[index.column()] : QString();
    case Qt::TextAlignmentRole:
        return int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        return isMarked(index.row(), index.column()) ? QVariant(TamraStyle::Yellow) : QVariant();
    case Qt::FontRole:
        if (isMarked(index.row(), index.column())) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::AccessibleTextRole: {
        // A screen reader names a cell by its text; an empty one would be nameless.
        if (index.column() < row.size() && !row[index.column()].isEmpty())
            return {};
        const QString header = index.column() < m_headers.size() ? m_headers[index.column()] : QString();
        return header + QStringLiteral(": none");
    }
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

QChartView* MakeChartView(QChart* chart, const QString& objectName, QWidget* parent)
{
    auto* view = new QChartView(chart, parent);
    view->setObjectName(objectName);
    view->setAccessibleName(chart->title().isEmpty() ? objectName : chart->title());
    // The drawing surface takes the focus too; a screen reader must not meet it unnamed.
    view->viewport()->setAccessibleName(view->accessibleName());
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(360, 260);
    return view;
}

QTableView* MakeFigureTable(TFigureTableModel* model, const QString& objectName, QWidget* parent)
{
    auto* table = new QTableView(parent);
    table->setObjectName(objectName);
    // Named by its columns, which say what it holds.
    const QString columns = model->headers().join(QStringLiteral(", "));
    table->setAccessibleName(columns.isEmpty() ? objectName : columns);
    table->setModel(model);
    model->setParent(table);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 4);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setAlternatingRowColors(true);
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

QWidget* ChartBesideTable(QChartView* chart, QTableView* table, QWidget* parent)
{
    auto* splitter = new QSplitter(Qt::Horizontal, parent);
    splitter->addWidget(chart);
    splitter->addWidget(table);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    splitter->setSizes({3000, 2000});
    splitter->setChildrenCollapsible(false);
    return splitter;
}
