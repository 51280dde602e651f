#pragma once

#include "service/standin/StandinService.h"

// The note paths of a stand-in without note data: sync answers nothing
// changed, the record pages are empty, deletions and revocations are taken;
// NoteSyncHandlers replaces them with its own. Also the poll's data version and
// the terminal names that records carry.
namespace NoteFallbackHandlers {

QList<StandinService::Route> routes();

} // namespace NoteFallbackHandlers
