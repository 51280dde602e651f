#include "app/oauth/view/OAuthPages.h"

#include "app/oauth/view/AuthViewProtocol.h"
#include "app/oauth/view/OAuthHelperPage.h"
#include "app/oauth/view/OAuthWaitingPage.h"

#include <QApplication>
#include <QDebug>
#include <QFileInfo>
#include <QWidget>

OAuthPages::OAuthPages(UrlOpener &urls) : OAuthPages(urls, PluginFolder::defaultFolders()) {}

OAuthPages::OAuthPages(UrlOpener &urls, const QStringList &folders)
    : m_urls(urls), m_plugin(QLatin1String(AuthViewProtocol::ProgramName), folders)
{
}

bool OAuthPages::hasWebView()
{
    return !webViewProgram().isEmpty();
}

QString OAuthPages::webViewProgram()
{
    if (m_plugin.looked())
        return m_plugin.path();
    const QString program = m_plugin.find([](const QString &path, QString &error) {
        const QFileInfo file(path);
        if (file.isFile() && file.isExecutable())
            return true;
        error = path + QStringLiteral(" is no program");
        return false;
    });
    if (program.isEmpty() && !m_plugin.folders().isEmpty())
        qWarning().noquote() << "no web view for the authorisation window, the browser is used:"
                             << m_plugin.error();
    return program;
}

AuthWebPage *OAuthPages::openPage(const QString &title, const QObject *anchor)
{
    QWidget *window = nullptr;
    if (auto *w = qobject_cast<const QWidget *>(anchor))
        window = w->window();
    if (!window)
        window = QApplication::activeWindow();
    if (const QString program = webViewProgram(); !program.isEmpty())
        return new OAuthHelperPage(program, m_urls, window, title);
    return new OAuthWaitingPage(m_urls, window, title);
}
