#include "platform/store/ManagedObject.h"

#include "platform/store/AttributeValue.h"
#include "platform/store/ContextRows.h"

#include <utility>

Context *ManagedObject::context() const
{
    return m_row.rows ? m_row.rows->context() : nullptr;
}

QVariant ManagedObject::value(const QString &attribute) const
{
    const int i = m_row.entity->attributeIndex(attribute);
    return i < 0 ? QVariant() : m_row.values.at(i);
}

bool ManagedObject::setValue(const QString &attribute, const QVariant &value)
{
    const int i = m_row.entity->attributeIndex(attribute);
    if (i < 0 || m_row.deleted)
        return false;
    const auto converted = AttributeValue::convert(value, m_row.entity->attributes.at(i).type);
    if (!converted)
        return false;
    if (m_row.rows)
        m_row.rows->assign(this, i, std::move(*converted));
    return true;
}

void ManagedObject::importValuesForKeys(const QJsonObject &values)
{
    if (m_row.deleted || !m_row.rows || values.isEmpty())
        return;
    // A row made here and not saved yet is written whole by its save and is among the
    // pending rows from its creation: its values go straight into place (one copy of
    // the list up front, no change marks); only a value index a query built over the
    // pending rows must follow each change.
    QVariant *direct = m_row.inserted ? m_row.values.data() : nullptr;
    const bool indexed = direct && m_row.rows->hasValueIndex(m_row.entity->index);
    const auto take = [&](int i, QVariant &&converted) {
        if (!direct) {
            m_row.rows->assign(this, i, std::move(converted));
            return;
        }
        // Swapped in: `converted` holds the old value from here on.
        direct[i].swap(converted);
        if (indexed)
            m_row.rows->objectWillChange(this, i, converted);
    };
    // An object that names most attributes: each attribute is looked up by its
    // Latin-1 name (a binary search over the sorted keys, no text made). A sparse
    // one: its keys are walked, which costs one text per key.
    const QList<QByteArray> &keys = m_row.entity->attributeKeys;
    if (keys.size() == m_row.entity->attributes.size() && 2 * values.size() >= keys.size()) {
        for (int i = 0; i < keys.size(); ++i) {
            const auto it = values.constFind(QLatin1StringView(keys.at(i)));
            if (it == values.constEnd())
                continue;
            if (auto converted = AttributeValue::convert(it.value(), m_row.entity->attributes.at(i).type))
                take(i, std::move(*converted));
        }
        return;
    }
    for (auto it = values.begin(); it != values.end(); ++it) {
        const int i = m_row.entity->attributeIndex(it.key());
        if (i < 0)
            continue;
        if (auto converted = AttributeValue::convert(it.value(), m_row.entity->attributes.at(i).type))
            take(i, std::move(*converted));
    }
}

void ManagedObject::importValuesForKeys(const QVariantMap &values)
{
    for (auto it = values.begin(); it != values.end(); ++it)
        setValue(it.key(), it.value());
}

QVariant ManagedObject::slotValue(int slot) const
{
    return m_row.values.at(slot);
}

bool ManagedObject::sameValue(const QVariant &a, const QVariant &b)
{
    // Slots hold one type each: compare those directly.
    if (a.typeId() == b.typeId()) {
        switch (a.typeId()) {
        case QMetaType::QString: {
            const auto &x = *static_cast<const QString *>(a.constData());
            const auto &y = *static_cast<const QString *>(b.constData());
            return x.isNull() == y.isNull() && x == y;
        }
        case QMetaType::LongLong:
            return *static_cast<const qlonglong *>(a.constData()) ==
                   *static_cast<const qlonglong *>(b.constData());
        case QMetaType::Bool:
            return *static_cast<const bool *>(a.constData()) == *static_cast<const bool *>(b.constData());
        case QMetaType::UnknownType:
            return true;
        default:
            break;
        }
    }
    if (a.isNull() != b.isNull())
        return false;
    // A null text and an empty one compare equal as QVariants but are stored apart.
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString &&
        a.toString().isNull() != b.toString().isNull())
        return false;
    return a == b;
}

void ManagedObject::setSlotValue(int slot, const QVariant &value)
{
    if (m_row.rows)
        m_row.rows->setSlot(this, slot, value);
}

qint16 ManagedObject::int16At(int slot) const
{
    return qint16(m_row.values.at(slot).toLongLong());
}

qint32 ManagedObject::int32At(int slot) const
{
    return qint32(m_row.values.at(slot).toLongLong());
}

qint64 ManagedObject::int64At(int slot) const
{
    return m_row.values.at(slot).toLongLong();
}

bool ManagedObject::boolAt(int slot) const
{
    return m_row.values.at(slot).toBool();
}

float ManagedObject::floatAt(int slot) const
{
    return m_row.values.at(slot).toFloat();
}

QString ManagedObject::textAt(int slot) const
{
    return m_row.values.at(slot).toString();
}

ManagedObject *ManagedObject::toOne(int relIndex) const
{
    return m_row.rows ? m_row.rows->toOne(this, relIndex) : nullptr;
}

void ManagedObject::setToOne(int relIndex, ManagedObject *target)
{
    if (m_row.rows)
        m_row.rows->setToOne(this, relIndex, target);
}

QList<ManagedObject *> ManagedObject::toMany(int relIndex) const
{
    return m_row.rows ? m_row.rows->toMany(this, relIndex) : QList<ManagedObject *>();
}
