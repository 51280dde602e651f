#pragma once

#include "platform/base/UrlOpener.h"

#include <QObject>
#include <QString>

class UserFeedback;

// Links go to the desktop's opener (xdg-open), whose exit status tells
// whether they opened; Qt's own opener says nothing useful and prints the
// address (a signed one carries the sign-in token) on failure. A link that
// did not open is shown in a sheet with its address and a button that copies
// it. The opener's output is dropped, so the address reaches no log.
class DesktopUrlOpener final : public UrlOpener
{
public:
    explicit DesktopUrlOpener(UserFeedback *feedback = nullptr, QString program = QStringLiteral("xdg-open"));
    ~DesktopUrlOpener() override;

    // The report of a link that did not open, and its buttons.
    static QString notOpenedText(const QUrl &url);
    static QString copyTitle() { return QStringLiteral("复制链接"); }
    static QString closeTitle() { return QStringLiteral("关闭"); }

protected:
    void open(const QUrl &url, Done done) override;

private:
    void notOpened(const QUrl &url, const Done &done);

    UserFeedback *m_feedback;
    QString m_program;
    QObject m_launches; // the openers still running
};
