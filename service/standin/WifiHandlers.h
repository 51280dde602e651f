#pragma once

#include "service/standin/StandinService.h"

// The account's saved Wi-Fi networks on the stand-in: listed, added, renamed
// (their alias) and deleted by name.
namespace WifiHandlers {

QList<StandinService::Route> routes();

} // namespace WifiHandlers
