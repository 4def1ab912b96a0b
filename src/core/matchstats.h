#pragma once

#include <QString>
#include <QStringList>

// How many numbers of the winning combination occur in the entry (plain substring search of each
// "%2.2d" item); 0 when the winning combination is empty.
int CountMatches(const QString& entry, const QString& winning);
// The "Win" line: "empty" for an empty list; otherwise the levels from orUp on, highest first,
// " %d×%d " each, trimmed ("none" when nothing is left), then " " and " (%.3f)" with the average.
QString MatchStatsLine(const QStringList& list, const QString& winning, int orUp);

// The error measure of a ranks text: "N/A" when it is empty, else (sum - min) / span as "%.4f".
QString ErrorStatusText(const QString& ranks, int guess, int pool);
