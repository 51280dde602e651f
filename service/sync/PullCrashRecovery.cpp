#include "service/sync/PullCrashRecovery.h"

#include "core/model/UserInfo.h"
#include "platform/store/Context.h"
#include "service/account/AccountState.h"
#include "service/sync/PullAccountSections.h"

#include <QDebug>

bool PullCrashRecovery::recoverInterruptedPull(Context &ctx, AccountState &account)
{
    const std::optional<QString> marker = account.applyingVersion();
    if (!marker)
        return false;
    const QString applying = *marker;
    const qint64 userId = account.userIdNumber().value_or(0);
    UserInfo *u = PullAccountSections::currentUser(ctx, userId, false);
    if (u && !applying.isEmpty() && u->version() == applying) {
        qWarning().noquote() << "sync: the last pull committed before the program stopped; version"
                             << applying;
        account.storePulledVersion(applying);
    }
    account.clearApplyingVersion();
    account.sync();
    return true;
}
