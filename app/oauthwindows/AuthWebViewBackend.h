#pragma once

#include <QStringList>
#include <QUrl>
#include <QtPlugin>

#include <functional>

class QWidget;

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

// What the web view plugin (app/oauthweb) offers. Qt WebEngine lives in a
// plugin of its own, loaded when the authorisation window first opens, so
// that the program neither links nor loads it at start.
class AuthWebViewBackend
{
public:
    virtual ~AuthWebViewBackend() = default;
    // A view for the service's authorisation page: an off-the-record profile
    // of its own (no provider cookies kept), what authPageMayLoad allows
    // only, no pop-up windows, downloads or permission grants, certificate
    // errors refused.
    // `loaded` runs after every finished load and every change of address.
    virtual QWidget *createView(QWidget *parent, std::function<void()> loaded) = 0;
    virtual void load(QWidget *view, const QUrl &url) = 0;
};

#define PRELVANE_AUTH_WEBVIEW_IID "org.prelvane.AuthWebViewBackend/1"
Q_DECLARE_INTERFACE(AuthWebViewBackend, PRELVANE_AUTH_WEBVIEW_IID)
