// Where the program's desktop notifications lead, without a window: a click on
// a note's notification brings the program to the front before it selects the
// note; one whose note is gone is withdrawn and leads nowhere; deliveries
// refresh the lists; the notice of a failed auto-login only brings the window.

#include "app/shell/NotificationRouter.h"
#include "platform/base/AppEvents.h"
#include "platform/base/Clock.h"
#include "platform/notifications/UserNotification.h"
#include "platform/store/Context.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/StoreFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/doubles/FakeUserNotificationCenter.h"

#include <QtTest>

class TestNotificationRouter : public QObject
{
    Q_OBJECT

    StoreFixture f;

private slots:
    void init() { QVERIFY(f.open(QDateTime(QDate(2026, 3, 2), QTime(9, 0)))); }
    void cleanup() { f.close(); }

    void notificationsLeadWhereTheySay_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<bool>("noteExists");
        QTest::addColumn<bool>("click"); // else only delivered
        QTest::addColumn<QStringList>("led");
        QTest::addColumn<bool>("stillDelivered");
        QTest::addColumn<bool>("stillScheduled");
        const QString notice = NotificationRouter::AutoLoginFailedId;
        QTest::newRow("click on a note's")
            << "n1" << true << true << QStringList{"Front", "ReloadLeftHomeList=n1"} << false << true;
        QTest::newRow("click on a deleted note's")
            << "n1" << false << true << QStringList() << false << false;
        QTest::newRow("a note's delivered")
            << "n1" << true << false << QStringList{"ReloadLeftHomeList="} << true << true;
        QTest::newRow("a deleted note's delivered")
            << "n1" << false << false << QStringList() << true << false;
        QTest::newRow("click on the failed auto-login's")
            << notice << false << true << QStringList{"Front"} << false << false;
        QTest::newRow("the failed auto-login's delivered")
            << notice << false << false << QStringList() << true << false;
    }
    void notificationsLeadWhereTheySay()
    {
        QFETCH(QString, identifier);
        QFETCH(bool, noteExists);
        QFETCH(bool, click);
        QFETCH(QStringList, led);
        QFETCH(bool, stillDelivered);
        QFETCH(bool, stillScheduled);
        FakeUserNotificationCenter &center = *f.center();
        AppEvents events;
        NotificationRouter router(*f.ctx(), center, events);
        EventRecorder recorder(&events);
        connect(&router, &NotificationRouter::frontRequested, &recorder,
                [&recorder] { recorder.events << QStringLiteral("Front"); });

        if (identifier == NotificationRouter::AutoLoginFailedId) {
            router.tellAutoLoginFailed(); // shown at once
            QCOMPARE(center.presented().size(), 1);
            QCOMPARE(center.presented().first().identifier, identifier);
        } else {
            if (noteExists) {
                f.note(identifier);
                QVERIFY(f.ctx()->saveAndWait());
            }
            UserNotification n;
            n.identifier = identifier;
            n.title = QStringLiteral("工作");
            n.informativeText = QStringLiteral("内容");
            n.deliveryDate = Clock::now().addSecs(3600);
            n.repeatInterval = UserNotificationRepeat::days(1); // stays pending after a showing
            QVERIFY(center.scheduleNotification(n));
            QVERIFY(center.deliverNow(identifier));
        }
        if (click) {
            recorder.clear();
            QVERIFY(center.click(identifier));
        }
        QCOMPARE(recorder.events, led);
        bool delivered = false;
        for (const UserNotification &d : center.deliveredNotifications())
            delivered = delivered || d.identifier == identifier;
        QCOMPARE(delivered, stillDelivered);
        QCOMPARE(center.scheduledNotification(identifier).has_value(), stillScheduled);
    }
};

PRELVANE_TEST_MAIN(TestNotificationRouter)
#include "tst_notificationrouter.moc"
