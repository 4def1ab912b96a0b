#include "printlayout.h"

#include "core/matchstats.h"
#include "core/numberformat.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>

TPrintLayout ComputePrintLayout(int entries, const TPrintMetrics& metrics)
{
    TPrintLayout layout;
    const qreal rowHeight = std::max<qreal>(metrics.rowHeight, 1);
    const qreal entryWidth = std::max<qreal>(metrics.entryWidth, 1);
    const qreal usableHeight = metrics.page.height() - metrics.headingHeight - metrics.footerHeight;
    // A page that holds less than one row or column still takes one, cut at its edge.
    layout.rowsPerColumn = std::max(1, int(std::floor(usableHeight / rowHeight)));
    layout.columns = std::max(
        1, int(std::floor((metrics.page.width() + metrics.columnGap) / (entryWidth + metrics.columnGap))));
    const int perPage = layout.rowsPerColumn * layout.columns;
    layout.pages = std::max(1, (entries + perPage - 1) / perPage);
    layout.placements.reserve(entries);
    for (int entry = 0; entry < entries; ++entry) {
        const int onPage = entry % perPage;
        const int column = onPage / layout.rowsPerColumn;
        const int row = onPage % layout.rowsPerColumn;
        layout.placements.append(TPrintPlacement{
            entry, entry / perPage,
            QPointF(column * (entryWidth + metrics.columnGap), metrics.headingHeight + row * rowHeight)});
    }
    return layout;
}

TPrintRow PrintRow(int index, const QString& entry, const QString& winning, int orUp)
{
    TPrintRow row;
    row.number = FormatTwoDigits(index + 1);
    QSet<QString> drawn;
    for (const QString& number : winning.split(u',', Qt::SkipEmptyParts))
        drawn.insert(number.trimmed());
    for (const QString& number : entry.split(u',', Qt::SkipEmptyParts))
        row.numbers.append(TPrintNumber{number, drawn.contains(number)});
    if (!winning.isEmpty()) {
        const int matches = CountMatches(entry, winning);
        row.count = QString::number(matches);
        row.wins = matches >= orUp;
    }
    return row;
}

TPrintRowSetting SetPrintRow(const TPrintRow& row, qreal numberWidth,
                             const std::function<qreal(const QString&, bool)>& advance)
{
    TPrintRowSetting setting;
    QList<TPrintPiece>& pieces = setting.pieces;
    pieces.append(TPrintPiece{row.number, false, true, 0});
    qreal x = numberWidth;
    const QString comma = QStringLiteral(",");
    for (qsizetype i = 0; i < row.numbers.size(); ++i) {
        const TPrintNumber& number = row.numbers[i];
        pieces.append(TPrintPiece{number.text, number.matched, false, x});
        x += advance(number.text, number.matched);
        if (i + 1 < row.numbers.size()) {
            pieces.append(TPrintPiece{comma, false, false, x});
            x += advance(comma, false);
        }
    }
    if (!row.count.isEmpty()) {
        x += advance(QStringLiteral("  "), false);
        pieces.append(TPrintPiece{row.count, row.wins, !row.wins, x});
        x += advance(row.count, row.wins);
    }
    setting.width = x;
    return setting;
}

QString PrintFooter(int page, int pages)
{
    return QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages);
}
