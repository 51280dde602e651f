// Two devices of one account on the stand-in: the replies of this device's own
// edits never hide another device's change from the version poll.

#include "notes/categories/presenter/CategoryDialogPresenter.h"
#include "notes/categories/presenter/CategoryMenuPresenter.h"
#include "service/account/AccountState.h"
#include "service/sync/SignInSyncCoordinator.h"
#include "tests/notes/detail/DetailTestRig.h"
#include "tests/support/TestEnv.h"

class TstAccountVersion : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_root = TestEnv::freshFolders(); }
    void otherDevicesChangeIsPulledAfterOwnReplies();

private:
    QString m_root;
};

namespace {

// Device A: the detail pane, the category presenters and the sign-in's poll.
struct DeviceA : DetailTestRig
{
    std::unique_ptr<SignInSyncCoordinator> coordinator;

    explicit DeviceA(const QString &root) : DetailTestRig(root)
    {
        coordinator = std::make_unique<SignInSyncCoordinator>(*services.store, *services.api, *services.sync,
                                                              *services.feedback, *services.scheduler,
                                                              *services.events, *services.session);
    }
    ~DeviceA()
    {
        services.session->signOut();
        coordinator.reset();
    }

    Classify *category(const QString &name) const
    {
        return ctx()->findFirstWhere<Classify>([&](const Classify *c) { return c->name() == name; });
    }
    CategoryKey key(const QString &name) const
    {
        const Classify *c = category(name);
        return c ? CategoryKey{c->objectId().pk, c->classId()} : CategoryKey{};
    }
    int requests(const char *path) const { return s.service->requestCount(QString::fromLatin1(path)); }
    void tick()
    {
        const int before = requests("user/versionNums");
        scheduler.advance(SignInSyncCoordinator::PollInterval);
        QTRY_VERIFY_WITH_TIMEOUT(requests("user/versionNums") > before, 5000);
        QTest::qWait(20);
        QVERIFY(settle());
    }
    QString serverVersion() { return QString::number(s.tester().version); }
};

} // namespace

void TstAccountVersion::otherDevicesChangeIsPulledAfterOwnReplies()
{
    DeviceA a(m_root);
    a.syncedCategory({"甲", "乙"});
    a.signIn();
    QVERIFY(a.settle());
    a.device->completeNote(a.note("甲"));
    QVERIFY(a.device->sync());
    QCOMPARE(a.device->version(), a.serverVersion());

    // Device B changes a note.
    auto otherDeviceEdits = [&a, this](const QString &from, const QString &to) {
        SyncClient b("b", m_root, a.s, a.s.tester());
        QVERIFY(b.pull(SyncEngine::PullKind::Full));
        NoteDetail *other = b.ctx()->findFirstByAttribute<NoteDetail>(QStringLiteral("content"), from);
        QVERIFY(other);
        b.editNote(other, to);
        QVERIFY(b.sync());
        a.device->activate();
    };
    otherDeviceEdits("乙", "乙一");
    QVERIFY(a.device->version() != a.serverVersion());

    // A adds and renames a category: each reply carries a version past the next one.
    {
        CategoryDialogPresenter add(a.services, {});
        add.setName("家务");
        add.chooseColor(1);
        add.confirm();
        QVERIFY(a.settle());
        QVERIFY(a.category("家务"));
    }
    {
        CategoryDialogPresenter rename(a.services, a.key("家务"));
        rename.setName("日常");
        rename.confirm();
        QVERIFY(a.settle());
        QVERIFY(a.category("日常"));
    }
    // None of those replies was stored as if it held everything: B's change is still to come.
    QVERIFY(a.note("乙"));
    QVERIFY(a.device->version().toLongLong() < a.serverVersion().toLongLong());
    // The deletion (its renumbering goes out in a cycle of its own, which pulls).
    {
        CategoryMenuPresenter menu(a.services);
        menu.choose(CategoryMenuPresenter::Delete, a.key("日常"));
        QVERIFY(a.settle());
        QTRY_COMPARE(a.s.notes->liveCategories(a.s.tester()).size(), 1);
        QVERIFY(a.settle());
    }
    QVERIFY(!a.category("日常"));

    // B again, then A undoes the uploaded completion.
    otherDeviceEdits("乙一", "乙二");
    emit a.events.reloadNoteDetail(DetailTestRig::keyOf(a.note("甲")));
    emit a.events.revokeCompleteNote();
    QTRY_VERIFY(!a.pane->isRevoking());
    QVERIFY(a.settle());
    QVERIFY(!a.note("甲")->isCompleted());
    QVERIFY(!a.note("乙二"));
    QVERIFY(a.device->version().toLongLong() < a.serverVersion().toLongLong());

    // A's next poll pulls B's change.
    a.tick();
    QVERIFY(a.note("乙二"));
    QCOMPARE(a.device->version(), a.serverVersion());
    QCOMPARE(a.device->picture(), a.s.picture());
}

PRELVANE_TEST_MAIN(TstAccountVersion)
#include "tst_accountversion.moc"
