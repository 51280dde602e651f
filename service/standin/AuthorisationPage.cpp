#include "service/standin/AuthorisationPage.h"

#include "service/standin/StandinService.h"
#include "service/standin/StandinState.h"

namespace {

StandinWebPages::Page page(const QString &body)
{
    const QString html =
        QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>互联登录</title>"
                       "</head><body style=\"font-family:sans-serif;text-align:center\">%1"
                       "</body></html>")
            .arg(body);
    return {200, html.toUtf8(), {}};
}

// "授权": the account bound to the provider, or a fresh identity when binding.
StandinWebPages::Page grant(StandinState &state, const QString &clientId, bool qq, const QString &name,
                            const QString &type)
{
    const QString bindType = qq ? QStringLiteral("1") : QStringLiteral("2");
    if (type == QLatin1String("bind")) {
        // A fresh identity, as if the user authorised another account of the provider.
        state.authorise(clientId,
                        (qq ? QStringLiteral("qq-open-") : QStringLiteral("wx-open-")) + state.newId());
        return page(QStringLiteral("<p>已授权，请返回应用</p>"));
    }
    QString openId;
    for (const StandinAccount &a : std::as_const(state.accounts))
        if (!a.openIds.value(bindType).isEmpty()) {
            openId = a.openIds.value(bindType);
            break;
        }
    if (openId.isEmpty()) {
        state.oauthStates.insert(clientId, QJsonObject{{"status", "unbound"}});
        return page(QStringLiteral("<p>这个%1还没有绑定任何账号。请先用账号和密码登录，"
                                   "再在设置的“账号”页绑定%1。</p>")
                        .arg(name));
    }
    state.authorise(clientId, openId);
    return page(QStringLiteral("<p>已授权，请返回应用</p>"));
}

} // namespace

std::optional<StandinWebPages::Page> AuthorisationPage::answer(const StandinRequest &req, StandinState &state)
{
    if (!req.path.startsWith(QLatin1String("oauth/jump")))
        return std::nullopt;
    const QString clientId = req.query.queryItemValue(QStringLiteral("clientId"), QUrl::FullyDecoded);
    const QString provider = req.query.queryItemValue(QStringLiteral("oauthType"), QUrl::FullyDecoded);
    const QString type = req.query.queryItemValue(QStringLiteral("type"), QUrl::FullyDecoded);
    if (!state.oauthStates.contains(clientId))
        return page(QStringLiteral("<p>授权信息已失效，请关闭窗口后重试</p>"));
    const bool qq = provider == QLatin1String("qq");
    const QString name = qq ? QStringLiteral("QQ") : QStringLiteral("微信");
    if (req.path == QLatin1String("oauth/jump")) {
        const QString query = QStringLiteral("clientId=%1&oauthType=%2&type=%3")
                                  .arg(QString::fromLatin1(QUrl::toPercentEncoding(clientId)),
                                       QString::fromLatin1(QUrl::toPercentEncoding(provider)),
                                       QString::fromLatin1(QUrl::toPercentEncoding(type)));
        return page(QStringLiteral("<h2>%1授权</h2><p>授权编号 %2</p>"
                                   "<p><a id=\"grant\" href=\"/oauth/jump/grant?%3\">授权</a>　"
                                   "<a id=\"deny\" href=\"/oauth/jump/deny?%3\">取消</a></p>")
                        .arg(name, clientId.toHtmlEscaped(), query.toHtmlEscaped()));
    }
    if (req.path == QLatin1String("oauth/jump/grant"))
        return grant(state, clientId, qq, name, type);
    if (req.path == QLatin1String("oauth/jump/deny")) {
        state.oauthStates.insert(
            clientId,
            QJsonObject{{"status", "unbound"}, {"code", 300}, {"msg", StandinService::CancelledText}});
        return page(QStringLiteral("<p>已取消授权</p>"));
    }
    return std::nullopt;
}
