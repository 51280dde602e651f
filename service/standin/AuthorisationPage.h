#pragma once

#include "service/standin/StandinWebPages.h"

#include <optional>

struct StandinRequest;
struct StandinState;

// The WeChat/QQ authorisation page the stand-in serves in place of the
// provider's ("oauth/jump"), and its two links: "授权" authorises the client id
// as the account bound to that provider (a fresh identity when binding),
// "取消" refuses it.
namespace AuthorisationPage {

// The page of the request; nullopt for other paths.
std::optional<StandinWebPages::Page> answer(const StandinRequest &request, StandinState &state);

} // namespace AuthorisationPage
