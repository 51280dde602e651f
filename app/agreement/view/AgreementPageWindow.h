#pragma once

#include <QDialog>
#include <QUrl>

class QTextBrowser;
class UrlOpener;

// A page of the application's own documents ("protocol", the user
// agreement, or "secret", the privacy policy) in a small modal window.
class AgreementPageWindow : public QDialog
{
    Q_OBJECT
public:
    // Opens the page over `parent` (application-modal without one); the
    // window deletes itself when closed. Its links to the web go to `urls`
    // (none: they open nothing).
    static AgreementPageWindow *open(const QString &page, QWidget *parent = nullptr,
                                     UrlOpener *urls = nullptr);

    // "qrc:/pages/<page>.html"; an unknown page gives the privacy policy.
    static QUrl pageUrl(const QString &page);

    QUrl url() const { return m_url; }
    QTextBrowser *textView() const { return m_view; }

signals:
    // A link to the web in the page was clicked.
    void linkClicked(const QUrl &url);

private:
    AgreementPageWindow(const QUrl &url, QWidget *parent);

    QUrl m_url;
    QTextBrowser *m_view;
};
