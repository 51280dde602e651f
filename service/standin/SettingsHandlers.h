#pragma once

#include "service/standin/StandinService.h"

// The settings on the stand-in: the settings row and its changes, the e-mail
// digest and the one-off push (each proven by the login password or the last
// text-message code), and the codes themselves.
namespace SettingsHandlers {

QList<StandinService::Route> routes(StandinService &service);

} // namespace SettingsHandlers
