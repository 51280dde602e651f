#include "service/standin/SignInHandlers.h"

#include "service/standin/HandlerKit.h"

using HandlerKit::param;
using Context = StandinService::Context;
using Method = StandinService::Route::Method;
using R = StandinReply;

namespace {

R signIn(StandinState &state, StandinAccount &a)
{
    // Every sign-in is a session of its own; the earlier ones stay valid.
    a.accessToken = QStringLiteral("tok-%1").arg(state.newId());
    a.sessions.append(a.accessToken);
    return R::ok(QJsonObject{{"accessToken", a.accessToken}, {"userKey", a.userKey}, {"userId", a.userId}});
}

R byPassword(Context &c)
{
    StandinAccount *a = c.state.accountByName(param(c.request, "account"));
    if (!a || a->passWord != param(c.request, "passWord"))
        return R::error(301, QStringLiteral("账号或密码错误"));
    return signIn(c.state, *a);
}

R byIdentity(Context &c)
{
    StandinAccount *a = c.state.accountByOpenId(param(c.request, "type"), param(c.request, "openId"));
    if (!a)
        return R::error(302, QStringLiteral("该账号尚未绑定"));
    return signIn(c.state, *a);
}

R newClientId(Context &c)
{
    const QString id = QStringLiteral("tmp%1").arg(c.state.newId());
    c.state.oauthStates.insert(id, QJsonObject{{"status", "unauthorized"}});
    return R::ok(id, R::Form::EncryptedText);
}

R clientIdState(Context &c)
{
    QJsonObject st =
        c.state.oauthStates.value(param(c.request, "clientId"), QJsonObject{{"status", "unauthorized"}});
    // Pending and refused states carry their code and message; the
    // status goes in the data whatever the code.
    R r = R::ok();
    if (st.contains("code")) {
        r.code = st.take("code").toInteger();
        r.msg = st.take("msg").toString();
    } else if (st.value("status").toString() == QLatin1String("unauthorized")) {
        r.code = 201;
        r.msg = StandinService::PendingText;
    }
    r.data = st;
    return r;
}

R bind(Context &c)
{
    const QString type = param(c.request, "bindType");
    const QString openId = param(c.request, "openId");
    if ((type != QLatin1String("1") && type != QLatin1String("2")) || openId.isEmpty())
        return R::error(300, QStringLiteral("绑定失败"));
    StandinAccount *holder = c.state.accountByOpenId(type, openId);
    if (holder && holder->userId != c.user->userId)
        return R::error(300, QStringLiteral("该账号已绑定其他用户"));
    c.user->openIds.insert(type, openId);
    c.user->userInfo.insert(type == QLatin1String("1") ? "isOAuthQQ" : "isOAuthWeChat", true);
    HandlerKit::bumpVersion(*c.user, &StandinAccount::userInfoVersion);
    R r = R::ok();
    r.msg = QStringLiteral("绑定成功");
    return r;
}

R unbind(Context &c)
{
    const QString type = param(c.request, "clearBindType");
    if (!c.user->openIds.contains(type))
        return R::error(300, QStringLiteral("尚未绑定"));
    // Another way to sign in must remain: the password or the other provider.
    const bool hasPassword =
        !c.user->passWord.isEmpty() && !c.user->userInfo.value("isEmptyPassword").toBool();
    bool otherIdentity = false;
    for (auto it = c.user->openIds.cbegin(); it != c.user->openIds.cend(); ++it)
        if (it.key() != type && !it.value().isEmpty())
            otherIdentity = true;
    if (!hasPassword && !otherIdentity)
        return R::error(300, QStringLiteral("请先设置登录密码，再解除绑定"));
    c.user->openIds.remove(type);
    c.user->userInfo.insert(type == QLatin1String("1") ? "isOAuthQQ" : "isOAuthWeChat", false);
    HandlerKit::bumpVersion(*c.user, &StandinAccount::userInfoVersion);
    R r = R::ok();
    r.msg = QStringLiteral("解绑成功");
    return r;
}

} // namespace

QList<StandinService::Route> SignInHandlers::routes()
{
    return {
        {"user/login", Method::Post, byPassword},
        {"user/login/oauth", Method::Post, byIdentity},
        {"tool/oauthTempId", Method::Post, newClientId},
        {"tool/checkOAuthState", Method::Post, clientIdState},
        {"sys/oauthKey", Method::Get,
         [](Context &c) { return R::ok(c.state.autoJumpKey, R::Form::EncryptedText); }},
        {"user/safe/oauth/bind", Method::Post, bind},
        {"user/safe/oauth/clearBind", Method::Post, unbind},
    };
}
