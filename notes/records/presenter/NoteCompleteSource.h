#pragma once

#include "core/reminders/dates/DateTextCache.h"
#include "core/reminders/dates/RecordTimeRange.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

#include "platform/store/StoreChanges.h"

class Predicate;
class RecordPager;

// The completed list's view of the `NoteComplete` mirror, read through the
// mirror's data source: for every row its key, `sort`, `tId`, `classId` and
// parsed completion time, read in one query when first asked for a time range
// and then kept in step with the mirror's changes. Time filters run over the whole mirror in memory, newest
// (highest `sort`) first, so a filter change or the next page reads nothing from the store; without a time
// range the pages come from the store's indexes.
class NoteCompleteSource : public QObject
{
    Q_OBJECT
public:
    struct Entry
    {
        qint64 pk = 0;
        qint64 sort = 0;
        QString tId;
        QString classId;
        std::optional<qint64> completedAt; // nothing for an unreadable time
    };

    explicit NoteCompleteSource(RecordPager &mirror, QObject *parent = nullptr);

    // Keys of the rows of the category (every one for an empty id) whose
    // completion time lies in the range, newest first. A row with an unreadable
    // time passes only the range that keeps everything.
    QList<qint64> query(const QString &classId, const RecordTimeRange &range);
    // Up to `limit` rows of the category (every one for an empty id) below
    // `belowSort` (from the newest when none), newest first, read from the
    // store by its indexes without the whole index: the list's pages while no
    // time range is chosen.
    QList<Entry> newest(const QString &classId, std::optional<qint64> belowSort, int limit);
    // Every row of the category (every one for an empty id) whose `sort` is at
    // least `lowestSort`, newest first, from the store by its indexes.
    QList<Entry> downTo(const QString &classId, qint64 lowestSort);
    // The row with this key as the index holds it.
    std::optional<Entry> entry(qint64 pk);
    // Rows in the index (reads it when it was not read yet).
    int size();
    // True when the mirror holds no row (one indexed lookup).
    bool isEmpty() const;
    // Reads the mirror again at the next query (after a sign-out, say).
    void reset();
    // Rows that left the mirror before a change set names them (a deletion whose save is pending).
    void removeKeys(const QSet<qint64> &keys);

signals:
    // Rows left the mirror (a deletion here, or one a pull brought).
    void itemsRemoved(const QSet<qint64> &keys);

private:
    void ensureLoaded();
    void mirrorChanged(const StoreChanges::Entity &rows, bool replaced);
    void readRow(qint64 pk);
    QList<Entry> read(const Predicate &where, int limit);
    void sortIfNeeded();

    RecordPager &m_mirror;
    bool m_loaded = false;
    bool m_sorted = true;
    QHash<qint64, qsizetype> m_rowOf; // key → position in m_entries
    std::vector<Entry> m_entries;
    DateTextCache m_times; // by tId
};
