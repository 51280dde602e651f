#include "service/account/QuitLoginManager.h"

#include "core/model/Classify.h"
#include "core/model/DateRemind.h"
#include "core/model/LoginAccount.h"
#include "core/model/NoteComplete.h"
#include "core/model/NoteDetail.h"
#include "core/model/NoteLog.h"
#include "core/model/UserSet.h"
#include "core/model/WiFiRemind.h"
#include "platform/base/Session.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/store/Context.h"
#include "platform/store/Store.h"
#include "service/account/AccountState.h"

#include <QDebug>

QuitLoginManager::QuitLoginManager(Session &session, AccountState &account,
                                   UserNotificationCenter &notifications, Context *store)
    : m_session(session), m_account(account), m_notifications(notifications), m_store(store)
{
}

void QuitLoginManager::showLoginWindow()
{
    m_session.signOut([this] { switchOffAutoLoginAndWipe(); });
    // A copy: the hook may replace itself while it runs.
    if (const WindowHook hook = m_windowHook)
        hook();
}

void QuitLoginManager::switchOffAutoLoginAndWipe()
{
    if (Context *ctx = m_store) {
        if (const std::optional<qint64> id = m_account.userIdNumber()) {
            const qint64 userId = *id;
            const QList<LoginAccount *> accounts = ctx->findAllWhere<LoginAccount>(
                [userId](const LoginAccount *a) { return a->userId() == userId; });
            for (LoginAccount *account : accounts)
                account->setAutoLogin(false);
            if (!accounts.isEmpty() && !ctx->saveAndWait())
                qWarning() << "logout: auto-login could not be switched off";
        }
    }
    delectLocalDatas();
}

void QuitLoginManager::delectLocalDatas()
{
    // A background import still running would commit after the wipe and bring
    // the rows back: it ends first, and the wipe takes its rows too.
    if (Context *ctx = m_store) {
        Store *store = ctx->store();
        if (store)
            store->waitForBackgroundSaves();
        // The tables emptied whole: reading a large account's rows into objects to delete them one
        // by one held the main thread for longer than a frame's worth many times over.
        if (!store || !store->emptyTables(wipedEntities()))
            qWarning() << "logout: the local data could not be wiped";
    }

    m_notifications.removeAllDeliveredNotifications();
    m_notifications.removeAllScheduledNotifications();

    m_account.clearSignIn();
}

QList<const EntityDescription *> QuitLoginManager::wipedEntities()
{
    return {&Classify::entity(), &NoteDetail::entity(),   &DateRemind::entity(), &WiFiRemind::entity(),
            &UserSet::entity(),  &NoteComplete::entity(), &NoteLog::entity()};
}

void QuitLoginManager::setWindowHook(WindowHook hook)
{
    m_windowHook = std::move(hook);
}

quint64 QuitLoginManager::signInGeneration() const
{
    return m_session.generation();
}
