#include "service/standin/SnapshotHandlers.h"

#include "service/standin/HandlerKit.h"

using Context = StandinService::Context;
using Method = StandinService::Route::Method;
using R = StandinReply;

QList<StandinService::Route> SnapshotHandlers::routes()
{
    return {
        {"user/data/snapshot/list", Method::Get, [](Context &c) { return R::ok(c.user->snapshots); }},
        {"user/data/snapshot/restore", Method::Post,
         [](Context &c) {
             const QString date = HandlerKit::param(c.request, "snapshotDate");
             for (const QJsonValue &s : std::as_const(c.user->snapshots))
                 if (s.toObject().value("snapshotDate").toString() == date)
                     return R::ok(HandlerKit::versionData(*c.user));
             return R::error(404, QStringLiteral("没有这个快照"));
         }},
    };
}
