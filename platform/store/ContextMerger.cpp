#include "platform/store/ContextMerger.h"

#include "platform/store/ChangeSetBuilder.h"
#include "platform/store/ContextRows.h"
#include "platform/store/EntityState.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/StoreShared.h"

#include <QObject>
#include <QThread>

void ContextMerger::deliver(const ChangeSet &changes)
{
    if (changes.isEmpty() && !changes.replaced)
        return;
    ContextRows &rows = m_rows;
    if (rows.kind() == ContextKind::Main) {
        if (rows.announceSaved)
            rows.announceSaved(ChangeSetBuilder::describe(rows.model(), changes));
        return;
    }
    if (rows.kind() != ContextKind::Background)
        return;
    ContextRows *main = rows.storeShared().mainRows;
    if (!main || main == &rows)
        return;
    if (QThread::currentThread() == main->owner()->thread())
        ContextMerger(*main).merge(changes);
    else
        QMetaObject::invokeMethod(
            main->owner(),
            [main, changes]() mutable {
                ContextMerger(*main).merge(changes);
                // The rows' values here are mostly their last copies once this context
                // is gone; freeing those of a large import would stall the main thread.
                main->storeShared().pool.start([spent = std::move(changes)] {});
            },
            Qt::QueuedConnection);
}

void ContextMerger::merge(const ChangeSet &changes)
{
    ContextRows &context = m_rows;
    // What this context saved after the background save is newer: such rows are read
    // again (the file holds both saves), never overwritten with the older values.
    ChangeSet announced = changes;
    auto apply = [&context, &changes](const ChangeSet::Row &row) {
        ManagedObject *o = context.registered(row.entity, row.pk);
        if (!o || o->storeRow().deleted)
            return;
        EntityState &st = context.state(row.entity);
        if (o->storeRow().revision > changes.revision) {
            if (!context.refresh(o))
                context.markGone(o);
            return;
        }
        for (int s = 0; s < row.values.size() && s < o->storeRow().values.size(); ++s) {
            if (!row.changed.testBit(s))
                continue;
            // Unsaved edits of the same attribute stay pending; the rest takes the saved value.
            if (!o->storeRow().stored.isEmpty())
                o->storeRow().stored[s] = row.values.at(s);
            if (!o->storeRow().dirty.testBit(s))
                o->storeRow().values[s] = row.values.at(s);
            else if (ManagedObject::sameValue(o->storeRow().values.at(s), row.values.at(s)))
                o->storeRow().dirty.clearBit(s);
        }
        o->storeRow().revision = changes.revision;
        if (st.dirty.contains(o))
            st.dirtyIndex.clear();
    };
    for (const ChangeSet::Row &row : changes.updated)
        apply(row);
    for (const ChangeSet::Row &row : changes.inserted)
        apply(row);
    announced.deleted.clear();
    for (const auto &[entity, pk] : changes.deleted) {
        ManagedObject *o = context.registered(entity, pk);
        // Written again by this context after the deletion: it stays.
        if (o && !o->storeRow().inserted && o->storeRow().revision > changes.revision)
            continue;
        announced.deleted.append({entity, pk});
        if (o)
            context.markGone(o);
    }
    if (context.announceMerged)
        context.announceMerged();
    if (context.announceSaved)
        context.announceSaved(ChangeSetBuilder::describe(context.model(), announced));
}
