#include "combinationlistmodel.h"

int TCombinationListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant TCombinationListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_entries.at(index.row());
    case Qt::AccessibleTextRole: {
        QString text = QString("%1: %2").arg(index.row() + 1).arg(m_entries.at(index.row()));
        if (const int matches = matchCount(index.row()); matches > 0)
            text += QString(", %1 matched").arg(matches);
        return text;
    }
    case MatchCountRole:
        return matchCount(index.row());
    default:
        return {};
    }
}

void TCombinationListModel::setEntries(const QStringList& entries)
{
    beginResetModel();
    m_entries = entries;
    retally();
    endResetModel();
}

void TCombinationListModel::appendEntries(const QStringList& entries)
{
    if (entries.isEmpty())
        return;
    const int first = int(m_entries.size());
    beginInsertRows({}, first, first + int(entries.size()) - 1);
    m_entries += entries;
    for (const QString& entry : entries)
        m_tally.add(CountMatches(entry, m_winning));
    endInsertRows();
}

void TCombinationListModel::removeEntry(int index)
{
    if (index < 0 || index >= m_entries.size())
        return;
    beginRemoveRows({}, index, index);
    m_tally.remove(matchCount(index));
    m_entries.removeAt(index);
    endRemoveRows();
}

void TCombinationListModel::clearEntries()
{
    setEntries({});
}

void TCombinationListModel::setScoring(const QString& winning, int orUp)
{
    m_winning = winning;
    m_orUp = orUp;
    retally();
    if (!m_entries.isEmpty())
        emit dataChanged(index(0), index(int(m_entries.size()) - 1),
                         {Qt::AccessibleTextRole, MatchCountRole});
}

int TCombinationListModel::matchCount(int row) const
{
    if (row < 0 || row >= m_entries.size())
        return 0;
    return CountMatches(m_entries.at(row), m_winning);
}

void TCombinationListModel::retally()
{
    m_tally.clear();
    for (const QString& entry : m_entries)
        m_tally.add(CountMatches(entry, m_winning));
}
