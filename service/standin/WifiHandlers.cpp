#include "service/standin/WifiHandlers.h"

#include "service/standin/HandlerKit.h"

using HandlerKit::param;
using Context = StandinService::Context;
using Method = StandinService::Route::Method;
using R = StandinReply;

namespace {

R addNetwork(Context &c)
{
    const QString id = c.state.newId();
    c.user->wifis.append(QJsonObject{
        {"wifiId", id}, {"name", param(c.request, "name")}, {"alias", param(c.request, "alias")}});
    return R::ok(QJsonObject{{"wifiId", id}});
}

R renameNetwork(Context &c)
{
    for (int i = 0; i < c.user->wifis.size(); ++i) {
        QJsonObject w = c.user->wifis[i].toObject();
        if (w.value("name").toString() == param(c.request, "name")) {
            w.insert("alias", param(c.request, "alias"));
            c.user->wifis[i] = w;
            return R::ok();
        }
    }
    return R::error(404, QStringLiteral("没有这个网络"));
}

R removeNetwork(Context &c)
{
    for (int i = 0; i < c.user->wifis.size(); ++i)
        if (c.user->wifis[i].toObject().value("name").toString() == param(c.request, "name")) {
            c.user->wifis.removeAt(i);
            return R::ok();
        }
    return R::error(404, QStringLiteral("没有这个网络"));
}

} // namespace

QList<StandinService::Route> WifiHandlers::routes()
{
    return {
        {"user/wifi/list", Method::Get, [](Context &c) { return R::ok(c.user->wifis); }},
        {"user/wifi/add", Method::Post, addNetwork},
        {"user/wifi/modify", Method::Post, renameNetwork},
        {"user/wifi/delete", Method::Post, removeNetwork},
    };
}
