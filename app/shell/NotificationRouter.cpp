#include "app/shell/NotificationRouter.h"

#include "core/model/NoteDetail.h"
#include "platform/base/AppEvents.h"
#include "platform/base/Clock.h"
#include "platform/notifications/UserNotification.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/store/Context.h"

NotificationRouter::NotificationRouter(Context &store, UserNotificationCenter &center, AppEvents &events,
                                       QObject *parent)
    : QObject(parent), m_store(store), m_center(center), m_events(events)
{
    connect(&center, &UserNotificationCenter::didActivateNotification, this,
            &NotificationRouter::notificationActivated);
    connect(&center, &UserNotificationCenter::didDeliverNotification, this,
            &NotificationRouter::notificationDelivered);
}

void NotificationRouter::notificationActivated(const UserNotification &notification)
{
    const QString cId = notification.identifier;
    if (cId.isEmpty())
        return;
    if (cId == AutoLoginFailedId) {
        m_center.removeDeliveredNotification(cId);
        emit frontRequested(); // the login window, to sign in by hand
        return;
    }
    m_center.removeDeliveredNotification(cId);
    const NoteDetail *note = m_store.findFirstByAttribute<NoteDetail>(QStringLiteral("cId"), cId);
    if (!note) {
        m_center.removeScheduledNotification(cId);
        return;
    }
    // A click on a desktop notification does not raise the program by itself.
    emit frontRequested();
    emit m_events.reloadLeftHomeList(LeftHomeListReload::selectNote(cId));
}

void NotificationRouter::notificationDelivered(const UserNotification &notification)
{
    const QString cId = notification.identifier;
    if (cId.isEmpty() || cId == AutoLoginFailedId)
        return;
    const NoteDetail *note = m_store.findFirstByAttribute<NoteDetail>(QStringLiteral("cId"), cId);
    if (!note) {
        m_center.removeScheduledNotification(cId);
        return;
    }
    // An important reminder's notification stays on screen: its next repetition replaces it, and the
    // desktop keeps it out of its history (it is sent transient).
    emit m_events.reloadLeftHomeList(LeftHomeListReload::refetch());
}

void NotificationRouter::tellAutoLoginFailed()
{
    UserNotification n;
    n.identifier = AutoLoginFailedId;
    n.title = QStringLiteral("Prelvane 便签");
    n.informativeText = autoLoginFailedText();
    n.soundName = UserNotification::defaultSoundName();
    n.deliveryDate = Clock::now();
    if (m_center.scheduleNotification(n))
        m_center.deliverDueNotifications();
}
