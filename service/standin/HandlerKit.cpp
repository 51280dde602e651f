#include "service/standin/HandlerKit.h"

#include "service/standin/StandinService.h"
#include "service/standin/StandinState.h"

#include <QJsonValue>

namespace HandlerKit {

QString param(const StandinRequest &request, const char *key)
{
    const QJsonValue v = request.params.value(QLatin1String(key));
    if (v.isDouble()) {
        // Outside the 64-bit range the conversion is undefined: such a number reads as none.
        const double d = v.toDouble();
        return d > -9.2e18 && d < 9.2e18 ? QString::number(qint64(d)) : QString();
    }
    return v.toString();
}

qint64 bumpVersion(StandinAccount &user, qint64 StandinAccount::*part)
{
    ++user.version;
    if (part)
        user.*part = user.version;
    return user.version;
}

QJsonObject versionData(StandinAccount &user, qint64 StandinAccount::*part)
{
    return QJsonObject{{"version", QString::number(bumpVersion(user, part))}};
}

} // namespace HandlerKit
