#pragma once

#include <QStringList>
#include <QUrl>

// Whether the authorisation view may load an address, as a page or as a part
// of one: https from anywhere, plain http only from this machine (the
// stand-in service); data: and blob: parts the page made itself. Nothing else.
inline bool authPageMayLoad(const QUrl &url, bool partOfPage = false)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (partOfPage && (scheme == QLatin1String("data") || scheme == QLatin1String("blob")))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host().toLower();
    if (host == QLatin1String("localhost") || host == QLatin1String("::1"))
        return true;
    const QStringList parts = host.split(QLatin1Char('.'));
    if (parts.size() != 4 || parts.first() != QLatin1String("127"))
        return false;
    for (const QString &part : parts) {
        bool ok = false;
        const int value = part.toInt(&ok);
        if (!ok || value < 0 || value > 255 || part.size() > 3)
            return false;
    }
    return true;
}
