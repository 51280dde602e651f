#pragma once

#include <QObject>
#include <QString>

class AppEvents;
class Context;
class UserNotificationCenter;
struct UserNotification;

// Where the program's desktop notifications lead. A click on a note's
// notification selects the note (the program comes to the front first); one
// whose note is gone is withdrawn instead. A delivery refreshes the lists. The
// notice of a failed auto-login brings the login window.
class NotificationRouter : public QObject
{
    Q_OBJECT
public:
    // Hears the centre's clicks and deliveries from now on; the notes are looked up in `store`.
    NotificationRouter(Context &store, UserNotificationCenter &center, AppEvents &events,
                       QObject *parent = nullptr);

    void notificationActivated(const UserNotification &notification);
    void notificationDelivered(const UserNotification &notification);

    // The desktop notification of an auto-login that could not sign in while no window was shown: without it
    // the program would sit in the tray signed out, and no reminder would come.
    void tellAutoLoginFailed();
    static inline const QString AutoLoginFailedId = QStringLiteral("prelvane-auto-login-failed");
    static QString autoLoginFailedText()
    {
        return QStringLiteral("自动登录未成功，请打开 Prelvane 登录，否则不会收到提醒。");
    }

signals:
    // The window in front should come to the front (a click leads to it).
    void frontRequested();

private:
    Context &m_store;
    UserNotificationCenter &m_center;
    AppEvents &m_events;
};
