#pragma once

#include "platform/store/FetchRequest.h"
#include "platform/store/FetchedValues.h"
#include "platform/store/StoreChanges.h"

#include <QHash>
#include <QJsonArray>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class ApiNetWorking;
class Context;
class EntityDescription;
class ManagedObject;
class Scheduler;
class Session;
struct StoreChanges;

// The one data source of a local mirror of the service's records: the edit
// history (`NoteLog`, "note/log/timeAxis") or the completions (`NoteComplete`,
// "note/log/completed"). Every list that shows the mirror (and the search)
// fills it, reads its rows and follows their changes, and deletes from it
// here; one per mirror, shared.
//
// Fill: the mirror is one unbroken run of the service's records, from its
// newest down to its lowest `sort`. A refresh first fetches the records newer
// than the highest, then, unless the lowest row carries the mark that the
// service had nothing older (`isOldest`, stored with the row), goes on below
// the lowest, 200 a page (or as many as the refresh asks for), until a page
// is empty, is refused, or leaves that end unchanged. So a fill stopped by a
// refused page, a failed one or a quit resumes where it stopped at the next
// refresh. Each page is looked up with one query, imported and saved off the
// main thread (`sort` := the `tId` as a 64-bit integer). A refresh while a
// chain runs joins that chain. Pages that arrive after the sign-in ended are
// dropped.
//
// Delete: on the service first; once it agreed the rows leave the mirror at
// once (recordsRemoved) and are saved. A save that fails touches nothing else:
// the deletion stays pending in the store's context and is saved again at the
// next chance (the next save of the context, the next refresh or deletion
// here, or a retry a while later).
class RecordPager : public QObject
{
    Q_OBJECT
public:
    enum class Kind
    {
        History,    // NoteLog
        Completion, // NoteComplete
    };
    enum class Result
    {
        Done,    // the mirror holds everything the service had
        Refused, // a page came back with another code (the client showed its message)
        Failed,  // no answer, or a page could not be saved
        Dropped, // the sign-in ended meanwhile
    };
    Q_ENUM(Result)
    enum class Deletion
    {
        Deleted,     // on the service and here, saved
        SavePending, // on the service; here its save failed and is tried again
        Refused,     // the service answered another code: nothing changed
        Failed,      // no answer: nothing changed
        Dropped,     // the sign-in ended meanwhile
    };
    Q_ENUM(Deletion)
    using DeletionDone = std::function<void(Deletion)>;

    static constexpr int DefaultPageSize = 200;
    // The first retry of a failed save; each further one waits twice as long, up to the cap.
    static constexpr qint64 SaveRetryMSecs = 30 * 1000;
    static constexpr qint64 SaveRetryCapMSecs = 15 * 60 * 1000;

    RecordPager(Kind kind, ApiNetWorking &api, Context &store, Session &session, Scheduler &scheduler,
                QObject *parent = nullptr);
    ~RecordPager() override;

    Kind kind() const;
    bool isRunning() const;
    // True when the mirror reaches down to the service's oldest record: nothing
    // further down is left to fetch.
    bool reachesOldest() const;

    // Starts a chain asking `pageSize` records a page, or joins the one that runs
    // (whose pages keep their size).
    void refresh(int pageSize = DefaultPageSize);

    // Deletes the record on the service ("note/logDel" with this mirror's delType)
    // and then here. A second call for a record whose deletion is out sends
    // nothing (and returns false). `done` runs unless `owner` is gone first.
    bool deleteRecord(const QString &tId, QObject *owner, DeletionDone done = {});
    bool isDeleting(const QString &tId) const;
    // Deletions the service agreed to whose save is still to be written.
    bool hasPendingDeletions() const;

    // Reading: the mirror's rows as the main context holds them, pending
    // changes included; a row whose deletion is pending is gone.
    const EntityDescription &entity() const;
    // True when the mirror holds no row (one indexed lookup).
    bool isEmpty() const;
    // A few values of every row that matches, in key order, in one query.
    FetchedValues values(const Predicate &where, const QStringList &names) const;
    // The rows that match, sorted and limited as asked.
    QList<ManagedObject *> rows(const FetchRequest &request) const;
    template <class T> QList<T *> rows(const FetchRequest &request) const
    {
        QList<T *> out;
        for (ManagedObject *row : rows(request))
            out.append(static_cast<T *>(row));
        return out;
    }
    // The row with this key; null when it is gone.
    ManagedObject *row(qint64 key) const;
    template <class T> T *row(qint64 key) const { return static_cast<T *>(row(key)); }

signals:
    // A page was saved into the mirror (`records` of them, at least one).
    void pageImported(int records);
    // The chain ended; every refresh that joined it is answered by this one signal.
    void finished(RecordPager::Result result);
    // Rows left the mirror through a deletion here, also while their save is
    // pending (when no change set names them yet).
    void recordsRemoved(const QSet<qint64> &keys);
    // A save of the store changed rows of the mirror; with `replaced` the
    // account's data was replaced and rows may have gone without being named.
    void recordsChanged(const StoreChanges::Entity &rows, bool replaced);

private:
    struct Chain;
    void requestPage();
    void pageArrived(const QJsonArray &records);
    void olderEnded();
    void goOlderOrEnd();
    void end(Result result);
    void deleteHere(const QString &tId);
    bool savePendingDeletions();
    void scheduleRetry();
    void storeChanged(const StoreChanges &changes);

    std::unique_ptr<Chain> m_chain;
    Kind m_kind;
    ApiNetWorking &m_api;
    Context &m_store;
    Session &m_session;
    Scheduler &m_scheduler;
    QSet<QString> m_deleting;               // tIds whose deletion is out
    QHash<QString, QSet<qint64>> m_unsaved; // tId → keys whose deletion is not written yet
    bool m_retryScheduled = false;
    qint64 m_retryDelay = SaveRetryMSecs;
};
