#include "platform/store/ContextRows.h"

#include "platform/store/AttributeValue.h"
#include "platform/store/ContextQuery.h"
#include "platform/store/EntityState.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/RowReader.h"
#include "platform/store/SqliteConnection.h"
#include "platform/store/StoreShared.h"

#include <QDebug>
#include <QObject>
#include <QThread>

#include <sqlite3.h>
#include <utility>

ContextRows::ContextRows(StoreShared &shared, Context *context, QObject *owner, ContextKind kind)
    : m_shared(shared), m_context(context), m_owner(owner), m_kind(kind)
{
    QString error;
    m_db = SqliteConnection::open(shared.path, false, &error);
    if (!m_db)
        qWarning().noquote() << "store: a context cannot open" << shared.path << ":" << error;
    const Model &model = shared.model;
    for (int i = 0; i < model.entityCount(); ++i)
        m_states.push_back(std::make_unique<EntityState>(model, model.entityAt(i)));
}

ContextRows::~ContextRows() = default;

const Model &ContextRows::model() const
{
    return m_shared.model;
}

const Relation &ContextRows::relation(int entity, int relIndex) const
{
    return m_states.at(size_t(entity))->relations.at(relIndex);
}

ManagedObject *ContextRows::registered(int entity, qint64 pk) const
{
    return m_states.at(size_t(entity))->registered.value(pk, nullptr);
}

ManagedObject *ContextRows::materialise(const EntityDescription &e, qint64 pk, QList<QVariant> values,
                                        qint64 revision)
{
    const EntityDescription &desc = model().entityAt(e.index);
    ManagedObject *o = desc.factory();
    ObjectRow &r = o->storeRow();
    r.entity = &desc;
    r.rows = this;
    r.pk = pk;
    r.revision = revision;
    r.values = std::move(values);
    r.dirty = state(e.index).unchanged;
    r.registered = true;
    m_owned.emplace_back(o);
    state(e.index).registered.insert(pk, o);
    return o;
}

ManagedObject *ContextRows::create(const EntityDescription &entity)
{
    const EntityDescription &e = model().entityAt(entity.index);
    EntityState &st = state(e.index);
    ManagedObject *o = materialise(e, m_shared.nextPrimaryKey(), st.emptyValues, 0);
    o->storeRow().inserted = true;
    st.dirty.insert(o);
    st.dirtyIndex.add(o);
    return o;
}

void ContextRows::objectWillChange(ManagedObject *o, int slot, const QVariant &oldValue)
{
    const ObjectRow &r = o->storeRow();
    EntityState &st = state(r.entity->index);
    if (const int target = st.slotTarget.at(slot); target >= 0) {
        const QVariant &key = r.values.at(slot);
        if (!key.isNull()) {
            if (ManagedObject *t = registered(target, key.toLongLong()))
                t->storeRow().referenced = true;
        }
    }
    // A new row is among the dirty ones from its creation.
    if (!r.inserted && !st.dirty.contains(o)) {
        st.dirty.insert(o);
        st.dirtyIndex.add(o);
        return;
    }
    st.dirtyIndex.moved(o, slot, oldValue);
}

bool ContextRows::hasValueIndex(int entity) const
{
    return !m_states.at(size_t(entity))->dirtyIndex.isEmpty();
}

void ContextRows::objectSettled(ManagedObject *o)
{
    ObjectRow &r = o->storeRow();
    EntityState &st = state(r.entity->index);
    if (!st.dirty.remove(o))
        return;
    st.dirtyIndex.remove(o);
    // The stored list holds the same values: keep one copy.
    if (!r.stored.isEmpty())
        r.values = std::exchange(r.stored, {});
}

ManagedObject *ContextRows::objectForKey(int entity, qint64 pk)
{
    if (ManagedObject *o = registered(entity, pk))
        return o;
    // Keys start at 1: no row has key 0 or less.
    if (!m_db || pk <= 0)
        return nullptr;
    const EntityDescription &e = model().entityAt(entity);
    sqlite3_stmt *stmt = m_db->prepare(state(e.index).selectByPk);
    if (!stmt)
        return nullptr;
    sqlite3_bind_int64(stmt, 1, pk);
    ManagedObject *o = nullptr;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        const int slotTotal = e.slotCount();
        o = materialise(e, pk, RowReader::readRow(stmt, e, slotTotal),
                        sqlite3_column_int64(stmt, slotTotal + 1));
    }
    sqlite3_reset(stmt);
    return o;
}

void ContextRows::cascadeDelete(ManagedObject *o, QSet<ManagedObject *> &seen)
{
    ObjectRow &row = o->storeRow();
    if (row.deleted || seen.contains(o))
        return;
    seen.insert(o);
    const EntityDescription &e = *row.entity;
    for (int r = 0; r < e.relationships.size(); ++r) {
        const RelationshipDef &rel = e.relationships.at(r);
        const Relation &resolved = relation(e.index, r);
        if (!resolved.target)
            continue;
        QList<ManagedObject *> related;
        if (rel.toMany)
            related = toMany(o, r);
        else if (ManagedObject *t = toOne(o, r))
            related.append(t);
        const int inverseSlot = resolved.inverseSlot;
        for (ManagedObject *t : related) {
            if (rel.deleteRule == DeleteRule::Cascade)
                cascadeDelete(t, seen);
            else if (inverseSlot >= 0)
                setSlot(t, inverseSlot, QVariant());
        }
    }
    EntityState &st = state(e.index);
    st.dirtyIndex.remove(o);
    row.deleted = true;
    if (row.inserted) {
        st.dirty.remove(o);
        st.registered.remove(row.pk);
        row.registered = false;
        retire(o);
    } else {
        st.dirty.insert(o);
    }
}

bool ContextRows::hasChanges() const
{
    for (const auto &st : m_states) {
        if (!st->dirty.isEmpty())
            return true;
    }
    return false;
}

void ContextRows::markGone(ManagedObject *o)
{
    ObjectRow &r = o->storeRow();
    EntityState &st = state(r.entity->index);
    st.registered.remove(r.pk);
    st.dirty.remove(o);
    st.dirtyIndex.clear();
    r.deleted = true;
    r.registered = false;
    retire(o);
    r.inserted = false;
}

void ContextRows::beginReading()
{
    if (!m_reading && m_db)
        m_reading = m_db->exec(QStringLiteral("BEGIN DEFERRED"));
}

void ContextRows::endReading()
{
    if (!m_reading)
        return;
    m_reading = false;
    if (!m_db->exec(QStringLiteral("COMMIT")))
        m_db->exec(QStringLiteral("ROLLBACK"));
}

bool ContextRows::refresh(ManagedObject *o)
{
    if (!m_db)
        return false;
    ObjectRow &r = o->storeRow();
    const EntityDescription &e = *r.entity;
    EntityState &st = state(e.index);
    sqlite3_stmt *stmt = m_db->prepare(st.selectByPk);
    if (!stmt)
        return false;
    sqlite3_bind_int64(stmt, 1, r.pk);
    const bool found = sqlite3_step(stmt) == SQLITE_ROW;
    if (found) {
        for (int s = 0; s < e.slotCount(); ++s) {
            QVariant v = RowReader::readSlot(stmt, s + 1, e, s);
            if (!r.stored.isEmpty())
                r.stored[s] = v;
            if (!r.dirty.testBit(s))
                r.values[s] = std::move(v);
            else if (ManagedObject::sameValue(r.values.at(s), v))
                r.dirty.clearBit(s);
        }
        r.revision = sqlite3_column_int64(stmt, e.slotCount() + 1);
        if (st.dirty.contains(o))
            st.dirtyIndex.clear();
    }
    sqlite3_reset(stmt);
    return found;
}

void ContextRows::rollback()
{
    for (int ei = 0; ei < int(m_states.size()); ++ei) {
        EntityState &st = *m_states.at(size_t(ei));
        const EntityDescription &e = model().entityAt(ei);
        const QList<ManagedObject *> rows(st.dirty.begin(), st.dirty.end());
        st.dirty.clear();
        st.dirtyIndex.clear();
        for (ManagedObject *o : rows) {
            ObjectRow &r = o->storeRow();
            if (r.inserted) {
                st.registered.remove(r.pk);
                r.deleted = true;
                r.registered = false;
                retire(o);
                r.inserted = false;
                continue;
            }
            r.deleted = false;
            r.dirty.fill(false);
            r.stored.clear();
            // Read the stored values back.
            st.registered.remove(r.pk);
            bool found = false;
            if (m_db) {
                if (sqlite3_stmt *stmt = m_db->prepare(st.selectByPk)) {
                    sqlite3_bind_int64(stmt, 1, r.pk);
                    if (sqlite3_step(stmt) == SQLITE_ROW) {
                        for (int s = 0; s < e.slotCount(); ++s)
                            r.values[s] = RowReader::readSlot(stmt, s + 1, e, s);
                        r.revision = sqlite3_column_int64(stmt, e.slotCount() + 1);
                        found = true;
                    }
                    sqlite3_reset(stmt);
                }
            }
            if (found) {
                st.registered.insert(r.pk, o);
            } else {
                r.deleted = true;
                r.registered = false;
                retire(o);
            }
        }
    }
}

void ContextRows::retire(ManagedObject *o)
{
    m_gone.insert(o);
    // Used from another thread than its own (a context handed to a worker): the
    // objects are freed with the context, never under the worker's feet.
    if (m_releaseQueued || QThread::currentThread() != m_owner->thread())
        return;
    m_releaseQueued = true;
    // Not now: whoever deleted the row, or heard of its deletion, may still hold the
    // pointer until the event ends.
    QMetaObject::invokeMethod(
        m_owner, [this] { releaseGone(); }, Qt::QueuedConnection);
}

void ContextRows::releaseGone()
{
    m_releaseQueued = false;
    if (m_gone.isEmpty())
        return;
    const QSet<ManagedObject *> gone = std::exchange(m_gone, {});
    std::erase_if(m_owned,
                  [&gone](const std::unique_ptr<ManagedObject> &o) { return gone.contains(o.get()); });
}

void ContextRows::setSlot(ManagedObject *o, int slot, const QVariant &value)
{
    const ObjectRow &r = o->storeRow();
    if (r.deleted)
        return;
    // Relationship slots hold the target's key or null.
    const auto converted = slot < r.entity->attributes.size()
                               ? AttributeValue::convert(value, RowReader::slotType(*r.entity, slot))
                               : std::optional<QVariant>(AttributeValue::relationshipKey(value));
    if (converted)
        assign(o, slot, std::move(*converted));
}

void ContextRows::assign(ManagedObject *o, int slot, QVariant converted)
{
    ObjectRow &r = o->storeRow();
    if (r.deleted || ManagedObject::sameValue(r.values.at(slot), converted))
        return;
    // A new row is written whole: its changed slots need no marks.
    if (!r.inserted) {
        // The stored values are kept from the first change on, so that a value set
        // back to what is stored is no change.
        if (r.stored.isEmpty())
            r.stored = r.values;
        r.dirty.setBit(slot, !ManagedObject::sameValue(r.stored.at(slot), converted));
    }
    // Swapped in: `converted` holds the old value from here on.
    r.values[slot].swap(converted);
    objectWillChange(o, slot, converted);
    // Every slot is back at its stored value (an import that set a value and then
    // set it back): the row has nothing to save and leaves the pending ones.
    if (!r.inserted && !r.dirty.count(true))
        objectSettled(o);
}

ManagedObject *ContextRows::toOne(const ManagedObject *o, int relIndex)
{
    const ObjectRow &r = o->storeRow();
    const Relation &rel = relation(r.entity->index, relIndex);
    if (!rel.target)
        return nullptr;
    if (rel.slot >= 0) {
        const QVariant &key = r.values.at(rel.slot);
        if (key.isNull())
            return nullptr;
        ManagedObject *t = objectForKey(rel.target->index, key.toLongLong());
        return t && !t->isDeleted() ? t : nullptr;
    }
    // The key lives on the other side.
    if (rel.inverseSlot < 0)
        return nullptr;
    const QList<ManagedObject *> holders =
        ContextQuery(*this).query(*rel.target, rel.inverseSlot, r.pk, true);
    return holders.isEmpty() ? nullptr : holders.first();
}

void ContextRows::setToOne(ManagedObject *o, int relIndex, ManagedObject *target)
{
    const ObjectRow &r = o->storeRow();
    if (r.deleted)
        return;
    if (target && (target->storeRow().rows != this || target->isDeleted())) {
        qWarning("store: a relationship can only point at a live row of the same context");
        return;
    }
    const Relation &rel = relation(r.entity->index, relIndex);
    if (!rel.target)
        return;
    if (rel.slot >= 0) {
        // A one-to-one: the target's previous owner lets go of it. A row made here
        // that no row has pointed at yet has none.
        if (target && rel.inverse >= 0 && !rel.inverseToMany && !target->storeRow().isUnreferencedNew()) {
            const qint64 targetPk = target->storeRow().pk;
            for (ManagedObject *other : ContextQuery(*this).query(*r.entity, rel.slot, targetPk, false)) {
                if (other != o)
                    setSlot(other, rel.slot, QVariant());
            }
        }
        setSlot(o, rel.slot, target ? QVariant(qlonglong(target->storeRow().pk)) : QVariant());
        return;
    }
    if (rel.inverseSlot < 0)
        return;
    if (!r.isUnreferencedNew()) {
        for (ManagedObject *holder : ContextQuery(*this).query(*rel.target, rel.inverseSlot, r.pk, false)) {
            if (holder != target)
                setSlot(holder, rel.inverseSlot, QVariant());
        }
    }
    if (target)
        setToOne(target, rel.inverse, o);
}

QList<ManagedObject *> ContextRows::toMany(const ManagedObject *o, int relIndex)
{
    const ObjectRow &r = o->storeRow();
    if (r.deleted)
        return {};
    const Relation &rel = relation(r.entity->index, relIndex);
    if (!rel.target || rel.inverseSlot < 0)
        return {};
    return ContextQuery(*this).query(*rel.target, rel.inverseSlot, r.pk, false);
}
