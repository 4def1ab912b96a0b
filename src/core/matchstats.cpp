#include "matchstats.h"

#include "conversions.h"
#include "numberformat.h"

int CountMatches(const QString& entry, const QString& winning)
{
    if (winning.isEmpty())
        return 0;
    int matches = 0;
    for (const QString& number : SplitCommaText(winning)) {
        // An empty item (a stray comma) is no number; QString would find it everywhere.
        if (!number.isEmpty() && entry.contains(number))
            ++matches;
    }
    return matches;
}

QString MatchStatsLine(const QStringList& list, const QString& winning, int orUp)
{
    TMatchTally tally;
    for (const QString& entry : list)
        tally.add(CountMatches(entry, winning));
    return tally.statsLine(orUp);
}

std::size_t TMatchTally::level(int matches)
{
    return std::size_t(qBound(0, matches, 49));
}

qint64 TMatchTally::entries() const
{
    qint64 total = 0;
    for (const qint64 count : m_counts)
        total += count;
    return total;
}

QString TMatchTally::statsLine(int orUp) const
{
    const qint64 listSize = entries();
    if (listSize == 0)
        return QStringLiteral("empty");

    QString levels;
    qint64 matchedNumbers = 0;
    for (int k = int(m_counts.size()) - 1; k >= 0; --k) {
        const qint64 count = m_counts[std::size_t(k)];
        if (count <= 0)
            continue;
        matchedNumbers += k * count;
        if (k >= orUp)
            levels += u' ' + QString::number(count) + QChar(0x00D7) + QString::number(k) + u' ';
    }
    levels = levels.trimmed();
    if (levels.isEmpty())
        levels = QStringLiteral("none");

    const long double average = static_cast<long double>(matchedNumbers) / listSize;
    return levels + QStringLiteral("  (") + FormatFixed(average, 3) + u')';
}

QString ErrorStatusText(const QString& ranks, int guess, int pool)
{
    if (ranks.isEmpty())
        return QStringLiteral("N/A");

    // A ranks item that is not a number can only come from a hand-edited file; it adds nothing.
    qint64 sum = 0;
    for (const QString& item : SplitCommaText(ranks))
        sum += TryStrToInt(item).value_or(0);

    const qint64 minimum = qint64(guess) * (guess + 1) / 2;
    const qint64 span = qint64(guess) * (pool - guess);
    const float error = float(static_cast<long double>(sum - minimum) / span);
    return FormatFixed(error, 4);
}
