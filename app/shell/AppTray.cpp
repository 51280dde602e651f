#include "app/shell/AppTray.h"

#include "app/uikit/AppImages.h"
#include "platform/notifications/DesktopUserNotificationCenter.h"
#include "platform/notifications/UserNotification.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>

AppTray::AppTray(UserNotificationCenter &notifications, bool iconWanted, QObject *parent)
    : QObject(parent), m_menu(new QMenu)
{
    m_menu->addAction(QStringLiteral("显示 Prelvane"), this, &AppTray::showRequested);
    m_menu->addAction(QStringLiteral("帮助"), this, &AppTray::helpRequested);
    m_menu->addSeparator();
    m_logoutAction = m_menu->addAction(QStringLiteral("退出登录"), this, &AppTray::logoutRequested);
    m_menu->addSeparator();
    m_menu->addAction(QStringLiteral("退出"), this, &AppTray::quitRequested);
    setSignedIn(false);
    if (!iconWanted || !QSystemTrayIcon::isSystemTrayAvailable()) {
        QApplication::setQuitOnLastWindowClosed(iconWanted);
        return;
    }
    QApplication::setQuitOnLastWindowClosed(false);
    makeIcon(notifications);
}

AppTray::~AppTray()
{
    delete m_menu;
}

void AppTray::setSignedIn(bool signedIn)
{
    m_logoutAction->setEnabled(signedIn);
}

void AppTray::makeIcon(UserNotificationCenter &notifications)
{
    m_icon = new QSystemTrayIcon(AppImages::icon(QStringLiteral("app_icon")), this);
    m_icon->setToolTip(QStringLiteral("Prelvane 便签"));
    m_icon->setContextMenu(m_menu);
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            emit showRequested();
    });
    m_icon->show();
    // Without a desktop notification service, reminders show as this icon's balloons.
    if (auto *desktop = qobject_cast<DesktopUserNotificationCenter *>(&notifications)) {
        QPointer<QSystemTrayIcon> icon = m_icon;
        desktop->setFallback([icon](const UserNotification &n) {
            if (!icon)
                return false;
            icon->showMessage(n.title, n.informativeText, QSystemTrayIcon::Information, 10000);
            return true;
        });
        connect(m_icon, &QSystemTrayIcon::messageClicked, desktop,
                &DesktopUserNotificationCenter::fallbackClicked);
    }
}
