#pragma once

#include "service/account/AutoLoginModel.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AccountState;
class Context;
class PwdManager;
class QuitLoginManager;

// What a sign-in leaves behind on this computer: the remembered account row
// (LoginAccount), the password in the keychain, the auto-login record, the
// sign-in keys and the user id, and the wipe of the store when another user
// signs in. The login window's presenter keeps the form and hands the accepted
// sign-in here.
//
// The account's keys stay the account state's: this class reads and writes
// them through it only, so the account state remains their one owner. It is a
// class beside the state, not inside it, because it also needs the store, the
// keychain and the logout, which are made after the state and use it.
class SignInRecord
{
public:
    // Whether the password a sign-in asked to keep is in the keychain.
    using PasswordKept = std::function<void(bool kept)>;

    // None of it owned; `store` may be null (nothing can be recorded then).
    SignInRecord(Context *store, AccountState &account, PwdManager &passwords, QuitLoginManager &logout);
    SignInRecord(const SignInRecord &) = delete;
    SignInRecord &operator=(const SignInRecord &) = delete;

    // The remembered row of the user signed in last (the stored "userId").
    struct Remembered
    {
        qint64 userId = 0;
        QString account; // empty for a WeChat/QQ sign-in
        bool autoLogin = false;
    };
    std::optional<Remembered> lastUser() const;
    // The stored auto-login record, if any.
    std::optional<AutoLoginModel> autoLoginRecord() const;

    struct SignIn
    {
        qint64 userId = 0; // the service's, positive
        QString account;   // the name signed in with; empty for a WeChat/QQ sign-in
        QString accessToken;
        QString userKey;
        // Kept in the keychain under `account`; empty: a kept one is deleted.
        QString password;
        // Stored as the auto-login record; none (type empty): the stored one is forgotten.
        AutoLoginModel autoLogin;
    };
    // Records a sign-in the service accepted. Another user's sign-in wipes the
    // store first (this sign-in's keys stay). The user's row is made or
    // updated; a new account name of the same user replaces the old one, with
    // its password, once the keychain holds the password under the new name: a
    // keychain that cannot store it leaves the row and the old password as they
    // were. `kept` hears (later, while `owner` lives) whether a password to keep
    // was stored. False when there is no store to record in.
    bool record(const SignIn &signIn, const QObject *owner, PasswordKept kept = {});
    // The web site's key of the signed-in user.
    void storeAutoJumpToken(const QString &token);

private:
    void wipeForAnotherUser();
    // Renames the user's row from `from` to `to` and deletes the password of `from`.
    void rename(qint64 userId, const QString &from, const QString &to);

    Context *m_store;
    AccountState &m_account;
    // Owns the keychain's answers about a kept password: the rename they finish
    // must not go with the window that asked, which may close before they come.
    QObject m_keychainAnswers;
    PwdManager &m_passwords;
    QuitLoginManager &m_logout;
};
