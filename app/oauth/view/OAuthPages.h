#pragma once

#include "app/oauth/presenter/AuthWebPageFactory.h"

#include <QString>
#include <QStringList>

class UrlOpener;

// The program's authorisation pages: the web view program (prelvane-authview)
// shows the page where it is found, in lib/prelvane beside the program's folder
// (installed) or in the build's plugin folder; where it is missing (or does not
// start), the page opens in the desktop's browser with the waiting dialog.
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
    static QStringList defaultFolders();

private:
    UrlOpener &m_urls;
    QStringList m_folders;
    QString m_program;
    bool m_looked = false;
};
