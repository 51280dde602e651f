#pragma once

#include "service/standin/StandinService.h"

// The account's snapshots on the stand-in: the list of dates kept, and a
// restore of one of them (NoteSyncHandlers takes the restore over with the
// notes' data).
namespace SnapshotHandlers {

QList<StandinService::Route> routes();

} // namespace SnapshotHandlers
