#include "service/account/AccountState.h"

#include "platform/base/Missing.h"
#include "platform/base/UserDefaults.h"
#include "service/account/SignInKeys.h"

#include <QDebug>

namespace {

const QString RestorePendingKey = QStringLiteral("restorePullPending");

} // namespace

QString AccountState::accessToken() const
{
    return UserDefaults::string(SignInKeys::AccessToken);
}

QString AccountState::userKey() const
{
    const QVariant key = userKeyValue();
    return key.typeId() == QMetaType::QString ? key.toString() : QString();
}

QVariant AccountState::userKeyValue() const
{
    return UserDefaults::value(SignInKeys::UserKey);
}

void AccountState::storeSignInKeys(const QString &accessToken, const QString &userKey)
{
    if (!accessToken.isEmpty())
        UserDefaults::setValue(SignInKeys::AccessToken, accessToken);
    if (!userKey.isEmpty())
        UserDefaults::setValue(SignInKeys::UserKey, userKey);
    UserDefaults::sync();
}

QString AccountState::userId() const
{
    return UserDefaults::string(SignInKeys::UserId);
}

std::optional<qint64> AccountState::userIdNumber() const
{
    bool ok = false;
    const qint64 id = userId().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

void AccountState::setUserId(const QString &userId)
{
    UserDefaults::setValue(SignInKeys::UserId, userId);
}

QVariant AccountState::signInRecord() const
{
    return UserDefaults::value(SignInKeys::Account);
}

void AccountState::setSignInRecord(const QVariant &record)
{
    UserDefaults::setValue(SignInKeys::Account, record);
}

void AccountState::forgetSignInRecord()
{
    UserDefaults::remove(SignInKeys::Account);
}

QString AccountState::autoJumpToken() const
{
    return UserDefaults::string(SignInKeys::AutoJumpToken);
}

void AccountState::setAutoJumpToken(const QString &token)
{
    UserDefaults::setValue(SignInKeys::AutoJumpToken, token);
}

QString AccountState::jpushId() const
{
    return UserDefaults::string(SignInKeys::JpushId);
}

QString AccountState::teamCount() const
{
    return UserDefaults::string(SignInKeys::TeamCount);
}

bool AccountState::setTeamCount(const QString &count)
{
    if (teamCount() == count)
        return false;
    UserDefaults::setValue(SignInKeys::TeamCount, count);
    return true;
}

QString AccountState::fontSize() const
{
    return UserDefaults::string(SignInKeys::FontSize);
}

void AccountState::setFontSize(const QString &title)
{
    UserDefaults::setValue(SignInKeys::FontSize, title);
}

QString AccountState::version() const
{
    const QString v = UserDefaults::string(SignInKeys::Version);
    return Missing::isMissing(v) ? QString() : v;
}

QString AccountState::pullFromVersion() const
{
    const QString v = version();
    return v.isEmpty() ? QStringLiteral("0") : v;
}

qint64 AccountState::versionNumber() const
{
    return version().trimmed().toLongLong();
}

bool AccountState::storeVersionIfNext(std::optional<qint64> next)
{
    if (!next)
        return false;
    // Anything but the next one holds other devices' changes that only a pull brings.
    if (*next != versionNumber() + 1)
        return false;
    UserDefaults::setValue(SignInKeys::Version, QString::number(*next));
    UserDefaults::sync();
    return true;
}

void AccountState::storePulledVersion(const QString &version)
{
    UserDefaults::setValue(SignInKeys::Version, version);
}

bool AccountState::restorePending() const
{
    return UserDefaults::boolValue(RestorePendingKey);
}

void AccountState::setRestorePending(bool pending)
{
    if (pending)
        UserDefaults::setValue(RestorePendingKey, true);
    else
        UserDefaults::remove(RestorePendingKey);
    UserDefaults::sync();
}

void AccountState::clearSignIn()
{
    for (const QString &key :
         {SignInKeys::Version, SignInKeys::FontSize, SignInKeys::JpushId, SignInKeys::AccessToken,
          SignInKeys::UserKey, SignInKeys::Account, RestorePendingKey})
        UserDefaults::remove(key);
    UserDefaults::sync();
}

void AccountState::sync()
{
    UserDefaults::sync();
}

void AccountState::whenWritten(const QObject *context, std::function<void()> done)
{
    UserDefaults::whenWritten(context, std::move(done));
}
