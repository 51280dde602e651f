#pragma once

#include "service/standin/StandinService.h"

// Signing in on the stand-in: by password or by a WeChat/QQ identity (every
// sign-in a session of its own), the authorisation's client ids and their
// states, the auto-jump key, and binding and unbinding an identity.
namespace SignInHandlers {

QList<StandinService::Route> routes();

} // namespace SignInHandlers
