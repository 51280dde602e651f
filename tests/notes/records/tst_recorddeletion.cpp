// The three places that delete a mirrored record (the completed list, the
// history list, the search's history hits) delete it one way, through the
// mirror's data source: the row goes only once the service agreed, and a local
// save that fails keeps the deletion pending without touching any other
// change, until the disk has room again.

#include "app/services/StoreSaver.h"
#include "core/model/NoteComplete.h"
#include "core/model/NoteDetail.h"
#include "core/model/NoteLog.h"
#include "notes/records/presenter/NoteCompleteListModel.h"
#include "notes/records/presenter/NoteCompleteListPresenter.h"
#include "notes/records/presenter/NoteLogListModel.h"
#include "notes/records/presenter/NoteLogListPresenter.h"
#include "notes/search/presenter/NoteSearchModel.h"
#include "notes/search/presenter/NoteSearchPresenter.h"
#include "platform/store/Context.h"
#include "service/standin/NoteSyncHandlers.h"
#include "service/sync/RecordPager.h"
#include "tests/notes/DeviceRig.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/StoreFixture.h"
#include "tests/support/TestEnv.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

enum class Place
{
    Completed,
    History,
    Search,
};

// One place's presenter, shown over a mirror of the records 1..5 (newest first), with its delete on row 0.
struct Shown
{
    std::unique_ptr<QObject> presenter;
    QAbstractItemModel *model = nullptr;
    std::function<void()> deleteFirst;
    RecordPager *pager = nullptr;
    const EntityDescription *entity = nullptr;
};

bool waitFor(QSignalSpy &spy)
{
    return spy.size() > 0 || spy.wait(10000);
}

Shown show(DeviceRig &rig, Place place)
{
    NoteSyncHandlers::Data &d = rig.s.notes->data(rig.account());
    for (qint64 t = 1; t <= 5; ++t) {
        const QJsonObject r{{"tId", QString::number(t)},
                            {"classId", "7"},
                            {"content", QStringLiteral("记录 %1").arg(t)},
                            {"createTime", "2026/3/1 8:00:00"},
                            {"completedTime", "2026/3/1 8:00:00"},
                            {"actionType", 2}};
        (place == Place::Completed ? d.completions : d.history).insert(t, r);
    }
    Shown s;
    s.pager =
        place == Place::Completed ? rig.services.completionPager.get() : rig.services.historyPager.get();
    s.entity = place == Place::Completed ? &NoteComplete::entity() : &NoteLog::entity();
    QSignalSpy filled(s.pager, &RecordPager::finished);
    switch (place) {
    case Place::Completed: {
        auto *p = new NoteCompleteListPresenter(rig.services);
        s.presenter.reset(p);
        s.model = p->model();
        p->viewWillAppear();
        s.deleteFirst = [p] { p->noteAction(0, NoteCompleteListPresenter::Delete); };
        break;
    }
    case Place::History: {
        auto *p = new NoteLogListPresenter(rig.services);
        s.presenter.reset(p);
        s.model = p->model();
        p->viewWillAppear();
        s.deleteFirst = [p] { p->triggerMenuItem(0, NoteLogListPresenter::Delete); };
        break;
    }
    case Place::Search: {
        auto *p = new NoteSearchPresenter(rig.services);
        s.presenter.reset(p);
        s.model = p->model();
        p->viewWillAppear();
        s.deleteFirst = [p] { p->triggerMenuItem(0, NoteSearchMenu::Second); };
        break;
    }
    }
    if (!waitFor(filled))
        return {};
    if (place == Place::Search) {
        auto *p = static_cast<NoteSearchPresenter *>(s.presenter.get());
        p->chooseScope(NoteSearchPresenter::Scope::History);
        p->searchButtonAction(QStringLiteral("记录"));
    }
    return s;
}

int onDisk(DeviceRig &rig, const EntityDescription &entity, const QString &tId)
{
    std::unique_ptr<Context> reader = rig.device->store->newContext();
    return reader->count(entity, Predicate::equals("tId", tId));
}

} // namespace

Q_DECLARE_METATYPE(Place)

class TstRecordDeletion : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_root = TestEnv::freshFolders(); }
    void oneRule_data();
    void oneRule();

private:
    QString m_root;
};

void TstRecordDeletion::oneRule_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<bool>("agreed"); // the service agrees to the deletion
    QTest::addColumn<bool>("diskFull");
    const QList<QPair<Place, QByteArray>> places{
        {Place::Completed, "completed list"}, {Place::History, "history list"}, {Place::Search, "search"}};
    for (const auto &[place, name] : places) {
        QTest::newRow(name + ": agreed") << place << true << false;
        QTest::newRow(name + ": agreed, the local save fails") << place << true << true;
        QTest::newRow(name + ": refused") << place << false << false;
    }
}

void TstRecordDeletion::oneRule()
{
    QFETCH(Place, place);
    QFETCH(bool, agreed);
    QFETCH(bool, diskFull);
    DeviceRig rig(m_root);
    Shown shown = show(rig, place);
    QVERIFY(shown.model);
    QCOMPARE(shown.model->rowCount(), 5);
    Context *ctx = rig.ctx();
    // Another note's edit waits in the store's context.
    auto *note = ctx->create<NoteDetail>();
    note->setCId("c-edit");
    note->setContent("未保存的修改");
    const QString path = rig.device->store->path();
    if (diskFull)
        StoreFixture::setWritesFail(path, true);
    if (!agreed)
        rig.s.service->setFault("note/logDel", StandinFault::replyCode(500, "忙"));

    rig.s.service->clearRequests();
    shown.deleteFirst();
    shown.deleteFirst(); // a second press while the first is out sends nothing
    QTRY_COMPARE_WITH_TIMEOUT(rig.s.service->requestCount("note/logDel"), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!shown.pager->isDeleting("5"), 10000);
    QCOMPARE(rig.s.service->requestCount("note/logDel"), 1);
    QCOMPARE(rig.s.service->requests().first().params.value("indexId").toString(), QStringLiteral("5"));

    // The row goes only once the service agreed, whether or not the save went through.
    QCOMPARE(shown.model->rowCount(), agreed ? 4 : 5);
    QCOMPARE(ctx->count(*shown.entity, Predicate::equals("tId", "5")), agreed ? 0 : 1);
    QCOMPARE(onDisk(rig, *shown.entity, "5"), agreed && !diskFull ? 0 : 1);
    QCOMPARE(rig.s.feedback->messages().count(StoreSaver::failedText()), diskFull ? 1 : 0);
    QCOMPARE(shown.pager->hasPendingDeletions(), diskFull);
    // Nothing else is touched: the other edit is there as it was.
    QCOMPARE(ctx->findFirstByAttribute<NoteDetail>("cId", "c-edit"), note);
    QCOMPARE(note->content(), QStringLiteral("未保存的修改"));
    if (!diskFull)
        return;

    // Once the disk has room the deletion is saved, and the edit with it.
    StoreFixture::setWritesFail(path, false);
    rig.scheduler.advance(RecordPager::SaveRetryMSecs);
    QVERIFY(!shown.pager->hasPendingDeletions());
    QCOMPARE(onDisk(rig, *shown.entity, "5"), 0);
    std::unique_ptr<Context> reader = rig.device->store->newContext();
    QCOMPARE(reader->count<NoteDetail>(Predicate::equals("cId", "c-edit")), 1);
    QCOMPARE(shown.model->rowCount(), 4);
}

PRELVANE_TEST_MAIN(TstRecordDeletion)
#include "tst_recorddeletion.moc"
