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
    return m_defaults.string(SignInKeys::AccessToken);
}

QString AccountState::userKey() const
{
    const QVariant key = userKeyValue();
    return key.typeId() == QMetaType::QString ? key.toString() : QString();
}

QVariant AccountState::userKeyValue() const
{
    return m_defaults.value(SignInKeys::UserKey);
}

void AccountState::storeSignInKeys(const QString &accessToken, const QString &userKey)
{
    if (!accessToken.isEmpty())
        m_defaults.setValue(SignInKeys::AccessToken, accessToken);
    if (!userKey.isEmpty())
        m_defaults.setValue(SignInKeys::UserKey, userKey);
    m_defaults.sync();
}

QString AccountState::userId() const
{
    return m_defaults.string(SignInKeys::UserId);
}

std::optional<qint64> AccountState::userIdNumber() const
{
    bool ok = false;
    const qint64 id = userId().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

void AccountState::setUserId(const QString &userId)
{
    m_defaults.setValue(SignInKeys::UserId, userId);
}

QVariant AccountState::signInRecord() const
{
    return m_defaults.value(SignInKeys::Account);
}

void AccountState::setSignInRecord(const QVariant &record)
{
    m_defaults.setValue(SignInKeys::Account, record);
}

void AccountState::forgetSignInRecord()
{
    m_defaults.remove(SignInKeys::Account);
}

QString AccountState::autoJumpToken() const
{
    return m_defaults.string(SignInKeys::AutoJumpToken);
}

void AccountState::setAutoJumpToken(const QString &token)
{
    m_defaults.setValue(SignInKeys::AutoJumpToken, token);
}

QString AccountState::jpushId() const
{
    return m_defaults.string(SignInKeys::JpushId);
}

QString AccountState::teamCount() const
{
    return m_defaults.string(SignInKeys::TeamCount);
}

bool AccountState::setTeamCount(const QString &count)
{
    if (teamCount() == count)
        return false;
    m_defaults.setValue(SignInKeys::TeamCount, count);
    return true;
}

QString AccountState::fontSize() const
{
    return m_defaults.string(SignInKeys::FontSize);
}

void AccountState::setFontSize(const QString &title)
{
    m_defaults.setValue(SignInKeys::FontSize, title);
}

QString AccountState::version() const
{
    const QString v = m_defaults.string(SignInKeys::Version);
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
    m_defaults.setValue(SignInKeys::Version, QString::number(*next));
    m_defaults.sync();
    return true;
}

void AccountState::storePulledVersion(const QString &version)
{
    m_defaults.setValue(SignInKeys::Version, version);
}

bool AccountState::restorePending() const
{
    return m_defaults.boolValue(RestorePendingKey);
}

void AccountState::setRestorePending(bool pending)
{
    if (pending)
        m_defaults.setValue(RestorePendingKey, true);
    else
        m_defaults.remove(RestorePendingKey);
    m_defaults.sync();
}

void AccountState::clearSignIn()
{
    for (const QString &key :
         {SignInKeys::Version, SignInKeys::FontSize, SignInKeys::JpushId, SignInKeys::AccessToken,
          SignInKeys::UserKey, SignInKeys::Account, RestorePendingKey})
        m_defaults.remove(key);
    m_defaults.sync();
}

std::optional<QString> AccountState::applyingVersion() const
{
    if (!m_defaults.contains(ApplyingVersionKey))
        return std::nullopt;
    return m_defaults.string(ApplyingVersionKey);
}

void AccountState::setApplyingVersion(const QString &version)
{
    m_defaults.setValue(ApplyingVersionKey, version);
}

void AccountState::clearApplyingVersion()
{
    m_defaults.remove(ApplyingVersionKey);
}

void AccountState::sync()
{
    m_defaults.sync();
}

void AccountState::whenWritten(const QObject *context, std::function<void()> done)
{
    m_defaults.whenWritten(context, std::move(done));
}
