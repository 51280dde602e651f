#include "service/standin/NoteFallbackHandlers.h"

#include "service/standin/HandlerKit.h"

#include <QJsonArray>

using Context = StandinService::Context;
using Method = StandinService::Route::Method;
using R = StandinReply;

namespace {

R noChanges(Context &c)
{
    const QString version = QString::number(c.user->version);
    if (c.request.method == "GET")
        return R::ok(QJsonObject{{"version", version},
                                 {"syncClassResult", QJsonObject{{"datas", QJsonArray()}}},
                                 {"syncContentResult", QJsonObject{{"datas", QJsonArray()}}}});
    return R::ok(QJsonObject{{"result", true},
                             {"version", version},
                             {"syncClassResult", QJsonArray()},
                             {"syncContentResult", QJsonArray()}});
}

R versions(Context &c)
{
    return R::ok(QJsonObject{{"userVersion", QString::number(c.user->version)},
                             {"teamVersions", c.user->teamVersions}},
                 R::Form::Plain);
}

R noRecords(Context &)
{
    return R::ok(QJsonObject{{"datas", QJsonArray()}});
}

} // namespace

QList<StandinService::Route> NoteFallbackHandlers::routes()
{
    return {
        {"note/sync", Method::GetOrPost, noChanges},
        {"user/versionNums", Method::Post, versions},
        {"note/revokeCompleted", Method::Post,
         [](Context &c) { return R::ok(HandlerKit::versionData(*c.user)); }},
        {"note/log/completed", Method::Get, noRecords},
        {"note/log/timeAxis", Method::Get, noRecords},
        {"note/logDel", Method::Post, [](Context &) { return R::ok(); }},
        {"note/content/search", Method::Get, noRecords},
        {"sys/terminal/list", Method::Post, [](Context &c) { return R::ok(c.state.terminals); }},
    };
}
