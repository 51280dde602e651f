#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QObject;
class UserDefaults;

// The signed-in account's state in the user defaults (handed in, not owned): the sign-in keys
// ("accessToken", "userKey", the remembered sign-in "account", "autoJumpToken",
// "jpushId"), the signed-in "userId", the data "version", "teamCount", the font
// size, and a snapshot restore still owed its pull. Nothing else reads or writes
// these keys. Made once by the program object and handed on by reference.
//
// The data version moves in two ways only. A pull that applied stores the
// version it brought (storePulledVersion). Any other reply that carries a
// version (a category push, a settings save, an undone completion) is stored
// only when it is the stored one + 1 (storeVersionIfNext): anything else means
// another device changed something meanwhile, and the version is left for the
// poll, which then sees the difference and pulls.
class AccountState
{
public:
    explicit AccountState(UserDefaults &defaults) : m_defaults(defaults) {}
    // The user defaults it keeps the state in (the service addresses live there too).
    UserDefaults &defaults() const { return m_defaults; }
    AccountState(const AccountState &) = delete;
    AccountState &operator=(const AccountState &) = delete;

    QString accessToken() const;
    QString userKey() const;
    // The user key as stored: a value of another type (a damaged file) is no key.
    QVariant userKeyValue() const;
    // Stores the keys a sign-in reply brought (an empty one is left as it was).
    void storeSignInKeys(const QString &accessToken, const QString &userKey);

    // The signed-in user's id as stored (may be empty or not a number).
    QString userId() const;
    // The id when it is a number.
    std::optional<qint64> userIdNumber() const;
    void setUserId(const QString &userId);

    // The remembered sign-in (AutoLoginModel's map), empty when none.
    QVariant signInRecord() const;
    void setSignInRecord(const QVariant &record);
    void forgetSignInRecord();

    QString autoJumpToken() const;
    void setAutoJumpToken(const QString &token);
    QString jpushId() const;
    QString teamCount() const;
    // False when it was already that (the poll asks every 10 seconds).
    bool setTeamCount(const QString &count);
    QString fontSize() const;
    void setFontSize(const QString &title);

    // The stored data version, "" when there is none.
    QString version() const;
    // The version a pull asks from: "0" when none is stored.
    QString pullFromVersion() const;
    qint64 versionNumber() const;
    // The version rule for replies outside a pull (the reply's version as ReplyValue::toInt64 reads
    // it; none is never stored); true when stored.
    bool storeVersionIfNext(std::optional<qint64> replyVersion);
    // The version of a pull that applied (or of one found committed at start).
    void storePulledVersion(const QString &version);

    // A snapshot restore the service made, whose full pull has not applied yet:
    // the poll asks for it again until it has.
    bool restorePending() const;
    void setRestorePending(bool pending);

    // The logout: every key of the sign-in goes ("userId" stays, so that the
    // next start can tell whose rows the store holds).
    void clearSignIn();

    // The version a pull's transaction is applying, kept while that transaction may be in flight: after a
    // crash it tells whether the pull committed. None when no pull is applying.
    static inline const QString ApplyingVersionKey = QStringLiteral("syncApplyingVersion");
    std::optional<QString> applyingVersion() const;
    void setApplyingVersion(const QString &version);
    void clearApplyingVersion();

    // Waits until what was set is on disk / calls `done` then (see UserDefaults).
    void sync();
    void whenWritten(const QObject *context, std::function<void()> done);

private:
    UserDefaults &m_defaults;
};
