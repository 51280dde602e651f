// The tray's menu without a tray icon: each entry asks for its own step,
// "退出登录" only while someone is signed in; without a tray on the desktop
// closing the last window ends the program, as nothing could bring it back.

#include "app/shell/AppTray.h"
#include "tests/support/TestEnv.h"
#include "tests/support/doubles/FakeUserNotificationCenter.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QtTest>

class TestAppTray : public QObject
{
    Q_OBJECT

    FakeUserNotificationCenter center;

private slots:
    void eachEntryAsksForItsStep()
    {
        AppTray tray(center, false);
        tray.setSignedIn(true);
        QSignalSpy show(&tray, &AppTray::showRequested);
        QSignalSpy help(&tray, &AppTray::helpRequested);
        QSignalSpy logout(&tray, &AppTray::logoutRequested);
        QSignalSpy quit(&tray, &AppTray::quitRequested);
        const QList<QSignalSpy *> spies{&show, &help, &logout, &quit};
        const QStringList texts{"显示 Prelvane", "帮助", "退出登录", "退出"};
        QList<QAction *> entries;
        for (QAction *a : tray.menu()->actions())
            if (!a->isSeparator())
                entries << a;
        QCOMPARE(entries.size(), texts.size());
        for (int i = 0; i < entries.size(); ++i) {
            QCOMPARE(entries[i]->text(), texts[i]);
            entries[i]->trigger();
            for (int j = 0; j < spies.size(); ++j)
                QCOMPARE(spies[j]->count(), j <= i ? 1 : 0);
        }
    }

    void logoutOnlyWhileSignedIn()
    {
        AppTray tray(center, false);
        QVERIFY(!tray.logoutAction()->isEnabled());
        tray.setSignedIn(true);
        QVERIFY(tray.logoutAction()->isEnabled());
        tray.setSignedIn(false);
        QVERIFY(!tray.logoutAction()->isEnabled());
    }

    // The offscreen desktop has no tray.
    void withoutATrayClosingTheLastWindowQuits()
    {
        QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
        QApplication::setQuitOnLastWindowClosed(false);
        AppTray tray(center, true);
        QVERIFY(!tray.icon());
        QVERIFY(QApplication::quitOnLastWindowClosed());
    }
};

PRELVANE_TEST_MAIN(TestAppTray)
#include "tst_apptray.moc"
