#pragma once

#include <QHash>
#include <QSet>
#include <QtGlobal>

class Context;
struct StoreChanges;

// The keys of the notes a change set touched: every note row inserted, updated or
// deleted, and for every reminder row inserted, updated or deleted the note it
// belongs to now (read in `ctx`) and the one `noteOfRemind` (reminder key -> note
// key, as the caller last saw it) says it belonged to.
namespace TouchedNotes {

QSet<qint64> of(Context &ctx, const StoreChanges &changes, const QHash<qint64, qint64> &noteOfRemind);

} // namespace TouchedNotes
