#include "service/account/SignInRecord.h"

#include "core/model/LoginAccount.h"
#include "platform/base/Missing.h"
#include "platform/store/Context.h"
#include "service/account/AccountState.h"
#include "service/account/PwdManager.h"
#include "service/account/QuitLoginManager.h"

#include <QDebug>
#include <QPointer>

#include <memory>

namespace {

LoginAccount *rowOf(Context &store, qint64 userId)
{
    return store.findFirstWhere<LoginAccount>(
        [userId](const LoginAccount *a) { return a->userId() == userId; });
}

} // namespace

SignInRecord::SignInRecord(Context *store, AccountState &account, PwdManager &passwords,
                           QuitLoginManager &logout)
    : m_store(store), m_account(account), m_passwords(passwords), m_logout(logout)
{
}

std::optional<SignInRecord::Remembered> SignInRecord::lastUser() const
{
    const qint64 userId = m_account.userIdNumber().value_or(0);
    const LoginAccount *row = userId > 0 && m_store ? rowOf(*m_store, userId) : nullptr;
    if (!row)
        return std::nullopt;
    return Remembered{row->userId(), row->account(), row->autoLogin()};
}

std::optional<AutoLoginModel> SignInRecord::autoLoginRecord() const
{
    if (Missing::isMissing(m_account.signInRecord()))
        return std::nullopt;
    return AutoLoginModel::stored(m_account);
}

bool SignInRecord::record(const SignIn &signIn, const QObject *owner, PasswordKept kept)
{
    const bool keepPassword = !signIn.account.isEmpty() && !signIn.password.isEmpty();
    // Set once the old name of a renamed row waits for the keychain.
    auto renameFrom = std::make_shared<std::optional<QString>>();
    if (keepPassword) {
        m_passwords.savePassWord(signIn.password, signIn.account, &m_keychainAnswers,
                                 [this, renameFrom, userId = signIn.userId, to = signIn.account, kept,
                                  asker = QPointer<const QObject>(owner)](bool saved) {
                                     if (saved && *renameFrom)
                                         rename(userId, **renameFrom, to);
                                     if (kept && asker)
                                         kept(saved);
                                 });
    } else if (!signIn.account.isEmpty()) {
        m_passwords.deletePassWordWithKeyChain(signIn.account);
    }
    if (!signIn.autoLogin.type.isEmpty())
        signIn.autoLogin.store(m_account);
    else
        m_account.forgetSignInRecord();
    m_account.sync();
    if (!m_store)
        return false;

    if (signIn.userId != m_account.userIdNumber().value_or(0))
        wipeForAnotherUser();

    LoginAccount *row = rowOf(*m_store, signIn.userId);
    if (!row) {
        row = m_store->create<LoginAccount>();
        row->setUserId(qint32(signIn.userId));
        row->setAccount(signIn.account);
    }
    if (row->account() != signIn.account) {
        // The old name and its password go once the new name's password is kept; at once when there is none.
        if (keepPassword) {
            *renameFrom = row->account();
        } else {
            m_passwords.deletePassWordWithKeyChain(row->account());
            row->setAccount(signIn.account);
        }
    }
    row->setAutoLogin(!signIn.autoLogin.type.isEmpty());
    if (SaveResult saved = m_store->saveAndWait(); !saved) {
        qWarning() << "login: the remembered account could not be saved:" << saved.error;
        m_store->rollback();
    }

    m_account.storeSignInKeys(signIn.accessToken, signIn.userKey);
    m_account.setUserId(QString::number(signIn.userId));
    m_account.sync();
    return true;
}

void SignInRecord::rename(qint64 userId, const QString &from, const QString &to)
{
    LoginAccount *row = m_store ? rowOf(*m_store, userId) : nullptr;
    if (!row || row->account() != from)
        return;
    row->setAccount(to);
    if (SaveResult saved = m_store->saveAndWait(); !saved) {
        qWarning() << "login: the remembered account's new name could not be saved:" << saved.error;
        row->setAccount(from);
        return;
    }
    m_passwords.deletePassWordWithKeyChain(from);
}

void SignInRecord::storeAutoJumpToken(const QString &token)
{
    m_account.setAutoJumpToken(token);
    m_account.sync();
}

void SignInRecord::wipeForAnotherUser()
{
    // The wipe drops the sign-in keys too; this sign-in's own keys stay.
    const QString token = m_account.accessToken();
    const QString userKey = m_account.userKey();
    const QVariant record = m_account.signInRecord();
    m_logout.delectLocalDatas();
    if (record.isValid())
        m_account.setSignInRecord(record);
    m_account.storeSignInKeys(token, userKey);
}
