#include "service/standin/StandinState.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUuid>

QJsonObject StandinState::defaultSettingsRow()
{
    // Every attribute the settings row's import reads, as the service sends them.
    return QJsonObject{{"noteAddPositionType", 0},
                       {"noteCompleteActionType", 0},
                       {"hyperlinkDistinguish", 0},
                       {"noteFontSize", 12.5}, // the size the note text is shown in
                       {"remindTypes", "1"},
                       {"remindSoundName", QStringLiteral("标准铃声1")},
                       {"remindSoundPath", QStringLiteral("标准铃声1.wav")},
                       {"importantRemindInterval", 5},
                       {"wifiSilenceRemindInterval", 0}, // "无间隔", the first choice of the settings
                       {"newSkinColor", "#10b56c"},      // the default skin
                       {"skinType", 0},
                       {"timerPushCycle", 0},
                       {"timerPushCycleTime", ""},
                       {"timerPushCTypes", "1"},
                       {"timerPushEmail", ""},
                       {"pushEmailCount", 0}};
}

StandinState StandinState::seeded()
{
    StandinState state;
    StandinAccount &a = state.addAccount(QStringLiteral("tester"), QStringLiteral("secret1"));
    a.openIds.insert(QStringLiteral("2"), QStringLiteral("wx-open-tester"));
    a.userInfo.insert("isOAuthWeChat", true);
    a.userInfo.insert("mobile", "13800005678");
    a.userInfo.insert("mobileBindStatus", 1);
    state.terminals = QJsonArray{
        QJsonObject{{"id", 1}, {"version", "3.2.0"}, {"versionChangeRemarks", "iOS"}},
        QJsonObject{{"id", 7}, {"version", "1.0.0"}, {"versionChangeRemarks", "修复了若干问题"}},
    };
    return state;
}

StandinAccount *StandinState::accountByName(const QString &account)
{
    for (StandinAccount &a : accounts)
        if (a.account == account)
            return &a;
    return nullptr;
}

StandinAccount *StandinState::accountByToken(const QString &accessToken)
{
    if (accessToken.isEmpty())
        return nullptr;
    for (StandinAccount &a : accounts)
        if (a.accessToken == accessToken || a.sessions.contains(accessToken))
            return &a;
    return nullptr;
}

StandinAccount *StandinState::accountByOpenId(const QString &type, const QString &openId)
{
    if (openId.isEmpty())
        return nullptr;
    for (StandinAccount &a : accounts)
        if (a.openIds.value(type) == openId)
            return &a;
    return nullptr;
}

StandinAccount *StandinState::accountByMobile(const QString &mobile)
{
    if (mobile.isEmpty())
        return nullptr;
    for (StandinAccount &a : accounts)
        if (a.userInfo.value("mobileBindStatus").toInt() == 1 &&
            a.userInfo.value("mobile").toString() == mobile)
            return &a;
    return nullptr;
}

StandinAccount &StandinState::addAccount(const QString &account, const QString &passWord)
{
    StandinAccount a;
    a.userId = newId();
    a.account = account;
    a.passWord = passWord;
    a.userKey = QUuid::createUuid().toString(QUuid::Id128);
    // Every attribute the profile and the settings show, as the service sends them.
    a.userInfo = QJsonObject{{"userId", a.userId.toLongLong()},
                             {"account", account},
                             {"nick", account},
                             {"avatar", ""},
                             {"email", ""},
                             {"mobile", ""},
                             {"mobileBindStatus", 0},
                             {"emailBindStatus", 0},
                             {"isOAuthWeChat", false},
                             {"isOAuthQQ", false},
                             {"isOpenWeChatReminder", false},
                             {"isDefaultLockScreen", false},
                             {"lockScreenPassword", ""},
                             {"regType", 1},
                             {"syncSettings", "1,2,3"},
                             {"isEmptyPassword", false}};
    a.sysSet = defaultSettingsRow();
    // No snapshot yet: the list offers only what a restore can bring back.
    accounts.append(a);
    return accounts.last();
}

QString StandinState::imagePathOf(const QString &address) const
{
    static const QRegularExpression imagePath(QStringLiteral("^/?img/(\\d+)\\.png$"));
    const QUrl url(address);
    const bool here = url.isRelative() ||
                      ((url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
                       (url.host() == QLatin1String("127.0.0.1") ||
                        url.host() == QLatin1String("localhost") || url.host() == QLatin1String("::1")));
    const QRegularExpressionMatch m = imagePath.match(url.path());
    if (!here || !m.hasMatch() || !images.contains(m.captured(1)))
        return {};
    return QStringLiteral("img/%1.png").arg(m.captured(1));
}

void StandinState::authorise(const QString &clientId, const QString &openId)
{
    oauthStates.insert(clientId, QJsonObject{{"status", "ok"}, {"openId", openId}});
}
