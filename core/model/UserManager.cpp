#include "core/model/UserManager.h"

#include "core/model/UserInfo.h"
#include "platform/store/Context.h"

UserInfo *UserManager::getCurrentInfo() const
{
    if (!m_userId)
        return nullptr;
    // The id may have been stored as text or a number; both name the same integer id.
    bool ok = false;
    const qint64 id = m_userId().trimmed().toLongLong(&ok);
    if (!ok)
        return nullptr;
    return m_store.findFirstByAttribute<UserInfo>(QStringLiteral("userId"), id);
}
