#include "core/model/TouchedNotes.h"

#include "core/model/DateRemind.h"
#include "core/model/NoteDetail.h"
#include "platform/store/Context.h"
#include "platform/store/StoreChanges.h"

QSet<qint64> TouchedNotes::of(Context &ctx, const StoreChanges &changes,
                              const QHash<qint64, qint64> &noteOfRemind)
{
    QSet<qint64> touched;
    const StoreChanges::Entity notes = changes.entity(NoteDetail::entity().name);
    for (qint64 pk : notes.inserted)
        touched.insert(pk);
    for (const StoreChanges::Updated &u : notes.updated)
        touched.insert(u.pk);
    for (qint64 pk : notes.deleted)
        touched.insert(pk);

    // A reminder's note: the one it belongs to now, and the one it was seen with.
    const StoreChanges::Entity reminds = changes.entity(DateRemind::entity().name);
    auto remindTouched = [&](qint64 pk, bool gone) {
        if (!gone) {
            const DateRemind *r = ctx.existing<DateRemind>(ObjectId{DateRemind::entity().index, pk});
            if (const NoteDetail *n = r ? r->noteDetail() : nullptr)
                touched.insert(n->objectId().pk);
        }
        if (const qint64 before = noteOfRemind.value(pk))
            touched.insert(before);
    };
    for (qint64 pk : reminds.inserted)
        remindTouched(pk, false);
    for (const StoreChanges::Updated &u : reminds.updated)
        remindTouched(u.pk, false);
    for (qint64 pk : reminds.deleted)
        remindTouched(pk, true);
    return touched;
}
