#include "service/standin/SettingsHandlers.h"

#include "service/standin/HandlerKit.h"

#include <QRandomGenerator>

using HandlerKit::param;
using Context = StandinService::Context;
using Method = StandinService::Route::Method;
using R = StandinReply;

namespace {

// The proof of a push ("validateType" 1: the login password, 2: the last
// code sent); empty when it holds, else the refusal's text.
QString proofRefusal(Context &c)
{
    const QString type = param(c.request, "validateType");
    const QString proof = param(c.request, "vCode");
    if (type == QLatin1String("1")) {
        const bool hasPassword =
            !c.user->passWord.isEmpty() && !c.user->userInfo.value("isEmptyPassword").toBool();
        return hasPassword && proof == c.user->passWord ? QString() : QStringLiteral("密码错误");
    }
    if (type == QLatin1String("2")) {
        const QString code = c.state.vCodes.value(c.user->userId);
        if (code.isEmpty() || proof != code)
            return QStringLiteral("验证码错误");
        // A code proves one request.
        c.state.vCodes.remove(c.user->userId);
        return {};
    }
    return QStringLiteral("请先验证身份");
}

R sendCode(StandinService &service, Context &c)
{
    const QString mobile = param(c.request, "account");
    if (mobile.isEmpty())
        return R::error(300, QStringLiteral("账号不能为空"));
    StandinAccount *a = c.state.accountByMobile(mobile);
    if (!a)
        return R::error(300, QStringLiteral("该手机号未绑定"));
    const QString code =
        QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(1000000), 6, 10, QLatin1Char('0'));
    c.state.vCodes.insert(a->userId, code);
    emit service.codeIssued(mobile, code);
    return R::ok();
}

R modify(Context &c)
{
    for (auto it = c.request.params.begin(); it != c.request.params.end(); ++it)
        if (it.key() != QLatin1String("version"))
            c.user->sysSet.insert(it.key(), it.value());
    const QJsonObject reply = HandlerKit::versionData(*c.user, &StandinAccount::sysSetVersion);
    return R::ok(reply);
}

R modifyDigest(Context &c)
{
    if (const QString refusal = proofRefusal(c); !refusal.isEmpty())
        return R::error(300, refusal);
    const QString cycle = param(c.request, "timerPushCycle");
    static const QStringList cycles{"0", "1", "2", "3"};
    if (!cycles.contains(cycle))
        return R::error(300, QStringLiteral("推送周期不正确"));
    // Only the digest's own keys: the proof is never kept.
    c.user->sysSet.insert("timerPushCycle", cycle.toInt()); // a number, as the row is served
    for (const char *key : {"timerPushCTypes", "timerPushCycleTime", "timerPushEmail"})
        if (c.request.params.contains(QLatin1String(key)))
            c.user->sysSet.insert(QLatin1String(key), param(c.request, key));
    const QJsonObject reply = HandlerKit::versionData(*c.user, &StandinAccount::sysSetVersion);
    return R::ok(reply);
}

R pushOnce(const StandinService &service, Context &c)
{
    if (const QString refusal = proofRefusal(c); !refusal.isEmpty())
        return R::error(300, refusal);
    if (param(c.request, "address").trimmed().isEmpty())
        return R::error(300, QStringLiteral("邮箱不能为空"));
    const QString classIds = param(c.request, "classIds");
    if (c.request.params.contains(QLatin1String("classIds"))) {
        const QStringList ids = classIds.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (ids.isEmpty())
            return R::error(300, QStringLiteral("分类不存在"));
        for (const QString &id : ids)
            if (!service.categoryExists || !service.categoryExists(*c.user, id.trimmed()))
                return R::error(300, QStringLiteral("分类不存在"));
    }
    c.user->sysSet.insert("pushEmailCount", c.user->sysSet.value("pushEmailCount").toInt() + 1);
    const QJsonObject reply = HandlerKit::versionData(*c.user, &StandinAccount::sysSetVersion);
    return R::ok(reply);
}

} // namespace

QList<StandinService::Route> SettingsHandlers::routes(StandinService &service)
{
    return {
        {"user/sysSet", Method::Get, [](Context &c) { return R::ok(c.user->sysSet); }},
        {"user/sysSet/modify", Method::Post, modify},
        {"user/sysSet/timePush/modify", Method::Post, modifyDigest},
        {"user/data/push/content", Method::Post, [&service](Context &c) { return pushOnce(service, c); }},
        {"tool/sendVCode", Method::Post, [&service](Context &c) { return sendCode(service, c); }},
    };
}
