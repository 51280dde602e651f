#include "platform/store/ContextWriter.h"

#include "platform/store/ChangeSetBuilder.h"
#include "platform/store/ContextMerger.h"
#include "platform/store/ContextRows.h"
#include "platform/store/EntityState.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/SqliteConnection.h"
#include "platform/store/StoreShared.h"

#include <QDebug>
#include <QHash>

#include <algorithm>
#include <sqlite3.h>
#include <system_error>
#include <utility>

namespace {
constexpr qsizetype ChunkRows = 512;
} // namespace

ContextWriter::ContextWriter(ContextRows &rows)
    : m_rows(rows), m_db(rows.db()), m_guarded(rows.kind() == ContextKind::Background)
{
}

ContextWriter::~ContextWriter()
{
    clearBindings();
    // Whatever way the save ends, the encoder is done before the values go away.
    stopEncoder();
}

SaveResult ContextWriter::save()
{
    if (!m_rows.hasChanges()) {
        if (m_rows.takeReplaced()) {
            ChangeSet replaced;
            replaced.replaced = true;
            ContextMerger(m_rows).deliver(replaced);
        }
        return {};
    }
    if (!m_db)
        return SaveResult::failure(QStringLiteral("the store is not open"));

    if (const QString error = planWrites(); !error.isEmpty())
        return SaveResult::failure(error);
    planChunks();
    startEncoding();

    if (!m_chunks.empty())
        waitFor(0);
    if (m_rows.saveCancelled())
        return cancelled(false);
    if (!m_db->exec(QStringLiteral("BEGIN IMMEDIATE")))
        return SaveResult::failure("cannot start a transaction: " + m_db->lastError());
    // Drawn under the write lock: revisions grow in the order saves are committed.
    const qint64 revision = m_rows.storeShared().drawRevision();
    if (const QString error = writeRows(revision); !error.isEmpty())
        return m_cancelled ? cancelled(true) : fail(error);
    if (m_encoder.joinable())
        m_encoder.join();
    if (!m_db->exec(QStringLiteral("COMMIT")))
        return fail(QStringLiteral("cannot commit"));

    ChangeSetBuilder changes(revision);
    const SaveResult result = settle(revision, changes);
    changes.setReplaced(m_rows.takeReplaced());
    ContextMerger(m_rows).deliver(changes.take());
    return result;
}

QString ContextWriter::planWrites()
{
    const QString revision = SqliteConnection::quoted(StoreShared::revisionColumn());
    {
        qsizetype rows = 0;
        for (int ei = 0; ei < m_rows.entityCount(); ++ei)
            rows += m_rows.state(ei).dirty.size();
        m_writes.reserve(rows);
    }
    for (int ei = 0; ei < m_rows.entityCount(); ++ei) {
        EntityState &st = m_rows.state(ei);
        if (st.dirty.isEmpty())
            continue;
        const EntityDescription &e = m_rows.model().entityAt(ei);
        const int slotTotal = e.slotCount();
        const QString table = SqliteConnection::quoted(e.name);
        sqlite3_stmt *insert = nullptr, *remove = nullptr;
        QHash<QBitArray, sqlite3_stmt *> updates;
        QList<ManagedObject *> rows(st.dirty.begin(), st.dirty.end());
        // In key order: every table and index B-tree then grows at its end.
        std::sort(rows.begin(), rows.end(), [](const ManagedObject *a, const ManagedObject *b) {
            return a->storeRow().pk < b->storeRow().pk;
        });
        for (ManagedObject *o : rows) {
            if (o->storeRow().deleted) {
                if (!remove && !(remove = m_db->prepare("DELETE FROM " + table + " WHERE pk = ?" +
                                                        (m_guarded ? " AND " + revision + " = ?" : ""))))
                    return "cannot delete from " + e.name + ": " + m_db->lastError();
                m_writes.append({o, remove, 0, m_guarded ? 2 : 1, Op::Delete, 0, false});
            } else if (o->storeRow().inserted) {
                if (!insert && !(insert = m_db->prepare(st.insertSql)))
                    return "cannot insert into " + e.name + ": " + m_db->lastError();
                m_writes.append({o, insert, 0, slotTotal + 2, Op::Insert, slotTotal + 2, false});
            } else {
                // Only the changed columns: another context may have saved the others
                // since this one read the row.
                const int changed = int(o->storeRow().dirty.count(true));
                if (changed == 0)
                    continue;
                sqlite3_stmt *stmt = updates.value(o->storeRow().dirty, nullptr);
                if (!stmt) {
                    QString sets;
                    for (int s = 0; s < slotTotal; ++s) {
                        if (o->storeRow().dirty.testBit(s))
                            sets += SqliteConnection::quoted(e.slotColumn(s)) + " = ?, ";
                    }
                    stmt = m_db->prepare("UPDATE " + table + " SET " + sets + revision + " = ? WHERE pk = ?" +
                                         (m_guarded ? " AND " + revision + " = ?" : ""));
                    if (!stmt)
                        return "cannot update " + e.name + ": " + m_db->lastError();
                    updates.insert(o->storeRow().dirty, stmt);
                }
                m_writes.append(
                    {o, stmt, 0, changed + 2 + (m_guarded ? 1 : 0), Op::Update, changed + 1, false});
            }
        }
    }
    return {};
}

void ContextWriter::planChunks()
{
    m_writeAt = m_writes.data();
    m_chunks.reserve(size_t(m_writes.size() / ChunkRows + 1));
    for (qsizetype b = 0; b < m_writes.size(); b += ChunkRows)
        m_chunks.push_back({b, qMin(b + ChunkRows, m_writes.size()), {}});
    // The parameters of all chunks in one block.
    std::vector<qsizetype> chunkAt(m_chunks.size() + 1, 0);
    for (size_t c = 0; c < m_chunks.size(); ++c) {
        qsizetype values = 0;
        for (qsizetype i = m_chunks.at(c).begin; i < m_chunks.at(c).end; ++i)
            values += m_writes.at(i).count;
        chunkAt[c + 1] = chunkAt[c] + values;
    }
    m_paramBlock.resize(size_t(chunkAt.back()));
    for (size_t c = 0; c < m_chunks.size(); ++c)
        m_chunks[c].params.use(m_paramBlock.data() + chunkAt[c], chunkAt[c + 1] - chunkAt[c]);
}

bool ContextWriter::wantsEncoder() const
{
    if (m_writes.size() < 4 * ChunkRows)
        return false;
    for (qsizetype i = 0, last = -1; i < m_writes.size(); ++i) {
        const EntityDescription &e = *m_writes.at(i).object->storeRow().entity;
        if (e.index == last)
            continue;
        last = e.index;
        for (const AttributeDef &a : e.attributes) {
            if (a.type == AttributeType::Object)
                return false;
        }
    }
    return true;
}

void ContextWriter::startEncoding()
{
    if (wantsEncoder()) {
        try {
            // The objects are not touched by anything else until the save ends; each
            // thread touches only the rows of its own chunks (the list is not changed
            // any more).
            m_encoder = std::thread([this] {
                for (Chunk &chunk : m_chunks) {
                    if (m_stop)
                        return;
                    encode(chunk);
                    std::lock_guard lock(m_encodedLock);
                    ++m_encoded;
                    m_encodedChanged.notify_one();
                }
            });
            return;
        } catch (const std::system_error &) {
            // No thread to be had: encode here.
        }
    }
    for (Chunk &chunk : m_chunks)
        encode(chunk);
    m_encoded = m_chunks.size();
}

void ContextWriter::encode(Chunk &chunk)
{
    Write *const writes = m_writeAt;
    SaveParams &params = chunk.params;
    for (qsizetype i = chunk.begin; i < chunk.end; ++i) {
        Write &w = writes[i];
        const ManagedObject *o = w.object;
        const EntityDescription &e = *o->storeRow().entity;
        w.first = params.size();
        switch (w.op) {
        case Op::Delete:
            params.addInteger(o->storeRow().pk);
            if (m_guarded)
                params.addInteger(o->storeRow().revision);
            break;
        case Op::Insert:
            params.addInteger(o->storeRow().pk);
            for (int s = 0; s < w.count - 2; ++s)
                params.add(o->storeRow().values.at(s), e, s);
            params.addInteger(0);
            break;
        case Op::Update:
            for (int s = 0; s < o->storeRow().dirty.size(); ++s) {
                if (o->storeRow().dirty.testBit(s))
                    params.add(o->storeRow().values.at(s), e, s);
            }
            params.addInteger(0);
            params.addInteger(o->storeRow().pk);
            if (m_guarded)
                params.addInteger(o->storeRow().revision);
            break;
        }
    }
}

void ContextWriter::waitFor(size_t chunk)
{
    std::unique_lock lock(m_encodedLock);
    m_encodedChanged.wait(lock, [&] { return m_encoded > chunk; });
}

QString ContextWriter::writeRows(qint64 revision)
{
    Write *const writes = m_writeAt;
    for (size_t c = 0; c < m_chunks.size(); ++c) {
        // Between chunks: a cancel lands within one chunk's writing.
        if (c > 0 && m_rows.saveCancelled()) {
            m_cancelled = true;
            return QStringLiteral("cancelled");
        }
        waitFor(c);
        const Chunk &chunk = m_chunks.at(c);
        for (qsizetype i = chunk.begin; i < chunk.end; ++i) {
            Write &w = writes[i];
            sqlite3_stmt *stmt = w.stmt;
            for (int p = 0; p < w.count; ++p) {
                const bool bound = p + 1 == w.revisionAt
                                       ? sqlite3_bind_int64(stmt, p + 1, revision) == SQLITE_OK
                                       : chunk.params.bind(stmt, p + 1, w.first + p);
                if (!bound) {
                    sqlite3_reset(stmt);
                    return "cannot bind a value of " + w.object->storeRow().entity->name;
                }
            }
            const int rc = sqlite3_step(stmt);
            sqlite3_reset(stmt);
            if (rc != SQLITE_DONE)
                return "cannot write " + w.object->storeRow().entity->name;
            if (w.op == Op::Insert || sqlite3_changes(m_db->handle()) > 0)
                continue;
            if (m_guarded) {
                w.skipped = true;
            } else if (w.op == Op::Update && !writeWhole(m_rows, w.object, revision)) {
                // Another context deleted the row after this one read it: the edit is
                // kept by writing the row whole again.
                return "cannot write " + w.object->storeRow().entity->name + " again";
            }
        }
    }
    return {};
}

SaveResult ContextWriter::fail(const QString &what)
{
    const QString message = what + ": " + m_db->lastError();
    m_db->exec(QStringLiteral("ROLLBACK"));
    qWarning().noquote() << "store: save failed," << message;
    return SaveResult::failure(message);
}

SaveResult ContextWriter::settle(qint64 revision, ChangeSetBuilder &changes)
{
    {
        qsizetype counts[3] = {0, 0, 0};
        for (const Write &w : std::as_const(m_writes))
            ++counts[int(w.op)];
        changes.reserve(counts[int(Op::Insert)], counts[int(Op::Update)], counts[int(Op::Delete)]);
    }
    SaveResult result;
    QSet<ManagedObject *> skipped;
    for (const Write &w : std::as_const(m_writes)) {
        ManagedObject *o = w.object;
        if (w.skipped) {
            result.skipped.append(o->objectId());
            skipped.insert(o);
            continue;
        }
        const int ei = o->storeRow().entity->index;
        switch (w.op) {
        case Op::Insert:
            changes.addInserted(ei, o->storeRow().pk, o->storeRow().values, m_rows.state(ei).allChanged);
            break;
        case Op::Update:
            changes.addUpdated(ei, o->storeRow().pk, o->storeRow().values, o->storeRow().dirty);
            break;
        case Op::Delete:
            changes.addDeleted(ei, o->storeRow().pk);
            break;
        }
        o->storeRow().revision = revision;
    }
    for (int ei = 0; ei < m_rows.entityCount(); ++ei) {
        EntityState &st = m_rows.state(ei);
        const QList<ManagedObject *> rows(st.dirty.begin(), st.dirty.end());
        for (ManagedObject *o : rows) {
            if (o->storeRow().deleted && !skipped.contains(o)) {
                st.registered.remove(o->storeRow().pk);
                o->storeRow().registered = false;
                m_rows.retire(o);
            }
            o->storeRow().deleted = o->storeRow().deleted && o->storeRow().registered == false;
            o->storeRow().inserted = false;
            o->storeRow().dirty = st.unchanged;
            o->storeRow().stored.clear();
        }
        st.dirty.clear();
        st.dirtyIndex.clear();
    }
    // A skipped row now holds what the file holds.
    for (ManagedObject *o : std::as_const(skipped)) {
        if (!m_rows.refresh(o))
            m_rows.markGone(o);
    }
    if (!skipped.isEmpty())
        qInfo().noquote() << "store: a background save left" << skipped.size()
                          << "rows alone that were saved meanwhile";
    return result;
}

SaveResult ContextWriter::cancelled(bool inTransaction)
{
    if (inTransaction)
        m_db->exec(QStringLiteral("ROLLBACK"));
    qInfo().noquote() << "store: a save was cancelled, nothing of it written";
    return SaveResult::failure(QStringLiteral("the save was cancelled"));
}

void ContextWriter::stopEncoder()
{
    m_stop = true;
    if (m_encoder.joinable())
        m_encoder.join();
}

void ContextWriter::clearBindings()
{
    sqlite3_stmt *last = nullptr;
    for (const Write &w : std::as_const(m_writes)) {
        if (w.stmt != last)
            sqlite3_clear_bindings(w.stmt);
        last = w.stmt;
    }
}

bool ContextWriter::writeWhole(ContextRows &rows, ManagedObject *o, qint64 revision)
{
    const EntityDescription &e = *o->storeRow().entity;
    sqlite3_stmt *stmt = rows.db()->prepare(rows.state(e.index).insertSql);
    if (!stmt)
        return false;
    SaveParams params;
    params.reserve(e.slotCount() + 2);
    params.addInteger(o->storeRow().pk);
    for (int s = 0; s < e.slotCount(); ++s)
        params.add(o->storeRow().values.at(s), e, s);
    params.addInteger(revision);
    bool ok = true;
    for (qsizetype i = 0; ok && i < params.size(); ++i)
        ok = params.bind(stmt, int(i + 1), i);
    ok = ok && sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
}
