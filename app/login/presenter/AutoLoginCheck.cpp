#include "app/login/presenter/AutoLoginCheck.h"

#include "app/services/Services.h"
#include "core/model/LoginAccount.h"
#include "platform/base/Missing.h"
#include "platform/base/UserDefaults.h"
#include "platform/store/Context.h"
#include "service/account/AccountState.h"
#include "service/account/AutoLoginModel.h"

bool AutoLoginCheck::signsInAutomatically(const Services &services)
{
    Context *store = services.store;
    const AccountState &account = *services.account;
    if (!store || !services.defaults->boolValue(QStringLiteral("AgreeProtocolKey")))
        return false;
    const qint64 userId = account.userIdNumber().value_or(0);
    if (userId <= 0)
        return false;
    const LoginAccount *row = store->findFirstWhere<LoginAccount>(
        [userId](const LoginAccount *a) { return a->userId() == userId; });
    if (!row || !row->autoLogin() || Missing::isMissing(account.signInRecord()))
        return false;
    const AutoLoginModel record = AutoLoginModel::stored(account);
    return record.type == AutoLoginModel::OAuthAutoLogin || record.type == AutoLoginModel::AccountLogin;
}
