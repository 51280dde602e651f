#include "app/oauth/view/OAuthPages.h"

#include "app/oauth/view/AuthViewProtocol.h"
#include "app/oauth/view/OAuthHelperPage.h"
#include "app/oauth/view/OAuthWaitingPage.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

OAuthPages::OAuthPages(UrlOpener &urls) : OAuthPages(urls, defaultFolders()) {}

OAuthPages::OAuthPages(UrlOpener &urls, const QStringList &folders) : m_urls(urls), m_folders(folders) {}

QStringList OAuthPages::defaultFolders()
{
    QStringList folders;
    if (QCoreApplication::instance())
        folders << QDir(QCoreApplication::applicationDirPath())
                       .absoluteFilePath(QStringLiteral("../lib/prelvane"));
    folders << QStringLiteral(PRELVANE_BUILD_PLUGIN_DIR);
    return folders;
}

bool OAuthPages::hasWebView()
{
    return !webViewProgram().isEmpty();
}

QString OAuthPages::webViewProgram()
{
    if (m_looked)
        return m_program;
    m_looked = true;
    for (const QString &folder : std::as_const(m_folders)) {
        const QFileInfo file(QDir(folder).absoluteFilePath(QLatin1String(AuthViewProtocol::ProgramName)));
        if (file.isFile() && file.isExecutable()) {
            m_program = file.absoluteFilePath();
            return m_program;
        }
    }
    if (!m_folders.isEmpty())
        qWarning().noquote() << "no web view for the authorisation window, the browser is used: no"
                             << AuthViewProtocol::ProgramName << "in" << m_folders.join(QStringLiteral(", "));
    return {};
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
