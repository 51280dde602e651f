#include "app/services/DesktopUrlOpener.h"

#include "platform/base/UserFeedback.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>

#include <memory>

DesktopUrlOpener::DesktopUrlOpener(UserFeedback *feedback, QString program)
    : m_feedback(feedback), m_program(std::move(program))
{
}

DesktopUrlOpener::~DesktopUrlOpener()
{
    // An opener still running is left to itself: nobody is told about it any more.
    for (QProcess *process : m_launches.findChildren<QProcess *>(Qt::FindDirectChildrenOnly))
        process->disconnect();
}

void DesktopUrlOpener::open(const QUrl &url, Done done)
{
    if (!url.isValid() || url.isEmpty() || url.isRelative()) {
        QTimer::singleShot(0, &m_launches, [this, url, done] { notOpened(url, done); });
        return;
    }
    auto *process = new QProcess(&m_launches);
    // What the opener prints names the address: it goes nowhere.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->setStandardInputFile(QProcess::nullDevice());
    auto answered = std::make_shared<bool>(false);
    const auto answer = [this, process, url, done, answered](bool opened) {
        if (*answered)
            return;
        *answered = true;
        process->deleteLater();
        if (!opened)
            notOpened(url, done);
        else if (done)
            done(true);
    };
    QObject::connect(process, &QProcess::errorOccurred, process, [answer](QProcess::ProcessError error) {
        // A crash or a failed start; a time-out or a read error says nothing yet.
        if (error == QProcess::FailedToStart || error == QProcess::Crashed)
            answer(false);
    });
    QObject::connect(process, &QProcess::finished, process, [answer](int code, QProcess::ExitStatus status) {
        answer(status == QProcess::NormalExit && code == 0);
    });
    process->start(m_program, {url.toString(QUrl::FullyEncoded)});
}

void DesktopUrlOpener::notOpened(const QUrl &url, const Done &done)
{
    if (done)
        done(false);
    if (!m_feedback)
        return;
    const QString address = url.toString();
    m_feedback->showChoice(notOpenedText(url), copyTitle(), closeTitle(), UserFeedback::Asker{},
                           [address](bool copy) {
                               if (copy && QGuiApplication::clipboard())
                                   QGuiApplication::clipboard()->setText(address);
                           });
}

QString DesktopUrlOpener::notOpenedText(const QUrl &url)
{
    return QStringLiteral("无法打开链接，请复制到浏览器中打开：\n%1").arg(url.toString());
}
