#include "app/oauth/view/OAuthHelperPage.h"

#include "app/oauth/view/AuthViewProtocol.h"
#include "app/oauth/view/OAuthWaitingPage.h"

#include <QDebug>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

namespace {

// How long a released program may take to end by itself before it is killed.
constexpr int ReleaseMsecs = 5000;

} // namespace

OAuthHelperPage::OAuthHelperPage(const QString &program, UrlOpener &urls, QWidget *parentWindow,
                                 const QString &title)
    : m_program(program), m_urls(urls), m_parentWindow(parentWindow), m_title(title)
{
}

OAuthHelperPage::~OAuthHelperPage()
{
    m_closing = true;
    release();
    delete m_fallback;
}

void OAuthHelperPage::load(const QUrl &url)
{
    m_url = url;
    if (m_fallback) {
        m_fallback->load(url);
        return;
    }
    if (m_process) {
        // A second address for a window already open.
        m_process->write(url.toEncoded() + '\n');
        return;
    }
    QStringList args{QLatin1String(AuthViewProtocol::TitleOption), m_title};
    if (m_parentWindow && QGuiApplication::platformName() == QLatin1String("xcb"))
        args << QLatin1String(AuthViewProtocol::ParentOption) << QString::number(m_parentWindow->winId());
    m_process = new QProcess(this);
    // Its warnings join the program's own.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(m_process, &QProcess::readyReadStandardOutput, this, &OAuthHelperPage::readLines);
    connect(m_process, &QProcess::finished, this, &OAuthHelperPage::ended);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            ended();
    });
    m_process->start(m_program, args);
    m_process->write(url.toEncoded() + '\n');
}

void OAuthHelperPage::close()
{
    m_closing = true;
    if (m_fallback)
        m_fallback->close();
    release();
}

void OAuthHelperPage::readLines()
{
    if (!m_process)
        return;
    m_pending += m_process->readAllStandardOutput();
    qsizetype end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(end).trimmed();
        m_pending.remove(0, end + 1);
        if (line == AuthViewProtocol::Shown) {
            m_shown = true;
        } else if (line == AuthViewProtocol::Loaded) {
            if (!m_closing)
                emit pageLoaded();
        } else if (line == AuthViewProtocol::Closed) {
            if (!m_closing) {
                m_closing = true;
                emit closedByUser();
            }
            return;
        }
    }
}

void OAuthHelperPage::ended()
{
    if (!m_process)
        return;
    readLines();
    QProcess *process = m_process;
    m_process = nullptr;
    process->deleteLater();
    if (m_closing)
        return;
    if (!m_shown) {
        qWarning().noquote() << "the web view program did not show its window, the browser is used:"
                             << process->errorString();
        fallBack();
        return;
    }
    // The window went without the user's closing (the engine ended): the
    // authorisation cannot go on in it.
    m_closing = true;
    emit closedByUser();
}

void OAuthHelperPage::fallBack()
{
    auto *page = new OAuthWaitingPage(m_urls, m_parentWindow, m_title);
    m_fallback = page;
    connect(page, &AuthWebPage::closedByUser, this, [this] {
        if (!m_closing) {
            m_closing = true;
            emit closedByUser();
        }
    });
    page->load(m_url);
}

void OAuthHelperPage::release()
{
    QProcess *process = m_process;
    m_process = nullptr;
    if (!process)
        return;
    process->disconnect(this);
    process->setParent(nullptr);
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    process->write(QByteArray(AuthViewProtocol::Close) + '\n');
    process->closeWriteChannel();
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    QTimer::singleShot(ReleaseMsecs, process, [process] { process->kill(); });
}
