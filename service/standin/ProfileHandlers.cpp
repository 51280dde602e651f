#include "service/standin/ProfileHandlers.h"

#include "service/standin/HandlerKit.h"

using Context = StandinService::Context;
using Method = StandinService::Route::Method;
using R = StandinReply;

namespace {

R modify(Context &c)
{
    for (auto it = c.request.params.begin(); it != c.request.params.end(); ++it)
        if (it.key() != QLatin1String("version"))
            c.user->userInfo.insert(it.key(), it.value());
    // One of our images is kept by its path, so that it outlives this run's port.
    const QString image = c.state.imagePathOf(c.user->userInfo.value("avatar").toString());
    if (!image.isEmpty())
        c.user->userInfo.insert("avatar", image);
    const QJsonObject reply = HandlerKit::versionData(*c.user, &StandinAccount::userInfoVersion);
    return R::ok(reply);
}

R upload(const StandinService &service, Context &c)
{
    if (c.request.images.isEmpty())
        return R::error(400, QStringLiteral("没有收到图片"));
    // The client sends JPEG bytes under an image/png part; PNG is taken too.
    const QByteArray &bytes = c.request.images.constFirst();
    if (!bytes.startsWith("\x89PNG\r\n\x1a\n") && !bytes.startsWith("\xff\xd8\xff"))
        return R::error(400, QStringLiteral("图片格式不正确"));
    const QString id = c.state.newId();
    c.state.images.insert(id, c.request.images.constFirst());
    const QString address = service.requestBase(c.request) + QStringLiteral("img/%1.png").arg(id);
    return R::ok(QJsonObject{{"filePath", address}}, R::Form::Plain);
}

} // namespace

QList<StandinService::Route> ProfileHandlers::routes(StandinService &service)
{
    return {
        {"user/userInfo", Method::Get,
         [&service](Context &c) { return R::ok(service.servedProfile(*c.user, c.request)); }},
        {"user/userInfo/modify", Method::Post, modify},
        {"tool/upload/img", Method::Post, [&service](Context &c) { return upload(service, c); }},
    };
}
