#pragma once

#include <QString>

#include <functional>

class Context;
class UserInfo;

// The signed-in user's row in the context it was made with (the main one;
// made once by the program object).
class UserManager
{
public:
    // The signed-in user's id (as stored: text) comes from `userId` (the account state's).
    using UserId = std::function<QString()>;
    UserManager(Context &store, UserId userId) : m_store(store), m_userId(std::move(userId)) {}
    UserManager(const UserManager &) = delete;
    UserManager &operator=(const UserManager &) = delete;

    // The UserInfo whose userId equals the signed-in user's id (compared as
    // integers), or nullptr.
    UserInfo *getCurrentInfo() const;

private:
    Context &m_store;
    UserId m_userId;
};
