#pragma once

#include "app/oauth/presenter/AuthWebPageFactory.h"
#include "platform/base/PluginFolder.h"

#include <QString>
#include <QStringList>

class UrlOpener;

// The program's authorisation pages: the web view program (prelvane-authview)
// shows the page where the plugin folder has it; where it is missing (or does
// not start), the page opens in the desktop's browser with the waiting dialog.
class OAuthPages final : public AuthWebPageFactory
{
public:
    explicit OAuthPages(UrlOpener &urls);
    // Pages that look for the web view program only in these folders (none:
    // always the browser).
    OAuthPages(UrlOpener &urls, const QStringList &folders);
    OAuthPages(const OAuthPages &) = delete;
    OAuthPages &operator=(const OAuthPages &) = delete;

    AuthWebPage *openPage(const QString &title, const QObject *anchor) override;
    bool hasWebView();
    // The web view program's path, empty when none was found.
    QString webViewProgram();

private:
    UrlOpener &m_urls;
    PluginFolder m_plugin;
};
