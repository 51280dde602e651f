#pragma once

#include "app/oauth/presenter/AuthWebPage.h"

#include <QPointer>
#include <QProcess>
#include <QUrl>

class QWidget;
class UrlOpener;

// The authorisation window as the web view program (prelvane-authview) shows
// it: started when the page loads, its lines turned into the page's signals.
// Should the program not start or end before its window showed, the page
// falls back to the desktop's browser with the waiting dialog.
class OAuthHelperPage final : public AuthWebPage
{
    Q_OBJECT
public:
    OAuthHelperPage(const QString &program, UrlOpener &urls, QWidget *parentWindow, const QString &title);
    ~OAuthHelperPage() override;

    void load(const QUrl &url) override;
    void close() override;

    // The browser page taken over after the program failed (null until then).
    AuthWebPage *fallback() const { return m_fallback; }
    QProcess *process() const { return m_process; }

private:
    void readLines();
    void ended();
    void fallBack();
    // Lets a running program go without waiting: it ends at the end of its input,
    // and is killed should it not.
    void release();

    QString m_program;
    UrlOpener &m_urls;
    QPointer<QWidget> m_parentWindow;
    QString m_title;
    QUrl m_url;
    QProcess *m_process = nullptr;
    AuthWebPage *m_fallback = nullptr;
    QByteArray m_pending;
    bool m_shown = false;
    bool m_closing = false;
};
