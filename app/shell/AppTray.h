#pragma once

#include <QObject>

class QAction;
class QMenu;
class QSystemTrayIcon;
class UserNotificationCenter;

// The tray icon and its menu ("显示 Prelvane", "帮助", "退出登录", "退出"). The
// menu stands even without a tray icon; where the desktop has no notification
// service, reminders show as the icon's balloons.
class AppTray : public QObject
{
    Q_OBJECT
public:
    // Without a tray on the desktop no icon is made and closing the last window quits: nothing could bring a
    // hidden one back. With `iconWanted` false (tests) neither.
    AppTray(UserNotificationCenter &notifications, bool iconWanted, QObject *parent = nullptr);
    ~AppTray() override;

    // "退出登录" is offered while someone is signed in.
    void setSignedIn(bool signedIn);

    QSystemTrayIcon *icon() const { return m_icon; }
    QMenu *menu() const { return m_menu; }
    QAction *logoutAction() const { return m_logoutAction; }

signals:
    // "显示 Prelvane", or a click on the icon.
    void showRequested();
    void helpRequested();
    void logoutRequested();
    void quitRequested();

private:
    void makeIcon(UserNotificationCenter &notifications);

    QMenu *m_menu = nullptr;
    QAction *m_logoutAction = nullptr;
    QSystemTrayIcon *m_icon = nullptr;
};
