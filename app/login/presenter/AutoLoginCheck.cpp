#include "app/login/presenter/AutoLoginCheck.h"

#include "app/services/Services.h"
#include "platform/base/UserDefaults.h"
#include "service/account/AutoLoginModel.h"
#include "service/account/SignInRecord.h"

bool AutoLoginCheck::signsInAutomatically(const Services &services)
{
    if (!services.defaults->boolValue(QStringLiteral("AgreeProtocolKey")))
        return false;
    const std::optional<SignInRecord::Remembered> row = services.signInRecord->lastUser();
    if (!row || !row->autoLogin)
        return false;
    const std::optional<AutoLoginModel> record = services.signInRecord->autoLoginRecord();
    return record &&
           (record->type == AutoLoginModel::OAuthAutoLogin || record->type == AutoLoginModel::AccountLogin);
}
