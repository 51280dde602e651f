#pragma once

#include "platform/store/EntityDescription.h"
#include "platform/store/ObjectId.h"
#include "platform/store/ObjectRow.h"

#include <QBitArray>
#include <QJsonObject>
#include <QList>
#include <QVariant>
#include <QVariantMap>

class Context;

// One row of an entity inside one context, owned by the context. When the row goes
// (deleted by this context's save, or by a merged background save, or a new row
// deleted before it was saved) the object reports isDeleted() for the rest of the
// current event: it is never returned by finders, relationships skip it, and its
// setters do nothing. Once the event has ended the context frees it (a nested event
// loop, such as a modal dialog's, ends it too). So a pointer is
// only held within one event (a function, a slot); whatever must hold a row longer
// (views, caches) keeps its objectId() and finds the row again when it uses it, with
// Context::existingObject(); a row that is gone is then not found.
class ManagedObject
{
public:
    virtual ~ManagedObject() = default;

    const EntityDescription &entity() const { return *m_row.entity; }
    Context *context() const;
    ObjectId objectId() const { return {m_row.entity->index, m_row.pk}; }

    bool isDeleted() const { return m_row.deleted; }
    bool isInserted() const { return m_row.inserted; } // made in this context, not saved yet
    bool hasChanges() const { return m_row.inserted || m_row.deleted || m_row.dirty.count(true) > 0; }

    // Generic access by attribute name (the typed accessors of the entity classes
    // call these). setValue converts like the import and ignores unknown names and
    // values that do not convert; it returns whether the value was taken.
    QVariant value(const QString &attribute) const;
    bool setValue(const QString &attribute, const QVariant &value);

    // Key-for-key import: every key that names an attribute sets it, converted to
    // the attribute's type; other keys (and relationship names) are ignored; a value
    // that cannot be converted is skipped. A JSON null clears a text or object
    // attribute and leaves numbers and booleans unchanged.
    void importValuesForKeys(const QJsonObject &values);
    void importValuesForKeys(const QVariantMap &values);

    // The store's bookkeeping of the row, kept by its context's rows; the accessors
    // above are what callers use.
    ObjectRow &storeRow() { return m_row; }
    const ObjectRow &storeRow() const { return m_row; }

    // Slots hold one type each; a null text and an empty one are told apart.
    static bool sameValue(const QVariant &a, const QVariant &b);

protected:
    ManagedObject() = default;

    QVariant slotValue(int slot) const;
    void setSlotValue(int slot, const QVariant &value);

    qint16 int16At(int slot) const;
    qint32 int32At(int slot) const;
    qint64 int64At(int slot) const;
    bool boolAt(int slot) const;
    float floatAt(int slot) const;
    QString textAt(int slot) const;
    QVariant objectAt(int slot) const { return slotValue(slot); }

    ManagedObject *toOne(int relIndex) const;
    void setToOne(int relIndex, ManagedObject *target);
    QList<ManagedObject *> toMany(int relIndex) const;

private:
    ObjectRow m_row;
};
