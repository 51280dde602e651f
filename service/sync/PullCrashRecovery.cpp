#include "service/sync/PullCrashRecovery.h"

#include "core/model/UserInfo.h"
#include "platform/base/UserDefaults.h"
#include "platform/store/Context.h"
#include "service/account/AccountState.h"
#include "service/sync/PullAccountSections.h"

#include <QDebug>

bool PullCrashRecovery::recoverInterruptedPull(Context &ctx, AccountState &account)
{
    if (!UserDefaults::contains(ApplyingVersionKey))
        return false;
    const QString applying = UserDefaults::string(ApplyingVersionKey);
    const qint64 userId = account.userIdNumber().value_or(0);
    UserInfo *u = PullAccountSections::currentUser(ctx, userId, false);
    if (u && !applying.isEmpty() && u->version() == applying) {
        qWarning().noquote() << "sync: the last pull committed before the program stopped; version"
                             << applying;
        account.storePulledVersion(applying);
    }
    UserDefaults::remove(ApplyingVersionKey);
    UserDefaults::sync();
    return true;
}
