#pragma once

#include "platform/store/EntityDescription.h"

#include <QBitArray>
#include <QList>
#include <QVariant>

class ContextRows;

// The store's bookkeeping of one row object: its key, values and pending state. Kept
// by the context's rows (ContextRows) and read by the queries, saves and merges;
// callers use ManagedObject's accessors instead.
struct ObjectRow
{
    const EntityDescription *entity = nullptr;
    ContextRows *rows = nullptr;
    qint64 pk = 0;
    qint64 revision = 0; // of the save that last wrote the values this object holds
    QList<QVariant> values;
    QList<QVariant> stored; // the file's values while the row has unsaved changes, else empty
    QBitArray dirty;
    bool inserted = false;
    bool deleted = false;
    bool registered = false;
    // Some row of this context has pointed at this one since it was made (kept for
    // inserted rows, which no stored row can point at).
    bool referenced = false;

    // Made in this context and not pointed at by any row since: nothing holds it.
    bool isUnreferencedNew() const { return inserted && !referenced; }
};
