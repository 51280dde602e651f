#include "service/sync/RecordPager.h"

#include "core/model/NoteComplete.h"
#include "core/model/NoteLog.h"
#include "core/model/RecordDeleteType.h"
#include "platform/base/Scheduler.h"
#include "platform/base/Session.h"
#include "platform/store/Context.h"
#include "platform/store/Store.h"
#include "platform/store/StoreChanges.h"
#include "service/api/ApiNetWorking.h"
#include "service/api/ReplyValue.h"

#include <QDebug>
#include <QHash>
#include <QJsonObject>

#include <algorithm>

namespace {

const QString Sort = QStringLiteral("sort");
const QString TId = QStringLiteral("tId");
const QString IsOldest = QStringLiteral("isOldest");

const EntityDescription &entityOf(RecordPager::Kind kind)
{
    return kind == RecordPager::Kind::History ? NoteLog::entity() : NoteComplete::entity();
}

// The row at one end of the mirror: the lowest `sort` or the highest.
ManagedObject *endRow(Context &ctx, RecordPager::Kind kind, bool lowest)
{
    const QList<ManagedObject *> rows =
        ctx.fetch(entityOf(kind), FetchRequest{Predicate(), {{Sort, lowest}}, 1});
    return rows.isEmpty() ? nullptr : rows.first();
}

// What the import of one page leaves for the main thread.
struct PageImport
{
    int records = 0;
    QString boundary; // the tId at the end of the mirror the chain walks to
};

// One record into its row; the keys first, then the values the import decides.
void importRecord(ManagedObject *row, const QJsonObject &record, qint64 tId, RecordPager::Kind kind)
{
    // The end mark is the mirror's own, whatever a record carries.
    const bool oldest = row->value(IsOldest).toBool();
    row->importValuesForKeys(record);
    row->setValue(IsOldest, oldest);
    // A "sort" in the record would otherwise reorder the mirror: the order is the tId's.
    row->setValue(Sort, tId);
    row->setValue(TId, QString::number(tId));
    if (kind != RecordPager::Kind::History)
        return;
    auto *log = static_cast<NoteLog *>(row);
    const QJsonValue difference = record.value(QStringLiteral("difference"));
    if (!difference.isNull()) {
        const QJsonValue items = difference.toObject().value(QStringLiteral("diffItems"));
        log->setDiffItems(items.isArray() ? QVariant(items.toArray().toVariantList()) : QVariant());
    }
    log->setClassifyName(record.value(QStringLiteral("className")).toString());
}

PageImport importPage(Context &ctx, const QJsonArray &records, RecordPager::Kind kind, bool towardsOlder)
{
    const EntityDescription &entity = entityOf(kind);
    QHash<qint64, QJsonObject> byId;
    QVariantList ids;
    for (const QJsonValue &v : records) {
        const QJsonObject record = v.toObject();
        const auto tId = ReplyValue::toInt64(record.value(TId));
        if (!tId)
            continue; // a record without an id cannot be kept
        if (!byId.contains(*tId))
            ids.append(QString::number(*tId));
        byId.insert(*tId, record);
    }
    PageImport out;
    QHash<QString, ManagedObject *> existing;
    if (!ids.isEmpty()) {
        const QList<ManagedObject *> rows = ctx.fetch(entity, FetchRequest{Predicate::in(TId, ids), {}, -1});
        for (ManagedObject *row : rows)
            existing.insert(row->value(TId).toString(), row);
    }
    for (auto it = byId.cbegin(); it != byId.cend(); ++it) {
        const QString id = QString::number(it.key());
        ManagedObject *row = existing.value(id);
        if (!row)
            row = ctx.createObject(entity);
        importRecord(row, it.value(), it.key(), kind);
        ++out.records;
    }
    if (ManagedObject *end = endRow(ctx, kind, towardsOlder))
        out.boundary = end->value(TId).toString();
    return out;
}

// The lowest row gets the mark that nothing older is on the service.
void markOldest(Context &ctx, RecordPager::Kind kind)
{
    ManagedObject *lowest = endRow(ctx, kind, true);
    if (lowest && !lowest->value(IsOldest).toBool())
        lowest->setValue(IsOldest, true);
}

} // namespace

struct RecordPager::Chain
{
    quint64 serial = 0;
    quint64 generation = 0;
    bool towardsOlder = true; // sortType 1; else 0, newer records
    int pageSize = RecordPager::DefaultPageSize;
    QString index; // the tId the last page was asked from; empty for the newest
};

RecordPager::RecordPager(Kind kind, ApiNetWorking &api, Context &store, Session &session,
                         Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_kind(kind), m_api(api), m_store(store), m_session(session), m_scheduler(scheduler)
{
    // A chain of an ended sign-in ends with it; its late pages find no chain.
    connect(&m_session, &Session::signingOut, this, [this] {
        m_deleting.clear();
        m_unsaved.clear();
        m_retryDelay = SaveRetryMSecs;
        if (m_chain)
            end(Result::Dropped);
    });
    connect(&m_store, &Context::changesSaved, this, &RecordPager::storeChanged);
}

RecordPager::~RecordPager() = default;

RecordPager::Kind RecordPager::kind() const
{
    return m_kind;
}

bool RecordPager::isRunning() const
{
    return m_chain != nullptr;
}

bool RecordPager::reachesOldest() const
{
    const ManagedObject *lowest = endRow(m_store, m_kind, true);
    return lowest && lowest->value(IsOldest).toBool();
}

void RecordPager::refresh(int pageSize)
{
    // A deletion whose save failed is written at this chance too.
    if (!m_unsaved.isEmpty())
        savePendingDeletions();
    if (m_chain)
        return;
    static quint64 serials = 0;
    m_chain = std::make_unique<Chain>();
    m_chain->pageSize = pageSize > 0 ? pageSize : DefaultPageSize;
    m_chain->serial = ++serials;
    m_chain->generation = m_session.generation();
    // The newer records first; the older ones below the mirror after them, unless it reaches the end.
    if (const ManagedObject *newest = endRow(m_store, m_kind, false)) {
        m_chain->towardsOlder = false;
        m_chain->index = newest->value(TId).toString();
    }
    requestPage();
}

void RecordPager::requestPage()
{
    QJsonObject params{{"pageSize", QString::number(m_chain->pageSize)},
                       {"sortType", m_chain->towardsOlder ? QStringLiteral("1") : QStringLiteral("0")}};
    if (!m_chain->index.isEmpty())
        params.insert(QStringLiteral("indexId"), m_chain->index);
    const quint64 serial = m_chain->serial;
    auto live = [this, serial] { return m_chain && m_chain->serial == serial; };
    auto success = [this, live](const BaseSuccessModel &reply) {
        if (!live())
            return;
        if (m_session.generation() != m_chain->generation)
            return end(Result::Dropped);
        if (!reply.isSuccess())
            return end(Result::Refused);
        const QJsonArray records = reply.dataObject().value(QStringLiteral("datas")).toArray();
        if (!records.isEmpty())
            return pageArrived(records);
        if (m_chain->towardsOlder)
            return olderEnded();
        goOlderOrEnd();
    };
    auto failed = [this, live](const BaseErrorModel &) {
        if (live())
            end(Result::Failed);
    };
    if (m_kind == Kind::History)
        m_api.loadLogNoteListWithParams(params, this, success, failed);
    else
        m_api.loadCompleteNoteListWithParams(params, this, success, failed);
}

void RecordPager::pageArrived(const QJsonArray &records)
{
    const Kind kind = m_kind;
    const bool older = m_chain->towardsOlder;
    const quint64 serial = m_chain->serial;
    auto result = std::make_shared<PageImport>();
    auto done = [self = QPointer<RecordPager>(this), serial, result](const SaveResult &saved) {
        if (!self || !self->m_chain || self->m_chain->serial != serial)
            return;
        if (!saved)
            return self->end(Result::Failed);
        if (self->m_session.generation() != self->m_chain->generation)
            return self->end(Result::Dropped);
        if (result->records > 0)
            emit self->pageImported(result->records);
        if (result->boundary.isEmpty())
            return self->end(Result::Done);
        // A page that leaves the end of the mirror where it was ends that side.
        if (result->boundary == self->m_chain->index)
            return self->m_chain->towardsOlder ? self->olderEnded() : self->goOlderOrEnd();
        self->m_chain->index = result->boundary;
        self->requestPage();
    };
    Store *store = m_store.store();
    if (!store) {
        *result = importPage(m_store, records, kind, older);
        done(m_store.saveAndWait());
        return;
    }
    store->saveInBackground(
        [records, kind, older, result](Context &ctx) { *result = importPage(ctx, records, kind, older); },
        done);
}

void RecordPager::goOlderOrEnd()
{
    const ManagedObject *lowest = endRow(m_store, m_kind, true);
    if (!lowest || lowest->value(IsOldest).toBool())
        return end(Result::Done);
    // A fill stopped before the service's oldest record goes on below the lowest row.
    m_chain->towardsOlder = true;
    m_chain->index = lowest->value(TId).toString();
    requestPage();
}

void RecordPager::olderEnded()
{
    const Kind kind = m_kind;
    const quint64 serial = m_chain->serial;
    auto done = [self = QPointer<RecordPager>(this), serial](const SaveResult &saved) {
        if (!self || !self->m_chain || self->m_chain->serial != serial)
            return;
        if (self->m_session.generation() != self->m_chain->generation)
            return self->end(Result::Dropped);
        // Without the mark the next refresh asks once more: the mirror is whole either way.
        self->end(saved ? Result::Done : Result::Failed);
    };
    Store *store = m_store.store();
    if (!store) {
        markOldest(m_store, kind);
        done(m_store.saveAndWait());
        return;
    }
    store->saveInBackground([kind](Context &ctx) { markOldest(ctx, kind); }, done);
}

void RecordPager::end(Result result)
{
    m_chain.reset();
    emit finished(result);
}

bool RecordPager::isDeleting(const QString &tId) const
{
    return m_deleting.contains(tId);
}

bool RecordPager::hasPendingDeletions() const
{
    return !m_unsaved.isEmpty();
}

bool RecordPager::deleteRecord(const QString &tId, QObject *owner, DeletionDone done)
{
    if (tId.isEmpty() || m_deleting.contains(tId))
        return false;
    m_deleting.insert(tId);
    const quint64 generation = m_session.generation();
    auto answer = [owner = QPointer<QObject>(owner), hasOwner = owner != nullptr, done](Deletion d) {
        if (done && (!hasOwner || owner))
            done(d);
    };
    const QJsonObject params{
        {"delType", m_kind == Kind::History ? RecordDeleteType::History : RecordDeleteType::Completion},
        {"indexId", tId}};
    m_api.deleteNoteLogWithParams(
        params, this,
        [this, tId, generation, answer](const BaseSuccessModel &reply) {
            m_deleting.remove(tId);
            if (m_session.generation() != generation)
                return answer(Deletion::Dropped);
            if (!reply.isSuccess())
                return answer(Deletion::Refused);
            deleteHere(tId);
            answer(savePendingDeletions() ? Deletion::Deleted : Deletion::SavePending);
        },
        [this, tId, answer](const BaseErrorModel &) {
            m_deleting.remove(tId);
            answer(Deletion::Failed);
        });
    return true;
}

void RecordPager::deleteHere(const QString &tId)
{
    // By its id: the row may have gone or been read again meanwhile.
    const QList<ManagedObject *> rows =
        m_store.fetch(entityOf(m_kind), FetchRequest{Predicate::equals(TId, tId), {}, -1});
    if (rows.isEmpty())
        return;
    QSet<qint64> keys;
    bool oldest = false;
    for (ManagedObject *row : rows) {
        oldest = oldest || row->value(IsOldest).toBool();
        keys.insert(row->objectId().pk);
        m_store.deleteObject(row);
    }
    // The mark of the end moves up with it: the mirror still reaches the service's oldest record.
    if (oldest)
        markOldest(m_store, m_kind);
    m_unsaved[tId].unite(keys);
    emit recordsRemoved(keys);
}

bool RecordPager::savePendingDeletions()
{
    if (m_unsaved.isEmpty())
        return true;
    // Another part's rollback may have brought a row back meanwhile: it goes again.
    for (auto it = m_unsaved.begin(); it != m_unsaved.end(); ++it) {
        const QList<ManagedObject *> back =
            m_store.fetch(entityOf(m_kind), FetchRequest{Predicate::equals(TId, it.key()), {}, -1});
        for (ManagedObject *row : back) {
            it->insert(row->objectId().pk);
            m_store.deleteObject(row);
        }
    }
    // The context's other pending changes go with it, as with every save of it; none is dropped.
    const SaveResult saved = m_store.saveAndWait();
    if (saved) {
        m_unsaved.clear();
        m_retryDelay = SaveRetryMSecs;
        return true;
    }
    qWarning().noquote() << "deleted records not saved, kept pending:" << saved.error;
    scheduleRetry();
    return false;
}

void RecordPager::scheduleRetry()
{
    if (m_retryScheduled)
        return;
    m_retryScheduled = true;
    const qint64 delay = m_retryDelay;
    m_retryDelay = std::min(2 * m_retryDelay, SaveRetryCapMSecs);
    m_scheduler.schedule(delay, this, [this] {
        m_retryScheduled = false;
        savePendingDeletions();
    });
}

const EntityDescription &RecordPager::entity() const
{
    return entityOf(m_kind);
}

bool RecordPager::isEmpty() const
{
    return endRow(m_store, m_kind, true) == nullptr;
}

FetchedValues RecordPager::values(const Predicate &where, const QStringList &names) const
{
    return m_store.fetchValues(entityOf(m_kind), where, names);
}

QList<ManagedObject *> RecordPager::rows(const FetchRequest &request) const
{
    return m_store.fetch(entityOf(m_kind), request);
}

ManagedObject *RecordPager::row(qint64 key) const
{
    return m_store.existingObject(ObjectId{entityOf(m_kind).index, key});
}

void RecordPager::storeChanged(const StoreChanges &changes)
{
    const StoreChanges::Entity rows = changes.entity(entityOf(m_kind).name);
    if (!rows.isEmpty() || changes.replaced)
        emit recordsChanged(rows, changes.replaced);
    if (m_unsaved.isEmpty())
        return;
    // Another save of the context wrote the pending deletions with its own changes.
    const QSet<qint64> gone(rows.deleted.cbegin(), rows.deleted.cend());
    for (auto it = m_unsaved.begin(); it != m_unsaved.end();) {
        it->subtract(gone);
        it = it->isEmpty() ? m_unsaved.erase(it) : std::next(it);
    }
    if (m_unsaved.isEmpty())
        m_retryDelay = SaveRetryMSecs;
}
