#pragma once

#include "matchstats.h"

#include <QAbstractListModel>
#include <QStringList>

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
    // The "Win" line of the entries against the winning combination.
    QString matchStatsLine() const { return m_tally.statsLine(m_orUp); }

private:
    void retally();

    QStringList m_entries;
    // Kept beside the entries, so that adding one costs the same at any length of the list.
    TMatchTally m_tally;
    QString m_winning;
    int m_orUp = 3;
};
