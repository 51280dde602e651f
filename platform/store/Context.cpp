#include "platform/store/Context.h"

#include "platform/store/ContextQuery.h"
#include "platform/store/ContextWriter.h"
#include "platform/store/StoreShared.h"

#include <QDebug>
#include <QSet>

Context::Context(StoreShared &shared, Store *store, Kind kind)
    : m_store(store), m_rows(shared, this, this, kind)
{
    m_rows.announceSaved = [this](const StoreChanges &changes) { emit changesSaved(changes); };
    m_rows.announceMerged = [this] { emit changesMerged(); };
    // Background saves are merged into the main context's rows.
    if (kind == Kind::Main)
        shared.mainRows = &m_rows;
}

Context::~Context()
{
    if (m_rows.storeShared().mainRows == &m_rows)
        m_rows.storeShared().mainRows = nullptr;
}

ManagedObject *Context::createObject(const EntityDescription &entity)
{
    return m_rows.create(entity);
}

ManagedObject *Context::existingObject(const ObjectId &id)
{
    if (id.entity < 0 || id.entity >= m_rows.entityCount())
        return nullptr;
    ManagedObject *o = m_rows.objectForKey(id.entity, id.pk);
    return o && !o->isDeleted() ? o : nullptr;
}

ManagedObject *Context::findFirst(const EntityDescription &entity, const QString &attribute,
                                  const QVariant &value)
{
    const int slot = m_rows.model().entityAt(entity.index).slotOfName(attribute);
    if (slot < 0) {
        qWarning().noquote() << "store:" << entity.name << "has no attribute" << attribute;
        return nullptr;
    }
    const QList<ManagedObject *> r = ContextQuery(m_rows).query(entity, slot, value, true);
    return r.isEmpty() ? nullptr : r.first();
}

QList<ManagedObject *> Context::findAll(const EntityDescription &entity, const QString &attribute,
                                        const QVariant &value)
{
    const int slot = m_rows.model().entityAt(entity.index).slotOfName(attribute);
    if (slot < 0) {
        qWarning().noquote() << "store:" << entity.name << "has no attribute" << attribute;
        return {};
    }
    return ContextQuery(m_rows).query(entity, slot, value, false);
}

QList<ManagedObject *> Context::fetchAll(const EntityDescription &entity)
{
    return ContextQuery(m_rows).query(entity, -1, {}, false);
}

void Context::sortByKey(const EntityDescription &entity, QList<ManagedObject *> &rows, const QString &key,
                        bool ascending)
{
    ContextQuery::sortByKey(entity, rows, key, ascending);
}

QList<ManagedObject *> Context::fetch(const EntityDescription &entity, const FetchRequest &request)
{
    return ContextQuery(m_rows).fetch(entity, request);
}

int Context::count(const EntityDescription &entity, const Predicate &where)
{
    return ContextQuery(m_rows).count(entity, where);
}

QHash<ManagedObject *, ManagedObject *> Context::fetchToOne(const QList<ManagedObject *> &rows,
                                                            const QString &relationship)
{
    return ContextQuery(m_rows).fetchToOne(rows, relationship);
}

FetchedValues Context::fetchValues(const EntityDescription &entity, const Predicate &where,
                                   const QStringList &names)
{
    return ContextQuery(m_rows).fetchValues(entity, where, names);
}

void Context::deleteObject(ManagedObject *object)
{
    if (!object || object->storeRow().rows != &m_rows || object->isDeleted())
        return;
    QSet<ManagedObject *> seen;
    m_rows.cascadeDelete(object, seen);
}

void Context::deleteObjects(const QList<ManagedObject *> &objects)
{
    for (ManagedObject *o : objects)
        deleteObject(o);
}

bool Context::hasChanges() const
{
    return m_rows.hasChanges();
}

SaveResult Context::saveAndWait()
{
    m_rows.endReading();
    return ContextWriter(m_rows).save();
}

void Context::rollback()
{
    m_rows.rollback();
}
