// A snapshot restore whose full pull fails: nothing of it is stored, and the
// next poll brings the restored notes.

#include "SettingsRig.h"

#include "core/model/Classify.h"
#include "core/model/NoteDetail.h"
#include "service/account/AccountState.h"
#include "service/standin/NoteSyncHandlers.h"
#include "service/sync/SignInSyncCoordinator.h"
#include "settings/presenter/SyncSettingsPresenter.h"
#include "tests/support/TestEnv.h"

class TstRestorePull : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_root = TestEnv::freshFolders(); }
    void failedFirstPullIsRetriedByThePoll_data();
    void failedFirstPullIsRetriedByThePoll();

private:
    QString m_root;
};

void TstRestorePull::failedFirstPullIsRetriedByThePoll_data()
{
    QTest::addColumn<int>("fault"); // StandinFault::Kind of the first pull's reply
    QTest::newRow("server error") << int(StandinFault::Kind::Http500);
    QTest::newRow("refused") << int(StandinFault::Kind::ReplyCode);
    QTest::newRow("reply that does not decrypt") << int(StandinFault::Kind::BadPayload);
}

void TstRestorePull::failedFirstPullIsRetriedByThePoll()
{
    QFETCH(int, fault);
    SettingsRig rig(m_root);
    SignInSyncCoordinator coordinator(*rig.services.store, *rig.services.api, *rig.services.sync,
                                      *rig.services.feedback, *rig.services.scheduler, *rig.services.events,
                                      *rig.services.session);
    coordinator.attachToCurrentSignIn();
    QVERIFY(rig.settle());
    Classify *c = rig.device->addCategory("工作");
    rig.device->addNote(c, "甲");
    rig.device->addNote(c, "乙");
    QVERIFY(rig.device->sync());
    rig.s.notes->takeSnapshot(rig.account(), "2026/3/1 0:00:00");
    rig.device->addNote(c, "丙");
    QVERIFY(rig.device->sync());
    const QString before = rig.device->version();
    auto hasNote = [&rig](const QString &content) {
        const NoteDetail *n = rig.ctx()->findFirstByAttribute<NoteDetail>(QStringLiteral("content"), content);
        return n && n->actionType() != 3;
    };
    QVERIFY(hasNote("丙"));

    StandinFault once = StandinFault::of(StandinFault::Kind(fault));
    if (once.kind == StandinFault::Kind::ReplyCode) {
        once.code = 500;
        once.msg = QStringLiteral("busy");
    }
    once.times = 1;
    rig.s.service->setFault("note/sync", once);
    SyncSettingsPresenter sync(rig.services, rig.saver(), &rig.window);
    const int pullsBefore = rig.requests("note/sync");
    sync.restore("2026/3/1 0:00:00");
    QTRY_COMPARE(rig.requests("user/data/snapshot/restore"), 1);
    QTRY_VERIFY(rig.requests("note/sync") > pullsBefore);
    QVERIFY(rig.settle());

    // The pull failed: nothing of the restore is stored, and it is still owed.
    QVERIFY(hasNote("丙"));
    QCOMPARE(rig.device->version(), before);
    QVERIFY(rig.services.account->restorePending());

    // The next poll pulls it, whatever the versions say.
    rig.scheduler.advance(SignInSyncCoordinator::PollInterval);
    QTRY_VERIFY_WITH_TIMEOUT(rig.requests("note/sync") > pullsBefore + 1, 5000);
    QTest::qWait(20);
    QVERIFY(rig.settle());
    QVERIFY(hasNote("甲"));
    QVERIFY(hasNote("乙"));
    QVERIFY(!hasNote("丙"));
    QVERIFY(!rig.services.account->restorePending());
    QCOMPARE(rig.device->version(), QString::number(rig.account().version));
    QCOMPARE(rig.device->picture(), rig.s.picture());

    // Pulled once: the polls after it ask for the versions again.
    const int versionsAsked = rig.requests("user/versionNums");
    rig.scheduler.advance(SignInSyncCoordinator::PollInterval);
    QTRY_VERIFY_WITH_TIMEOUT(rig.requests("user/versionNums") > versionsAsked, 5000);
}

PRELVANE_TEST_MAIN(TstRestorePull)
#include "tst_restorepull.moc"
