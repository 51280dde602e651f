#pragma once

#include <QJsonObject>
#include <QString>

struct StandinAccount;
struct StandinRequest;

// What the stand-in's handlers share.
namespace HandlerKit {

// A request's parameter as text, as the service reads it: a number in its
// integer form (none outside the 64-bit range).
QString param(const StandinRequest &request, const char *key);

// A change raised the account's data version; gives the new one. A change of a
// part with a version of its own (the profile, the settings) stamps it too.
qint64 bumpVersion(StandinAccount &user, qint64 StandinAccount::*part = nullptr);
// The same, as the reply's data: {"version": "<new>"}.
QJsonObject versionData(StandinAccount &user, qint64 StandinAccount::*part = nullptr);

} // namespace HandlerKit
