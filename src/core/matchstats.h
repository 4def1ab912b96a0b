#pragma once

#include <QString>
#include <QStringList>
#include <array>

// How many numbers of the winning combination occur in the entry (plain substring search of each
// "%2.2d" item); 0 when the winning combination is empty.
int CountMatches(const QString& entry, const QString& winning);
// The "Win" line: "empty" for an empty list; otherwise the levels from orUp on, highest first,
// " %d×%d " each, trimmed ("none" when nothing is left), then " " and " (%.3f)" with the average.
QString MatchStatsLine(const QStringList& list, const QString& winning, int orUp);

// How many entries of a list have each match count: entry k counts those with k matches. Guess is
// at most 49; a hand-edited winning text with more numbers is counted at the top level.
class TMatchTally
{
public:
    void add(int matches) { ++m_counts[level(matches)]; }
    void remove(int matches) { --m_counts[level(matches)]; }
    void clear() { m_counts.fill(0); }
    qint64 entries() const;
    // The "Win" line of the tallied list, as MatchStatsLine gives it.
    QString statsLine(int orUp) const;

private:
    static std::size_t level(int matches);
    std::array<qint64, 50> m_counts{};
};

// The error measure of a ranks text: "N/A" when it is empty, else (sum - min) / span as "%.4f".
QString ErrorStatusText(const QString& ranks, int guess, int pool);
