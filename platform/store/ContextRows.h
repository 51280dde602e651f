#pragma once

#include "platform/store/StoreChanges.h"

#include <QList>
#include <QSet>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class Context;
class EntityDescription;
class ManagedObject;
class Model;
class QObject;
class SqliteConnection;
struct EntityState;
struct ObjectRow;
struct Relation;
struct StoreShared;

enum class ContextKind
{
    Main,
    Private,
    Background
};

// The rows of one context and what its parts share: the connection, the row objects
// (one per row, registered by key), the per-entity state with the rows that have
// pending changes, and the objects of rows that are gone until the event ends. The
// context owns it and hands it to its queries, saves and merges; row objects reach it
// through their ObjectRow.
class ContextRows
{
public:
    // `owner` is the context: its thread frees the rows that are gone, and it is what
    // ManagedObject::context() answers.
    ContextRows(StoreShared &shared, Context *context, QObject *owner, ContextKind kind);
    ~ContextRows();
    ContextRows(const ContextRows &) = delete;
    ContextRows &operator=(const ContextRows &) = delete;

    StoreShared &storeShared() const { return m_shared; }
    const Model &model() const;
    ContextKind kind() const { return m_kind; }
    Context *context() const { return m_context; }
    QObject *owner() const { return m_owner; }
    SqliteConnection *db() const { return m_db.get(); } // nullptr when it could not open

    int entityCount() const { return int(m_states.size()); }
    EntityState &state(int entity) { return *m_states.at(size_t(entity)); }
    const Relation &relation(int entity, int relIndex) const;

    ManagedObject *registered(int entity, qint64 pk) const;
    ManagedObject *materialise(const EntityDescription &e, qint64 pk, QList<QVariant> values,
                               qint64 revision);
    ManagedObject *create(const EntityDescription &entity);
    // The object of the row, read from the file when it has none yet; nullptr when the
    // file does not hold the row.
    ManagedObject *objectForKey(int entity, qint64 pk);
    int objectCount() const { return int(m_owned.size()); }
    bool hasChanges() const;

    // Relationships and values of a row object (ManagedObject's accessors call these).
    ManagedObject *toOne(const ManagedObject *o, int relIndex);
    void setToOne(ManagedObject *o, int relIndex, ManagedObject *target);
    QList<ManagedObject *> toMany(const ManagedObject *o, int relIndex);
    // Converts the value to the slot's type first; a value that does not convert is
    // left out.
    void setSlot(ManagedObject *o, int slot, const QVariant &value);
    // A value already in the slot's type.
    void assign(ManagedObject *o, int slot, QVariant converted);

    void objectWillChange(ManagedObject *o, int slot, const QVariant &oldValue);
    // A query has built a value index over the entity's pending rows, which every
    // change of such a row must follow.
    bool hasValueIndex(int entity) const;
    // A changed row whose slots all hold their stored values again.
    void objectSettled(ManagedObject *o);
    void cascadeDelete(ManagedObject *o, QSet<ManagedObject *> &seen);
    void markGone(ManagedObject *o);
    // A row object that no finder returns any more is freed once the current event
    // has ended.
    void retire(ManagedObject *o);
    void releaseGone();
    // Reads the row's stored values into the slots without pending changes; false
    // when the file no longer holds the row.
    bool refresh(ManagedObject *o);
    void rollback();

    // A background block reads one snapshot of the file in one read transaction, so
    // its many small lookups take no lock each; a save ends it first.
    void beginReading();
    void endReading();

    // Asked by a save between its chunks of rows (see Context::setSaveCancel).
    void setSaveCancel(std::function<bool()> cancelled) { m_saveCancel = std::move(cancelled); }
    bool saveCancelled() const { return m_saveCancel && m_saveCancel(); }

    void markReplaced() { m_replaced = true; }
    bool replaced() const { return m_replaced; }
    bool takeReplaced() { return std::exchange(m_replaced, false); }

    // What the context announces: set by the context, called by saves and merges.
    std::function<void(const StoreChanges &)> announceSaved;
    std::function<void()> announceMerged;

private:
    StoreShared &m_shared;
    Context *m_context;
    QObject *m_owner;
    ContextKind m_kind;
    bool m_reading = false;
    bool m_replaced = false;
    std::unique_ptr<SqliteConnection> m_db;
    std::vector<std::unique_ptr<ManagedObject>> m_owned;
    QSet<ManagedObject *> m_gone; // retired, freed by releaseGone()
    bool m_releaseQueued = false;
    std::function<bool()> m_saveCancel;
    std::vector<std::unique_ptr<EntityState>> m_states;
};
