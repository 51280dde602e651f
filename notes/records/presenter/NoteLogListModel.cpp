#include "notes/records/presenter/NoteLogListModel.h"

#include "core/model/NoteLog.h"
#include "core/reminders/dates/RecordTimeRange.h"
#include "notes/records/presenter/KeyedRowChanges.h"
#include "service/sync/RecordPager.h"

#include <QSet>

#include <algorithm>

NoteLogListModel::NoteLogListModel(RecordPager &mirror, QObject *parent)
    : QAbstractListModel(parent), m_mirror(mirror)
{
    connect(&m_mirror, &RecordPager::recordsChanged, this,
            [this](const StoreChanges::Entity &logs, bool) { mirrorChanged(logs); });
    // A deletion whose save is pending names its rows before any change set does.
    connect(&m_mirror, &RecordPager::recordsRemoved, this, &NoteLogListModel::removeKeys);
}

void NoteLogListModel::reload(const Filter &filter, const QDateTime &now)
{
    beginResetModel();
    m_filter = filter;
    m_cells.clear();
    m_matches = matching(filter, now);
    m_shown = int(std::min<qsizetype>(PageSize, m_matches.size()));
    endResetModel();
}

void NoteLogListModel::refresh(const QDateTime &now)
{
    const QList<qint64> fresh = matching(m_filter, now);
    QHash<qint64, qsizetype> at;
    at.reserve(fresh.size());
    for (qsizetype i = 0; i < fresh.size(); ++i)
        at.insert(fresh.at(i), i);
    // Every row shown stays shown, with the new ones above and between them.
    qsizetype shown = std::min<qsizetype>(PageSize, fresh.size());
    for (qsizetype i = 0; i < m_shown; ++i)
        shown = std::max(shown, at.value(m_matches.at(i), -1) + 1);
    const QList<qint64> before = m_matches.mid(0, m_shown);
    const bool kept = applyKeyedRowChanges(
        before, fresh.mid(0, shown),
        [this](int first, int count) {
            beginRemoveRows(QModelIndex(), first, first + count - 1);
            m_matches.remove(first, count);
            m_shown -= count;
            endRemoveRows();
        },
        [this](int first, const QList<qint64> &keys) {
            beginInsertRows(QModelIndex(), first, first + int(keys.size()) - 1);
            for (qsizetype i = 0; i < keys.size(); ++i)
                m_matches.insert(first + i, keys.at(i));
            m_shown += int(keys.size());
            endInsertRows();
        });
    if (!kept) {
        beginResetModel();
        m_cells.clear();
        m_matches = fresh;
        m_shown = int(shown);
        endResetModel();
        return;
    }
    // The rows shown are the first of the fresh matches now; the rest wait for "more".
    m_matches = fresh;
    m_shown = int(shown);
}

bool NoteLogListModel::hasMore() const
{
    return m_shown < m_matches.size();
}

QList<qint64> NoteLogListModel::matching(const Filter &filter, const QDateTime &now)
{
    QList<qint64> out;
    Predicate where;
    if (!filter.classId.isEmpty())
        where = Predicate::equals(QStringLiteral("classId"), filter.classId);
    if (filter.actionType != 0) {
        const Predicate kind = Predicate::equals(QStringLiteral("actionType"), filter.actionType);
        where = filter.classId.isEmpty() ? kind : where && kind;
    }
    const RecordTimeRange range = RecordTimeRange::forType(filter.dateRange, now);
    const FetchedValues rows = m_mirror.values(where, {QStringLiteral("sort"), QStringLiteral("createTime")});
    struct Match
    {
        qint64 sort;
        qint64 key;
    };
    std::vector<Match> found;
    found.reserve(size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const qint64 key = rows.keys.at(i);
        if (!range.isAll()) {
            // A time that does not read passes no time filter.
            const std::optional<qint64> at = m_times.value(QString::number(key), rows.at(i, 1).toString());
            if (!at || !range.contains(*at))
                continue;
        }
        found.push_back({rows.at(i, 0).toLongLong(), key});
    }
    std::sort(found.begin(), found.end(), [](const Match &a, const Match &b) {
        return a.sort != b.sort ? a.sort > b.sort : a.key > b.key;
    });
    out.reserve(qsizetype(found.size()));
    for (const Match &m : found)
        out.append(m.key);
    return out;
}

bool NoteLogListModel::showNextPage()
{
    if (m_shown >= m_matches.size())
        return false;
    const int more = int(std::min<qsizetype>(PageSize, m_matches.size() - m_shown));
    beginInsertRows(QModelIndex(), m_shown, m_shown + more - 1);
    m_shown += more;
    endInsertRows();
    return true;
}

void NoteLogListModel::clear()
{
    beginResetModel();
    m_matches.clear();
    m_cells.clear();
    m_times.clear();
    m_shown = 0;
    endResetModel();
}

int NoteLogListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_shown;
}

qint64 NoteLogListModel::keyAt(int row) const
{
    return row >= 0 && row < m_shown ? m_matches.at(row) : 0;
}

int NoteLogListModel::rowOfKey(qint64 key) const
{
    const qsizetype at = m_matches.indexOf(key);
    return at >= 0 && at < m_shown ? int(at) : -1;
}

NoteLogCell NoteLogListModel::cellAt(int row) const
{
    const qint64 key = keyAt(row);
    if (!key)
        return {};
    auto it = m_cells.find(key);
    if (it == m_cells.end()) {
        NoteLogCell cell;
        if (const auto *log = m_mirror.row<NoteLog>(key))
            cell = NoteLogCell::fromLog(*log);
        cell.key = key;
        it = m_cells.insert(key, cell);
    }
    return *it;
}

QVariant NoteLogListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown)
        return {};
    switch (role) {
    case KeyRole:
        return keyAt(index.row());
    case TIdRole:
        return cellAt(index.row()).tId;
    case CellRole:
        return QVariant::fromValue(cellAt(index.row()));
    case Qt::DisplayRole:
        return cellAt(index.row()).text.text();
    default:
        return {};
    }
}

void NoteLogListModel::removeKeys(const QSet<qint64> &keys)
{
    bool dropped = false;
    // One pass over the matches whatever the number of deletions (a wipe deletes them all),
    // removing each run of gone rows at once, from the end so the rows before keep their places.
    for (qint64 key : keys) {
        m_times.remove(QString::number(key));
        m_cells.remove(key);
    }
    for (qsizetype end = m_matches.size(); end > 0;) {
        if (!keys.contains(m_matches.at(end - 1))) {
            --end;
            continue;
        }
        qsizetype begin = end - 1;
        while (begin > 0 && keys.contains(m_matches.at(begin - 1)))
            --begin;
        // The part past the shown rows goes silently, the shown part as removed rows.
        if (end > m_shown)
            m_matches.remove(qMax(begin, qsizetype(m_shown)), end - qMax(begin, qsizetype(m_shown)));
        if (begin < m_shown) {
            const qsizetype last = qMin(end, qsizetype(m_shown)) - 1;
            beginRemoveRows(QModelIndex(), int(begin), int(last));
            m_matches.remove(begin, last - begin + 1);
            m_shown -= int(last - begin + 1);
            endRemoveRows();
            dropped = true;
        }
        end = begin;
    }
    if (dropped)
        emit rowsDropped();
}

void NoteLogListModel::mirrorChanged(const StoreChanges::Entity &logs)
{
    for (const StoreChanges::Updated &u : logs.updated) {
        m_cells.remove(u.pk);
        const int row = rowOfKey(u.pk);
        if (row >= 0)
            emit dataChanged(index(row), index(row));
    }
    if (!logs.deleted.isEmpty())
        removeKeys(QSet<qint64>(logs.deleted.cbegin(), logs.deleted.cend()));
}
