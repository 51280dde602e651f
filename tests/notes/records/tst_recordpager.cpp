// The pagers of the record mirrors against the stand-in service: how a chain
// walks the service's records into the store and where it ends.

#include "core/model/NoteComplete.h"
#include "core/model/NoteDetail.h"
#include "core/model/NoteLog.h"
#include "platform/store/Context.h"
#include "service/standin/NoteSyncHandlers.h"
#include "service/sync/RecordPager.h"
#include "tests/notes/DeviceRig.h"
#include "tests/support/StoreFixture.h"
#include "tests/support/TestEnv.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

Q_DECLARE_METATYPE(RecordPager::Kind)
Q_DECLARE_METATYPE(RecordPager::Deletion)
Q_DECLARE_METATYPE(StoreChanges::Entity)

namespace {

const char *pathOf(RecordPager::Kind kind)
{
    return kind == RecordPager::Kind::History ? "note/log/timeAxis" : "note/log/completed";
}

} // namespace

class TstRecordPager : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_root = TestEnv::freshFolders(); }
    void chains_data();
    void chains();
    void secondRefreshJoinsTheChain();
    void pageAfterTheSignInEndedIsDropped();
    void historyImportMendsSortAndReadsSpans();
    void stoppedFillResumes_data();
    void stoppedFillResumes();
    void deletion_data();
    void deletion();
    void failedDeleteSaveStaysPending_data();
    void failedDeleteSaveStaysPending();
    void readsAndFollowsItsOwnMirror_data();
    void readsAndFollowsItsOwnMirror();

private:
    // Records with these tIds on the service, of the pager's kind.
    static void serve(DeviceRig &rig, RecordPager::Kind kind, qint64 from, qint64 to)
    {
        NoteSyncHandlers::Data &d = rig.s.notes->data(rig.account());
        for (qint64 t = from; t <= to; ++t) {
            const QJsonObject r{{"tId", QString::number(t)},
                                {"classId", "7"},
                                {"content", QStringLiteral("记录 %1").arg(t)},
                                {"createTime", "2026/3/1 8:00:00"},
                                {"completedTime", "2026/3/1 8:00:00"},
                                {"actionType", 2},
                                {"sort", 1}};
            (kind == RecordPager::Kind::History ? d.history : d.completions).insert(t, r);
        }
    }
    static RecordPager &pager(DeviceRig &rig, RecordPager::Kind kind)
    {
        return kind == RecordPager::Kind::History ? *rig.services.historyPager
                                                  : *rig.services.completionPager;
    }
    // The mirror's tIds by `sort`, descending, and whether every sort is its tId.
    static QList<qint64> mirror(DeviceRig &rig, RecordPager::Kind kind, bool *sortIsTId = nullptr)
    {
        const EntityDescription &e =
            kind == RecordPager::Kind::History ? NoteLog::entity() : NoteComplete::entity();
        QList<qint64> out;
        bool ok = true;
        for (ManagedObject *row : rig.ctx()->fetch(e, FetchRequest{Predicate(), {{"sort", false}}, -1})) {
            out << row->value("sort").toLongLong();
            ok = ok && row->value("tId").toString() == QString::number(out.last());
        }
        if (sortIsTId)
            *sortIsTId = ok;
        return out;
    }
    static bool waitFor(QSignalSpy &finished) { return finished.size() > 0 || finished.wait(10000); }
    static bool fill(DeviceRig &rig, RecordPager::Kind kind)
    {
        QSignalSpy finished(&pager(rig, kind), &RecordPager::finished);
        pager(rig, kind).refresh();
        return waitFor(finished) &&
               finished.first().first().value<RecordPager::Result>() == RecordPager::Result::Done;
    }
    // Each page's "sortType:indexId" asked of the kind's path since the requests were cleared.
    static QStringList asked(DeviceRig &rig, RecordPager::Kind kind)
    {
        QStringList out;
        for (const StandinRequest &r : rig.s.service->requests())
            if (r.path == pathOf(kind))
                out << r.params.value("sortType").toString() + ":" + r.params.value("indexId").toString();
        return out;
    }
    // The mark of the mirror's end, as a fresh reader of the file sees it: the tIds that carry it.
    static QStringList markedOnDisk(DeviceRig &rig, RecordPager::Kind kind)
    {
        std::unique_ptr<Context> reader = rig.device->store->newContext();
        const EntityDescription &e =
            kind == RecordPager::Kind::History ? NoteLog::entity() : NoteComplete::entity();
        QStringList out;
        for (ManagedObject *row : reader->fetch(e, FetchRequest{Predicate::equals("isOldest", true), {}, -1}))
            out << row->value("tId").toString();
        return out;
    }
    static int onDisk(DeviceRig &rig, RecordPager::Kind kind, const QString &tId)
    {
        std::unique_ptr<Context> reader = rig.device->store->newContext();
        const EntityDescription &e =
            kind == RecordPager::Kind::History ? NoteLog::entity() : NoteComplete::entity();
        return reader->count(e, Predicate::equals("tId", tId));
    }

    QString m_root;
};

void TstRecordPager::chains_data()
{
    QTest::addColumn<RecordPager::Kind>("kind");
    QTest::addColumn<int>("stored");    // records 1..stored already mirrored
    QTest::addColumn<int>("onService"); // records 1..onService on the service
    QTest::addColumn<QString>(
        "fault"); // "", "refuse" (code 500 for every page), "repeat" (the same page again)
    QTest::addColumn<QStringList>("asked"); // each page's "sortType:indexId"
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("mirrored");
    QTest::addColumn<int>("pageSize"); // asked of the refresh; 0: the pager's own

    for (const auto kind : {RecordPager::Kind::History, RecordPager::Kind::Completion}) {
        const QByteArray k = kind == RecordPager::Kind::History ? "history: " : "completions: ";
        // tIds cross 99/100 and 199/200: the chain steps by number, not by text.
        QTest::newRow(k + "empty mirror pages back from the newest")
            << kind << 0 << 450 << "" << QStringList{"1:", "1:251", "1:51", "1:1"}
            << int(RecordPager::Result::Done) << 450 << 0;
        QTest::newRow(k + "newer records from the highest")
            << kind << 450 << 455 << "" << QStringList{"0:450", "0:455"} << int(RecordPager::Result::Done)
            << 455 << 0;
        QTest::newRow(k + "nothing new")
            << kind << 30 << 30 << "" << QStringList{"0:30"} << int(RecordPager::Result::Done) << 30 << 0;
        QTest::newRow(k + "empty on both sides")
            << kind << 0 << 0 << "" << QStringList{"1:"} << int(RecordPager::Result::Done) << 0 << 0;
        QTest::newRow(k + "a refused page ends the chain")
            << kind << 0 << 450 << "refuse" << QStringList{"1:"} << int(RecordPager::Result::Refused) << 0
            << 0;
        QTest::newRow(k + "a repeated boundary ends the chain")
            << kind << 0 << 450 << "repeat" << QStringList{"1:", "1:251"} << int(RecordPager::Result::Done)
            << 200 << 0;
    }
    // The search pane refreshes the history with pages of 100.
    QTest::newRow("history: pages of 100")
        << RecordPager::Kind::History << 0 << 250 << "" << QStringList{"1:", "1:151", "1:51", "1:1"}
        << int(RecordPager::Result::Done) << 250 << 100;
    QTest::newRow("history: newer records, pages of 100")
        << RecordPager::Kind::History << 30 << 160 << "" << QStringList{"0:30", "0:130", "0:160"}
        << int(RecordPager::Result::Done) << 160 << 100;
}

void TstRecordPager::chains()
{
    QFETCH(RecordPager::Kind, kind);
    QFETCH(int, stored);
    QFETCH(int, onService);
    QFETCH(QString, fault);
    QFETCH(int, pageSize);
    DeviceRig rig(m_root);
    serve(rig, kind, 1, stored);
    if (stored > 0) {
        QSignalSpy first(&pager(rig, kind), &RecordPager::finished);
        pager(rig, kind).refresh();
        QVERIFY(waitFor(first));
        QCOMPARE(mirror(rig, kind).size(), stored);
    }
    serve(rig, kind, stored + 1, onService);
    const QString path = pathOf(kind);
    if (fault == "refuse") {
        StandinFault f;
        f.kind = StandinFault::Kind::ReplyCode;
        f.code = 500;
        f.msg = QStringLiteral("服务繁忙");
        rig.s.service->setFault(path, f);
    } else if (fault == "repeat") {
        // A service that ignores the index: the same newest page every time.
        rig.s.service->registerHandler(path, [&rig, kind](StandinService::Context &c) {
            QString error;
            const auto &d = rig.s.notes->data(*c.user);
            return StandinReply::ok(QJsonObject{
                {"datas",
                 NoteSyncHandlers::page(kind == RecordPager::Kind::History ? d.history : d.completions,
                                        QJsonObject{{"pageSize", "200"}, {"sortType", "1"}}, &error)}});
        });
    }
    rig.s.service->clearRequests();
    QSignalSpy imported(&pager(rig, kind), &RecordPager::pageImported);
    QSignalSpy finished(&pager(rig, kind), &RecordPager::finished);
    if (pageSize > 0)
        pager(rig, kind).refresh(pageSize);
    else
        pager(rig, kind).refresh();
    QVERIFY(pager(rig, kind).isRunning());
    QVERIFY(waitFor(finished));
    QTest::qWait(20);
    QCOMPARE(finished.size(), 1);
    QTEST(int(finished.first().first().value<RecordPager::Result>()), "result");
    QVERIFY(!pager(rig, kind).isRunning());

    QStringList asked;
    for (const StandinRequest &r : rig.s.service->requests())
        if (r.path == path)
            asked << r.params.value("sortType").toString() + ":" + r.params.value("indexId").toString();
    QTEST(asked, "asked");
    for (const StandinRequest &r : rig.s.service->requests())
        if (r.path == path)
            QCOMPARE(r.params.value("pageSize").toString(), QString::number(pageSize > 0 ? pageSize : 200));
    bool sortIsTId = false;
    const QList<qint64> tIds = mirror(rig, kind, &sortIsTId);
    QTEST(int(tIds.size()), "mirrored");
    QVERIFY(sortIsTId);
    if (!tIds.isEmpty() && fault.isEmpty()) {
        QCOMPARE(tIds.first(), qint64(onService));
        QCOMPARE(tIds.last(), qint64(1));
    }
    int pages = 0;
    for (const QList<QVariant> &args : imported)
        pages += args.first().toInt();
    QCOMPARE(pages >= int(tIds.size()) - stored, true);
    // The pages are on disk: a fresh reader of the file sees them.
    std::unique_ptr<Context> reader = rig.device->store->newContext();
    const EntityDescription &e =
        kind == RecordPager::Kind::History ? NoteLog::entity() : NoteComplete::entity();
    QCOMPARE(reader->fetch(e, FetchRequest{}).size(), tIds.size());
}

void TstRecordPager::secondRefreshJoinsTheChain()
{
    DeviceRig rig(m_root);
    serve(rig, RecordPager::Kind::History, 1, 250);
    RecordPager &history = *rig.services.historyPager;
    QSignalSpy finished(&history, &RecordPager::finished);
    rig.s.service->clearRequests();
    history.refresh();
    history.refresh();
    QTest::qWait(1);
    history.refresh();
    QVERIFY(waitFor(finished));
    QTest::qWait(20);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(rig.s.service->requestCount("note/log/timeAxis"), 3); // 200, 50, none
    QCOMPARE(mirror(rig, RecordPager::Kind::History).size(), 250);
    // The other mirror's pager is another chain.
    QCOMPARE(rig.s.service->requestCount("note/log/completed"), 0);
}

void TstRecordPager::pageAfterTheSignInEndedIsDropped()
{
    DeviceRig rig(m_root);
    rig.signIn();
    serve(rig, RecordPager::Kind::Completion, 1, 40);
    StandinFault held;
    held.kind = StandinFault::Kind::NoAnswer;
    rig.s.service->setFault("note/log/completed", held);
    RecordPager &completions = *rig.services.completionPager;
    QSignalSpy finished(&completions, &RecordPager::finished);
    completions.refresh();
    QTRY_COMPARE(rig.s.service->requestCount("note/log/completed"), 1);
    rig.services.session->signOut();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().value<RecordPager::Result>(), RecordPager::Result::Dropped);
    // The held page arrives late (or never): it changes nothing, and a new chain starts afresh.
    rig.s.service->clearFaults();
    completions.refresh();
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.last().first().value<RecordPager::Result>(), RecordPager::Result::Done);
    QCOMPARE(mirror(rig, RecordPager::Kind::Completion).size(), 40);
}

void TstRecordPager::historyImportMendsSortAndReadsSpans()
{
    DeviceRig rig(m_root);
    NoteSyncHandlers::Data &d = rig.s.notes->data(rig.account());
    const QJsonArray spans{QJsonObject{{"diffType", 1}, {"diffStartIndex", 0}, {"diffLength", 2}}};
    d.history.insert(99, QJsonObject{{"tId", "99"},
                                     {"sort", 5},
                                     {"className", "工作"},
                                     {"content", "abcdefghij"},
                                     {"difference", QJsonObject{{"diffItems", spans}}}});
    d.history.insert(100, QJsonObject{{"tId", "100"},
                                      {"sort", 4},
                                      {"className", "生活"},
                                      {"content", "x"},
                                      {"difference", QJsonValue::Null}});
    QSignalSpy finished(rig.services.historyPager.get(), &RecordPager::finished);
    rig.services.historyPager->refresh();
    QVERIFY(waitFor(finished));
    QCOMPARE(mirror(rig, RecordPager::Kind::History), (QList<qint64>{100, 99}));
    auto *a = rig.ctx()->findFirstByAttribute<NoteLog>("tId", "99");
    auto *b = rig.ctx()->findFirstByAttribute<NoteLog>("tId", "100");
    QVERIFY(a && b);
    QCOMPARE(a->classifyName(), QString("工作"));
    QCOMPARE(a->diffItems().toList().size(), 1);
    QCOMPARE(a->diffItems().toList().first().toMap().value("diffLength").toInt(), 2);
    QCOMPARE(b->classifyName(), QString("生活"));
    QVERIFY(b->diffItems().toList().isEmpty());
}

void TstRecordPager::stoppedFillResumes_data()
{
    QTest::addColumn<RecordPager::Kind>("kind");
    QTest::addColumn<QString>("stop"); // what ends the first fill after its first page
    for (const auto kind : {RecordPager::Kind::History, RecordPager::Kind::Completion}) {
        const QByteArray k = kind == RecordPager::Kind::History ? "history: " : "completions: ";
        QTest::newRow(k + "page 2 refused once") << kind << "refused";
        QTest::newRow(k + "page 2 unanswered") << kind << "failed";
        // The program quits mid-fill: the next start has a pager that knows nothing but the store.
        QTest::newRow(k + "quit after page 1") << kind << "quit";
    }
}

void TstRecordPager::stoppedFillResumes()
{
    QFETCH(RecordPager::Kind, kind);
    QFETCH(QString, stop);
    DeviceRig rig(m_root);
    serve(rig, kind, 1, 450);
    {
        // The first fill stops after its first page; the service has 250 more.
        Session &session = *rig.services.session;
        QPointer<RecordPager> first =
            new RecordPager(kind, *rig.services.api, *rig.ctx(), session, rig.scheduler);
        QSignalSpy finished(first.data(), &RecordPager::finished);
        bool pageOne = true;
        connect(first, &RecordPager::pageImported, this, [&] {
            if (!pageOne)
                return;
            pageOne = false;
            if (stop == "refused")
                rig.s.service->setFault(pathOf(kind),
                                        StandinFault{StandinFault::Kind::ReplyCode, 500, "忙", 1});
            else if (stop == "failed")
                rig.s.service->setFault(pathOf(kind), StandinFault{StandinFault::Kind::Http500, 0, {}, 1});
            else
                first->deleteLater(); // gone before the next page's answer
        });
        first->refresh();
        if (stop == "quit") {
            QTRY_VERIFY_WITH_TIMEOUT(!first, 10000);
        } else {
            QVERIFY(waitFor(finished));
            QCOMPARE(finished.first().first().value<RecordPager::Result>(),
                     stop == "refused" ? RecordPager::Result::Refused : RecordPager::Result::Failed);
            delete first;
        }
    }
    QTest::qWait(50);
    QCOMPARE(mirror(rig, kind).size(), 200);
    RecordPager &next = pager(rig, kind);
    QVERIFY(!next.reachesOldest());
    QVERIFY(markedOnDisk(rig, kind).isEmpty());

    // The next refresh asks for newer records, then goes on below the lowest to the service's end.
    rig.s.service->clearRequests();
    QVERIFY(fill(rig, kind));
    QCOMPARE(asked(rig, kind), (QStringList{"0:450", "1:251", "1:51", "1:1"}));
    QCOMPARE(mirror(rig, kind).size(), 450);
    QCOMPARE(mirror(rig, kind).last(), qint64(1));
    QVERIFY(next.reachesOldest());
    QCOMPARE(markedOnDisk(rig, kind), QStringList{"1"});

    // Once the mirror reaches the end, a refresh asks only for newer records.
    serve(rig, kind, 451, 452);
    rig.s.service->clearRequests();
    QVERIFY(fill(rig, kind));
    QCOMPARE(asked(rig, kind), (QStringList{"0:450", "0:452"}));
    QCOMPARE(mirror(rig, kind).size(), 452);
    QCOMPARE(markedOnDisk(rig, kind), QStringList{"1"});
}

void TstRecordPager::deletion_data()
{
    QTest::addColumn<RecordPager::Kind>("kind");
    QTest::addColumn<QString>("fault"); // of "note/logDel"
    QTest::addColumn<QString>("tId");
    QTest::addColumn<RecordPager::Deletion>("result");
    QTest::addColumn<int>("delType");
    for (const auto kind : {RecordPager::Kind::History, RecordPager::Kind::Completion}) {
        const QByteArray k = kind == RecordPager::Kind::History ? "history: " : "completions: ";
        const int delType = kind == RecordPager::Kind::History ? 2 : 1;
        QTest::newRow(k + "agreed") << kind << ""
                                    << "3" << RecordPager::Deletion::Deleted << delType;
        QTest::newRow(k + "refused") << kind << "refuse"
                                     << "3" << RecordPager::Deletion::Refused << delType;
        QTest::newRow(k + "unanswered") << kind << "http500"
                                        << "3" << RecordPager::Deletion::Failed << delType;
        // The mark of the end moves to the record above: the mirror still reaches the service's end.
        QTest::newRow(k + "the oldest") << kind << ""
                                        << "1" << RecordPager::Deletion::Deleted << delType;
    }
}

void TstRecordPager::deletion()
{
    QFETCH(RecordPager::Kind, kind);
    QFETCH(QString, fault);
    QFETCH(QString, tId);
    QFETCH(RecordPager::Deletion, result);
    DeviceRig rig(m_root);
    serve(rig, kind, 1, 5);
    QVERIFY(fill(rig, kind));
    RecordPager &p = pager(rig, kind);
    QVERIFY(p.reachesOldest());
    if (fault == "refuse")
        rig.s.service->setFault("note/logDel", StandinFault::replyCode(500, "忙"));
    else if (fault == "http500")
        rig.s.service->setFault("note/logDel", StandinFault::of(StandinFault::Kind::Http500));
    rig.s.service->clearRequests();
    QSignalSpy removed(&p, &RecordPager::recordsRemoved);
    QList<RecordPager::Deletion> answers;
    QVERIFY(p.deleteRecord(tId, this, [&](RecordPager::Deletion d) { answers << d; }));
    QVERIFY(p.isDeleting(tId));
    QVERIFY(!p.deleteRecord(tId, this)); // a second one while the first is out sends nothing
    QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, 10000);
    QCOMPARE(answers.first(), result);
    QVERIFY(!p.isDeleting(tId));
    QCOMPARE(rig.s.service->requestCount("note/logDel"), 1);
    QTEST(rig.s.service->requests().first().params.value("delType").toInt(), "delType");
    QCOMPARE(rig.s.service->requests().first().params.value("indexId").toString(), tId);
    const bool gone = result == RecordPager::Deletion::Deleted;
    QCOMPARE(removed.size(), gone ? 1 : 0);
    QCOMPARE(onDisk(rig, kind, tId), gone ? 0 : 1);
    QCOMPARE(mirror(rig, kind).size(), gone ? 4 : 5);
    QVERIFY(!p.hasPendingDeletions());
    QVERIFY(p.reachesOldest());
    QCOMPARE(markedOnDisk(rig, kind), QStringList{gone && tId == "1" ? "2" : "1"});
}

void TstRecordPager::failedDeleteSaveStaysPending_data()
{
    QTest::addColumn<RecordPager::Kind>("kind");
    QTest::addColumn<QString>("chance"); // the next chance at which the deletion is written
    for (const auto kind : {RecordPager::Kind::History, RecordPager::Kind::Completion}) {
        const QByteArray k = kind == RecordPager::Kind::History ? "history: " : "completions: ";
        QTest::newRow(k + "the retry") << kind << "retry";
        QTest::newRow(k + "another save of the store") << kind << "save";
        QTest::newRow(k + "the next refresh") << kind << "refresh";
    }
}

void TstRecordPager::failedDeleteSaveStaysPending()
{
    QFETCH(RecordPager::Kind, kind);
    QFETCH(QString, chance);
    DeviceRig rig(m_root);
    serve(rig, kind, 1, 5);
    QVERIFY(fill(rig, kind));
    RecordPager &p = pager(rig, kind);
    Context *ctx = rig.ctx();
    // Another note's edit waits in the store's context, not saved yet.
    auto *note = ctx->create<NoteDetail>();
    note->setCId("c-edit");
    note->setContent("未保存的修改");
    const QString path = rig.device->store->path();
    StoreFixture::setWritesFail(path, true);

    QSignalSpy removed(&p, &RecordPager::recordsRemoved);
    QList<RecordPager::Deletion> answers;
    QVERIFY(p.deleteRecord("3", this, [&](RecordPager::Deletion d) { answers << d; }));
    QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, 10000);
    QCOMPARE(answers.first(), RecordPager::Deletion::SavePending);
    // On the service it is gone; here it has left every query and the lists were told.
    const NoteSyncHandlers::Data &d = rig.s.notes->data(rig.account());
    QVERIFY(!(kind == RecordPager::Kind::History ? d.history : d.completions).contains(3));
    QCOMPARE(removed.size(), 1);
    QVERIFY(!mirror(rig, kind).contains(3));
    QVERIFY(p.hasPendingDeletions());
    QCOMPARE(onDisk(rig, kind, "3"), 1);
    // Nothing else was touched: the other edit is still pending, as it was.
    QCOMPARE(ctx->findFirstByAttribute<NoteDetail>("cId", "c-edit"), note);
    QCOMPARE(note->content(), QStringLiteral("未保存的修改"));
    QVERIFY(ctx->hasChanges());

    // While the disk stays full the retries keep it pending.
    rig.scheduler.advance(RecordPager::SaveRetryMSecs);
    QVERIFY(p.hasPendingDeletions());
    QCOMPARE(onDisk(rig, kind, "3"), 1);

    StoreFixture::setWritesFail(path, false);
    QSignalSpy finished(&p, &RecordPager::finished);
    if (chance == "retry") {
        // The second retry waits twice as long as the first.
        rig.scheduler.advance(RecordPager::SaveRetryMSecs);
        QVERIFY(p.hasPendingDeletions());
        rig.scheduler.advance(RecordPager::SaveRetryMSecs);
    } else if (chance == "save") {
        QVERIFY(ctx->saveAndWait());
    } else {
        p.refresh();
        QVERIFY(waitFor(finished));
    }
    QVERIFY(!p.hasPendingDeletions());
    QCOMPARE(onDisk(rig, kind, "3"), 0);
    std::unique_ptr<Context> reader = rig.device->store->newContext();
    QCOMPARE(reader->count<NoteDetail>(Predicate::equals("cId", "c-edit")), 1);
    QCOMPARE(mirror(rig, kind).size(), 4);
}

void TstRecordPager::readsAndFollowsItsOwnMirror_data()
{
    QTest::addColumn<RecordPager::Kind>("kind");
    QTest::newRow("history") << RecordPager::Kind::History;
    QTest::newRow("completions") << RecordPager::Kind::Completion;
}

void TstRecordPager::readsAndFollowsItsOwnMirror()
{
    QFETCH(RecordPager::Kind, kind);
    const RecordPager::Kind otherKind =
        kind == RecordPager::Kind::History ? RecordPager::Kind::Completion : RecordPager::Kind::History;
    DeviceRig rig(m_root);
    serve(rig, kind, 1, 5);
    serve(rig, otherKind, 11, 13);
    RecordPager &p = pager(rig, kind);
    RecordPager &other = pager(rig, otherKind);
    QVERIFY(p.isEmpty());
    QVERIFY(fill(rig, otherKind));

    QSignalSpy changed(&p, &RecordPager::recordsChanged);
    QVERIFY(fill(rig, kind));
    QVERIFY(!p.isEmpty());
    // Every key the fill named is a row of this mirror, and every row was named.
    QSet<qint64> named;
    for (const QList<QVariant> &args : changed)
        for (qint64 key : args.first().value<StoreChanges::Entity>().inserted)
            named.insert(key);
    const FetchedValues values = p.values(Predicate(), {"tId"});
    QCOMPARE(QSet<qint64>(values.keys.cbegin(), values.keys.cend()), named);
    QStringList tIds;
    for (qsizetype i = 0; i < values.size(); ++i)
        tIds << values.at(i, 0).toString();
    tIds.sort();
    QCOMPARE(tIds, (QStringList{"1", "2", "3", "4", "5"}));
    // The other mirror's rows are not read here, nor the other way round.
    QCOMPARE(other.values(Predicate(), {"tId"}).size(), 3);
    const QList<ManagedObject *> newest = p.rows(FetchRequest{Predicate(), {{"sort", false}}, 2});
    QCOMPARE(newest.size(), 2);
    QCOMPARE(newest.first()->value("tId").toString(), QStringLiteral("5"));
    QCOMPARE(newest.first()->entity().name, p.entity().name);

    // A deletion whose save is pending: the row is gone from every read at once.
    qint64 third = 0;
    for (qsizetype i = 0; i < values.size(); ++i)
        if (values.at(i, 0).toString() == "3")
            third = values.keys.at(i);
    QVERIFY(p.row(third));
    StoreFixture::setWritesFail(rig.device->store->path(), true);
    QList<RecordPager::Deletion> answers;
    QVERIFY(p.deleteRecord("3", this, [&](RecordPager::Deletion d) { answers << d; }));
    QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, 10000);
    QCOMPARE(answers.first(), RecordPager::Deletion::SavePending);
    QVERIFY(!p.row(third));
    QVERIFY(!p.values(Predicate(), {"tId"}).keys.contains(third));
    StoreFixture::setWritesFail(rig.device->store->path(), false);

    // A change of another kind of row is no change of the mirror.
    changed.clear();
    auto *note = rig.ctx()->create<NoteDetail>();
    note->setCId("c-other");
    QVERIFY(rig.ctx()->saveAndWait());
    // Only the pending deletion, written with this save, is named.
    QCOMPARE(changed.size(), 1);
    const auto rows = changed.first().first().value<StoreChanges::Entity>();
    QVERIFY(rows.inserted.isEmpty() && rows.updated.isEmpty());
    QCOMPARE(rows.deleted, QList<qint64>{third});
}

PRELVANE_TEST_MAIN(TstRecordPager)
#include "tst_recordpager.moc"
