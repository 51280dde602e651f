#pragma once

#include "service/standin/StandinService.h"

// The profile on the stand-in: reading it (a stored image as an address under
// the request's base), changing it, and the avatar's upload.
namespace ProfileHandlers {

QList<StandinService::Route> routes(StandinService &service);

} // namespace ProfileHandlers
