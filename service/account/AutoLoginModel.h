#pragma once

#include <QString>
#include <QVariantMap>

class AccountState;

// The auto-login record kept in the account state's sign-in record ("account").
struct AutoLoginModel
{
    static inline const QString AccountLogin = QStringLiteral("AccountLogin");
    static inline const QString OAuthAutoLogin = QStringLiteral("OAuthAutoLogin");

    QString type;
    QString account;
    QString openId;
    QString oauthType;

    QVariantMap toMap() const;
    static AutoLoginModel fromMap(const QVariantMap &map);

    // The stored record (all empty when none), and storing one.
    static AutoLoginModel stored(const AccountState &account);
    void store(AccountState &account) const;
};
