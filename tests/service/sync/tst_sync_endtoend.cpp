// Two devices of one account against the stand-in service over loopback HTTP.

#include "SyncClient.h"
#include "SyncTestService.h"
#include "platform/base/Session.h"
#include "service/account/AccountState.h"
#include "service/account/QuitLoginManager.h"
#include "service/sync/NoteMapManager.h"
#include "service/sync/SyncNotesManager.h"
#include "tests/support/TestEnv.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTimer>

#include <algorithm>

class TstSyncEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_root = TestEnv::freshFolders(); }
    void randomEditsConverge_data();
    void randomEditsConverge();
    void offlineEditsArePushedExactlyOnce();
    void aTricklingServerEndsThePushAtTheDeadline();
    void anUnreadablePushReplyMarksTheNotesUnsent_data();
    void anUnreadablePushReplyMarksTheNotesUnsent();
    void aCategoryDeletedElsewhereKeepsANoteEditedHere();
    void relinkedNeighboursGoOutInTheSameCycle();
    void fullPullPushesLocalEditsFirst();
    void snapshotRestoreReplacesEverything();
    void requestsMeanwhileMergeIntoOneFollowUp();
    void replyAfterLogoutIsDropped();
    void signOutStopsTheQueue();
    void newSignInDuringAPullKeepsItsSession_data();
    void newSignInDuringAPullKeepsItsSession();
    void logoutOfALargeAccountLeavesNoRow_data();
    void logoutOfALargeAccountLeavesNoRow();

private:
    QString m_root;
};

namespace {

QString serverNoteContent(SyncTestService &s, const QString &cId)
{
    const auto &notes = s.notes->data(s.tester()).notes;
    auto it = notes.find(cId);
    return it == notes.end() || it->deleted ? QString() : it->content;
}

int serverNotesWithContent(SyncTestService &s, const QString &content)
{
    int n = 0;
    for (const NoteSyncHandlers::Note &note : s.notes->data(s.tester()).notes)
        if (!note.deleted && note.content == content)
            ++n;
    return n;
}

// Categories by id; the notes of a forked category by id.
QStringList canonical(const QStringList &picture, const QSet<QString> &forked)
{
    QList<QStringList> blocks;
    for (const QString &line : picture) {
        if (line.startsWith('['))
            blocks.append({line});
        else if (!blocks.isEmpty())
            blocks.last().append(line);
    }
    for (QStringList &b : blocks) {
        const QString id = b.first().mid(1, b.first().indexOf(']') - 1);
        if (forked.contains(id))
            std::sort(b.begin() + 1, b.end());
    }
    std::sort(blocks.begin(), blocks.end(),
              [](const QStringList &x, const QStringList &y) { return x.first() < y.first(); });
    QStringList out;
    for (const QStringList &b : blocks)
        out << b;
    return out;
}

} // namespace

void TstSyncEndToEnd::randomEditsConverge_data()
{
    QTest::addColumn<quint32>("seed");
    // Through the note operations, with edits saved while a push or a pull is in flight.
    QTest::addColumn<bool>("operations");
    for (quint32 seed = 1; seed <= 24; ++seed)
        QTest::addRow("seed %u", seed) << seed << false;
    for (quint32 seed = 101; seed <= 112; ++seed)
        QTest::addRow("operations, seed %u", seed) << seed << true;
}

namespace {

// Waits until the engine has the step in flight that `phase` names: 1 the
// request, 2 the import of a pull (or the end, when no pull comes).
void waitForPhase(SyncClient &c, int phase)
{
    QElapsedTimer t;
    t.start();
    if (phase == 1) {
        while (!c.engine->isBusy() && t.elapsed() < 5000)
            QCoreApplication::processEvents();
        return;
    }
    while (!TestEnv::defaults().contains(AccountState::ApplyingVersionKey) &&
           (c.engine->isBusy() || c.engine->hasQueuedWork()) && t.elapsed() < 5000)
        QCoreApplication::processEvents();
}

} // namespace

void TstSyncEndToEnd::randomEditsConverge()
{
    QFETCH(quint32, seed);
    QFETCH(bool, operations);
    qInfo("seed %u%s", seed, operations ? " with the note operations" : "");
    SyncTestService s;
    // Half the seeds get push results that leave "clientId" out for items pushed
    // under their server id.
    s.notes->setEchoClientIdForServerIds(seed % 2 == 0);
    SyncClient a("a", m_root, s, s.tester());
    SyncClient b("b", m_root, s, s.tester());
    // Two sign-ins of one account, each with its own session.
    s.tester().sessions << QStringLiteral("token-b");
    b.activate();
    TestEnv::defaults().setValue(SignInKeys::AccessToken, QStringLiteral("token-b"));
    a.activate();
    a.addCategory("工作");
    a.addCategory("生活");
    QVERIFY(a.sync());
    QVERIFY(b.pull(SyncEngine::PullKind::Full));

    QRandomGenerator rng(seed);
    int text = 0;
    QStringList log;
    for (int step = 0; step < 40; ++step) {
        SyncClient &c = rng.bounded(2) ? a : b;
        c.activate();
        const QList<Classify *> cats = c.categories();
        const QList<NoteDetail *> notes = c.liveNotes();
        const int op = int(rng.bounded(100));
        NoteDetail *target = notes.isEmpty() ? nullptr : notes.at(int(rng.bounded(int(notes.size()))));
        const QString content = QStringLiteral("%1-%2").arg(c.name).arg(++text);
        QString what;
        ObjectId touched;
        if (cats.isEmpty() || op < 5) {
            c.addCategory("分类" + content);
            what = "add category";
        } else if (op < 8 && cats.size() > 1) {
            c.deleteCategory(cats.at(int(rng.bounded(int(cats.size())))));
            what = "delete category";
        } else if (op < 35 || !target) {
            Classify *into = cats.at(int(rng.bounded(int(cats.size()))));
            touched = (operations ? c.operationAddNote(into, content) : c.addNote(into, content))->objectId();
            what = "add " + content;
        } else if (op < 55) {
            c.editNote(target, content);
            touched = target->objectId();
            what = "edit " + content;
        } else if (op < 67) {
            what = "move " + target->cId();
            if (!operations)
                c.moveNote(target, int(rng.bounded(4)));
            else if (cats.size() > 1 && rng.bounded(2)) {
                Classify *into = cats.at(int(rng.bounded(int(cats.size()))));
                c.operationMoveTo(into, target);
                what += " to " + into->classId();
            } else
                c.operationMoveToTop(target);
            touched = target->objectId();
        } else if (op < 75) {
            operations ? c.operationComplete(target) : c.completeNote(target);
            touched = target->objectId();
            what = "complete " + target->cId();
        } else if (op < 85) {
            c.setReminder(target, QStringLiteral("2030/1/%1 9:00:00").arg(1 + rng.bounded(28)));
            touched = target->objectId();
            what = "remind " + target->cId();
        } else if (operations && op < 88) {
            c.operationSnooze(target);
            touched = target->objectId();
            what = "snooze " + target->cId();
        } else if (op < 90) {
            operations ? c.operationClearReminder(target) : c.clearReminder(target);
            touched = target->objectId();
            what = "clear remind " + target->cId();
        } else {
            operations ? c.operationDelete(target) : c.deleteNote(target);
            what = "delete " + target->cId();
        }
        log << QStringLiteral("%1: %2 %3").arg(step).arg(c.name, what);
        s.feedback->clear();
        ObjectId editedInFlight;
        QString inFlightContent;
        if (operations) {
            c.activate();
            if (rng.bounded(4) == 0) {
                c.engine->pull(SyncEngine::PullKind::Full);
                log << "   full pull";
            } else {
                c.engine->sync();
            }
            // Another edit saved while the push or the pull is under way, pushed as
            // the editor asks for it.
            if (const int phase = int(rng.bounded(3)); phase > 0) {
                waitForPhase(c, phase);
                const QList<NoteDetail *> live = c.liveNotes();
                if (!live.isEmpty()) {
                    NoteDetail *n = live.at(int(rng.bounded(int(live.size()))));
                    inFlightContent = QStringLiteral("%1-%2 in flight").arg(c.name).arg(++text);
                    c.editNote(n, inFlightContent);
                    editedInFlight = n->objectId();
                    log << QStringLiteral("   %1 edit %2 to %3")
                               .arg(phase == 1 ? "during the request:" : "during the import:", n->cId(),
                                    inFlightContent);
                    c.engine->push();
                }
            }
            QVERIFY2(c.settle(), qPrintable(QStringLiteral("seed %1: sync did not finish").arg(seed)));
            if (NoteDetail *n = c.ctx()->existing<NoteDetail>(editedInFlight); n && n->actionType() != 3) {
                QVERIFY2(n->content() == inFlightContent,
                         qPrintable(QStringLiteral("seed %1 step %2: the edit made in flight was lost\n%3")
                                        .arg(seed)
                                        .arg(step)
                                        .arg(log.join('\n'))));
                if (n->isSync())
                    QCOMPARE(serverNoteContent(s, n->cId()), inFlightContent);
            }
        } else {
            QVERIFY2(c.sync(), qPrintable(QStringLiteral("seed %1: sync did not finish").arg(seed)));
        }
        if (!s.feedback->messages().isEmpty())
            log << "   shown: " + s.feedback->messages().join(" | ");

        // What the user just did has reached the service, unless the other device
        // deleted the note or its category first.
        if (NoteDetail *n = c.ctx()->existing<NoteDetail>(touched); n && n->actionType() != 3) {
            if (n->isSync()) {
                QVERIFY2(!n->cId().contains('c'),
                         qPrintable(QStringLiteral("seed %1 step %2").arg(seed).arg(step)));
                QCOMPARE(serverNoteContent(s, n->cId()), n->content());
            } else {
                QVERIFY2(
                    n->isError(),
                    qPrintable(
                        QStringLiteral("seed %1 step %2: an unsent note is not marked").arg(seed).arg(step)));
            }
        }
    }
    QVERIFY(a.sync());
    QVERIFY(b.sync());
    QVERIFY(a.sync());

    // Where both devices moved notes against stale views, the service's nextId
    // links fork and no order is right; those categories and ties between
    // categories made on both devices are compared by id.
    QSet<QString> forked;
    for (const NoteSyncHandlers::Category &cat : s.notes->liveCategories(s.tester()))
        if (!s.notes->isLinear(s.tester(), cat.classId))
            forked.insert(cat.classId);
    a.activate();
    const QStringList pa = canonical(a.picture(), forked);
    b.activate();
    const QStringList pb = canonical(b.picture(), forked);
    const QStringList ps = canonical(s.picture(), forked);
    const QString context = QStringLiteral("seed %1\n%2\nA:\n%3\nB:\n%4\nservice:\n%5")
                                .arg(seed)
                                .arg(log.join('\n'), pa.join('\n'), pb.join('\n'), ps.join('\n'));
    if (pa != ps || pb != ps)
        qWarning().noquote() << context;
    QVERIFY2(pa == ps, qPrintable(QStringLiteral("seed %1: device A differs from the service").arg(seed)));
    QVERIFY2(pb == ps, qPrintable(QStringLiteral("seed %1: device B differs from the service").arg(seed)));
    for (SyncClient *c : {&a, &b}) {
        c->activate();
        QSet<QString> ids;
        for (NoteDetail *n : c->ctx()->findAll<NoteDetail>()) {
            QVERIFY2(!ids.contains(n->cId()), qPrintable("duplicate " + n->cId() + "\n" + context));
            ids.insert(n->cId());
            QVERIFY2(n->isSync(), qPrintable("left unsynced " + n->cId() + "\n" + context));
            QVERIFY2(!n->cId().contains('c'), qPrintable(context));
        }
        QCOMPARE(c->ctx()->findAll<DateRemind>().size(),
                 c->ctx()->findAllWhere<NoteDetail>([](const NoteDetail *n) { return n->remind(); }).size());
    }
}

void TstSyncEndToEnd::offlineEditsArePushedExactlyOnce()
{
    SyncTestService s;
    SyncClient a("a", m_root, s, s.tester());
    Classify *cat = a.addCategory("工作");
    NoteDetail *kept = a.addNote(cat, "在线写的");
    QVERIFY(a.sync());

    // Offline: every request fails.
    s.service->setFault("note/sync", StandinFault::of(StandinFault::Kind::Reset));
    NoteDetail *n1 = a.addNote(cat, "离线一");
    NoteDetail *n2 = a.addNote(cat, "离线二");
    a.editNote(kept, "离线改过");
    QVERIFY(a.sync());
    QVERIFY(a.sync());
    QVERIFY(n1->isError() && n2->isError() && kept->isError());
    QVERIFY(!n1->isSync());

    // The service took a push but its answer was lost: the retry must not add twice.
    s.service->setFault("note/sync", StandinFault::of(StandinFault::Kind::Reset));
    s.service->clearFaults();
    QJsonObject body = a.engine->notes().getNoSyncParamsFromClassifyAndNotes();
    body.insert("version", a.version());
    s.notes->applyPush(s.service->state(), s.tester(), body); // as if the reply had been lost
    QCOMPARE(serverNotesWithContent(s, "离线一"), 1);

    QVERIFY(a.sync());
    QCOMPARE(serverNotesWithContent(s, "离线一"), 1);
    QCOMPARE(serverNotesWithContent(s, "离线二"), 1);
    QCOMPARE(serverNotesWithContent(s, "离线改过"), 1);
    QCOMPARE(serverNotesWithContent(s, "在线写的"), 0);
    QVERIFY(!n1->isError() && n1->isSync() && !n1->cId().contains('c'));
    QCOMPARE(a.liveNotes().size(), 3);
    QCOMPARE(a.picture(), s.picture());
}

void TstSyncEndToEnd::aTricklingServerEndsThePushAtTheDeadline()
{
    SyncTestService s;
    SyncClient a("a", m_root, s, s.tester());
    Classify *cat = a.addCategory("工作");
    QVERIFY(a.sync());

    // A byte now and then keeps the idle time-out from firing; only the
    // overall deadline ends the push.
    s.api->setRequestTimeout(1500);
    s.api->setRequestDeadline(4000);
    s.service->setFault("note/sync", StandinFault::of(StandinFault::Kind::Trickle));
    QTimer feeder;
    feeder.setInterval(50);
    int fed = 0;
    connect(&feeder, &QTimer::timeout, &feeder, [&] { fed += s.service->trickle(); });
    feeder.start();
    NoteDetail *n = a.addNote(cat, "慢慢传");
    s.feedback->clear();
    QSignalSpy pushes(a.engine.get(), &SyncEngine::pushFinished);
    QVERIFY(a.sync());
    feeder.stop();
    QVERIFY(fed > 0);
    QCOMPARE(pushes.size(), 1);
    QCOMPARE(pushes.first().first().toBool(), false);
    QCOMPARE(s.feedback->messages(), QStringList{QStringLiteral("请求超时：服务器应答过慢，请稍后重试")});
    QVERIFY(n->isError() && !n->isSync());
    QCOMPARE(serverNotesWithContent(s, "慢慢传"), 0);

    // The next push sends it.
    s.service->clearFaults();
    QVERIFY(a.sync());
    QVERIFY(!n->isError() && n->isSync());
    QCOMPARE(serverNotesWithContent(s, "慢慢传"), 1);
}

void TstSyncEndToEnd::anUnreadablePushReplyMarksTheNotesUnsent_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("marked");
    QTest::newRow("not JSON") << int(StandinFault::Kind::NotJson) << true;
    QTest::newRow("payload does not decrypt") << int(StandinFault::Kind::BadPayload) << true;
    QTest::newRow("reset") << int(StandinFault::Kind::Reset) << true;
    // A refusal the service said in words is an answer: the notes are not marked.
    QTest::newRow("refused with a code") << -1 << false;
}

void TstSyncEndToEnd::anUnreadablePushReplyMarksTheNotesUnsent()
{
    QFETCH(int, kind);
    QFETCH(bool, marked);
    SyncTestService s;
    SyncClient a("a", m_root, s, s.tester());
    Classify *cat = a.addCategory("工作");
    NoteDetail *kept = a.addNote(cat, "已经传过");
    QVERIFY(a.sync());

    s.service->setFault("note/sync", kind < 0 ? StandinFault::replyCode(500, QStringLiteral("服务繁忙"))
                                              : StandinFault::of(StandinFault::Kind(kind)));
    NoteDetail *n = a.addNote(cat, "读不懂的应答");
    a.editNote(kept, "改过一次");
    QSignalSpy pushes(a.engine.get(), &SyncEngine::pushFinished);
    QVERIFY(a.sync());
    QCOMPARE(pushes.size(), 1);
    QCOMPARE(pushes.first().first().toBool(), false);
    QCOMPARE(n->isError(), marked);
    QCOMPARE(kept->isError(), marked);
    QVERIFY(!n->isSync() && !kept->isSync());
    // Marked in the file, not only in memory.
    const auto reader = a.store->newContext();
    QCOMPARE(reader->findFirstByAttribute<NoteDetail>("cId", n->cId())->isError(), marked);

    s.service->clearFaults();
    QVERIFY(a.sync());
    QVERIFY(!n->isError() && n->isSync() && !kept->isError() && kept->isSync());
    QCOMPARE(serverNotesWithContent(s, "读不懂的应答"), 1);
    QCOMPARE(serverNotesWithContent(s, "改过一次"), 1);
}

// Every link of the device's live notes names a live note of the same category (or "-1").
static QString brokenLinks(SyncClient &c)
{
    QStringList broken;
    const QList<NoteDetail *> live = c.liveNotes();
    for (const NoteDetail *n : live) {
        if (n->nextId() == "-1")
            continue;
        const bool found = std::any_of(live.begin(), live.end(), [n](const NoteDetail *o) {
            return o->cId() == n->nextId() && o->classId() == n->classId();
        });
        if (!found)
            broken << n->cId() + "->" + n->nextId();
    }
    return broken.join(", ");
}

void TstSyncEndToEnd::aCategoryDeletedElsewhereKeepsANoteEditedHere()
{
    SyncTestService s;
    SyncClient a("a", m_root, s, s.tester());
    Classify *home = a.addCategory("生活");
    a.addNote(home, "生活一");
    Classify *work = a.addCategory("工作");
    NoteDetail *edited = a.addNote(work, "原来的");
    a.addNote(work, "没动的");
    QVERIFY(a.sync());
    QVERIFY(a.ctx()->findFirstByAttribute<NoteDetail>("content", "没动的")->isSync());
    const QString homeId = home->classId();
    const QString workId = work->classId();

    SyncClient b("b", m_root, s, s.tester());
    QVERIFY(b.pull(SyncEngine::PullKind::Full));
    b.deleteCategory(b.ctx()->findFirstByAttribute<Classify>("classId", workId));
    QVERIFY(b.sync());

    // Edited here while the other device deleted its category.
    a.activate();
    a.editNote(edited, "这里改过");
    QVERIFY(a.pull());
    QVERIFY(!a.ctx()->findFirstByAttribute<Classify>("classId", workId));
    NoteDetail *kept = a.ctx()->findFirstByAttribute<NoteDetail>("content", "这里改过");
    QVERIFY(kept);
    QCOMPARE(kept->classId(), homeId);
    QCOMPARE(kept->classify()->classId(), homeId);
    QVERIFY(!kept->isSync());
    // A note without a pending change went with its category.
    QVERIFY(!a.ctx()->findFirstByAttribute<NoteDetail>("content", "没动的"));
    QCOMPARE(brokenLinks(a), QString());

    QVERIFY(a.sync());
    QCOMPARE(serverNotesWithContent(s, "这里改过"), 1);
    kept = a.ctx()->findFirstByAttribute<NoteDetail>("content", "这里改过");
    QVERIFY(kept->isSync() && !kept->isError() && !kept->cId().contains('c'));

    b.activate();
    QVERIFY(b.pull());
    const NoteDetail *there = b.ctx()->findFirstByAttribute<NoteDetail>("content", "这里改过");
    QVERIFY(there);
    QCOMPARE(there->classId(), homeId);
    QCOMPARE(brokenLinks(b), QString());
    a.activate();
    QCOMPARE(a.picture(), s.picture());
    b.activate();
    QCOMPARE(b.picture(), s.picture());
}

// A push gives new notes their server ids; the notes whose links named the client
// ids go out in the same cycle, so the service never keeps a link to a client id.
void TstSyncEndToEnd::relinkedNeighboursGoOutInTheSameCycle()
{
    SyncTestService s;
    SyncClient a("a", m_root, s, s.tester());
    Classify *cat = a.addCategory("工作");
    QVERIFY(a.sync());
    a.addNote(cat, "三");
    a.addNote(cat, "二");
    a.addNote(cat, "一"); // on top: 一, 二, 三
    QVERIFY(a.sync());
    for (const NoteDetail *n : a.liveNotes())
        QVERIFY2(n->isSync() && !n->cId().contains('c'), qPrintable(n->content()));
    const QString classId = cat->classId();
    QStringList serverOrder;
    for (const NoteSyncHandlers::Note &n : s.notes->liveNotesInOrder(s.tester(), classId)) {
        QVERIFY2(!n.nextId.contains('c'), qPrintable(n.content + " -> " + n.nextId));
        serverOrder << n.content;
    }
    QCOMPARE(serverOrder, (QStringList{"一", "二", "三"}));
    QVERIFY(s.notes->isLinear(s.tester(), classId));

    SyncClient b("b", m_root, s, s.tester());
    QVERIFY(b.pull(SyncEngine::PullKind::Full));
    QStringList order;
    for (const NoteDetail *n : b.notesOf(b.ctx()->findFirstByAttribute<Classify>("classId", classId)))
        order << n->content();
    QCOMPARE(order, (QStringList{"一", "二", "三"}));
    QCOMPARE(brokenLinks(b), QString());
}

void TstSyncEndToEnd::fullPullPushesLocalEditsFirst()
{
    SyncTestService s;
    SyncClient a("a", m_root, s, s.tester());
    Classify *cat = a.addCategory("工作");
    QVERIFY(a.sync());
    a.addNote(cat, "还没推送");
    QVERIFY(!a.ctx()->findFirstByAttribute<NoteDetail>("content", "还没推送")->isSync());

    QVERIFY(a.pull(SyncEngine::PullKind::Full));
    QCOMPARE(serverNotesWithContent(s, "还没推送"), 1);
    NoteDetail *n = a.ctx()->findFirstByAttribute<NoteDetail>("content", "还没推送");
    QVERIFY(n);
    QVERIFY(n->isSync());
    QCOMPARE(a.picture(), s.picture());

    // When that push is not taken, the full pull does not run and loses nothing.
    a.addNote(a.categories().first(), "又一条");
    s.service->setFault("note/sync", StandinFault::replyCode(500, "服务器忙"));
    const int pullsBefore = s.notes->data(s.tester()).pullCount;
    QSignalSpy pulled(a.engine.get(), &SyncEngine::pullFinished);
    QVERIFY(a.pull(SyncEngine::PullKind::Full));
    QCOMPARE(pulled.size(), 1);
    QCOMPARE(pulled.first().at(0).toBool(), false);
    QVERIFY(a.ctx()->findFirstByAttribute<NoteDetail>("content", "又一条"));
    QCOMPARE(s.notes->data(s.tester()).pullCount, pullsBefore);
}

void TstSyncEndToEnd::snapshotRestoreReplacesEverything()
{
    SyncTestService s;
    SyncClient a("a", m_root, s, s.tester());
    Classify *cat = a.addCategory("工作");
    a.addNote(cat, "快照里的");
    QVERIFY(a.sync());
    s.notes->takeSnapshot(s.tester(), "2026/2/1 0:00:00");
    const QStringList atSnapshot = s.picture();

    a.addNote(a.categories().first(), "快照之后");
    a.addCategory("新分类");
    QVERIFY(a.sync());
    a.addNote(a.categories().first(), "本地未推送");

    bool restored = false;
    s.api->recoverNoteDatasWithParams({{"snapshotDate", "2026/2/1 0:00:00"}, {"version", a.version()}},
                                      nullptr, [&](const BaseSuccessModel &m) { restored = m.code == 200; },
                                      {});
    QTRY_VERIFY(restored);
    QVERIFY(a.pull(SyncEngine::PullKind::SnapshotRestore));
    QCOMPARE(s.picture(), atSnapshot);
    QCOMPARE(a.picture(), atSnapshot);
    QVERIFY(!a.ctx()->findFirstByAttribute<NoteDetail>("content", "本地未推送"));
    QCOMPARE(a.version(), QString::number(s.tester().version));
}

void TstSyncEndToEnd::requestsMeanwhileMergeIntoOneFollowUp()
{
    SyncTestService s;
    SyncClient a("a", m_root, s, s.tester());
    Classify *cat = a.addCategory("工作");
    QVERIFY(a.sync());
    const int pushesBefore = s.notes->data(s.tester()).pushCount;
    const int pullsBefore = s.notes->data(s.tester()).pullCount;

    NoteDetail *n = a.addNote(cat, "一");
    a.engine->sync({n->cId()});
    while (!a.engine->isBusy())
        QCoreApplication::processEvents();
    // While the first cycle is in flight: more edits and requests.
    for (int i = 0; i < 5; ++i) {
        a.editNote(n, QStringLiteral("改%1").arg(i));
        a.engine->sync({n->cId()});
        a.engine->pull();
    }
    QVERIFY(a.settle());
    const auto &d = s.notes->data(s.tester());
    QCOMPARE(d.pushCount - pushesBefore, 2); // the first and one follow-up
    QVERIFY(d.pullCount - pullsBefore <= 2);
    QCOMPARE(serverNoteContent(s, n->cId()), QStringLiteral("改4"));
    QVERIFY(n->isSync());
    QCOMPARE(a.picture(), s.picture());
}

void TstSyncEndToEnd::replyAfterLogoutIsDropped()
{
    SyncTestService s;
    SyncClient a("a", m_root, s, s.tester());
    a.addCategory("工作");
    QVERIFY(a.sync());
    const QString version = a.version();
    Classify *other = a.addCategory("另一个");
    s.notes->clearRefusals();
    a.engine->sync();
    while (!a.engine->isBusy())
        QCoreApplication::processEvents();
    // The sign-in ends before the reply arrives.
    TestEnv::defaults().setValue(SignInKeys::AccessToken, QStringLiteral("token-of-someone-else"));
    QVERIFY(a.settle());
    QVERIFY(other->classId().contains('c'));
    QVERIFY(!other->isSync());
    QCOMPARE(a.version(), version);
}

void TstSyncEndToEnd::signOutStopsTheQueue()
{
    SyncTestService s;
    SyncClient a("a", m_root, s, s.tester());
    Classify *cat = a.addCategory("工作");
    QVERIFY(a.sync());
    NoteDetail *n = a.addNote(cat, "一");
    a.engine->sync({n->cId()});
    while (!a.engine->isBusy())
        QCoreApplication::processEvents();
    a.engine->pull(SyncEngine::PullKind::Full);
    a.engine->push();
    const int pushesBefore = s.notes->data(s.tester()).pushCount;
    const int pullsBefore = s.notes->data(s.tester()).pullCount;

    QSignalSpy idle(a.engine.get(), &SyncEngine::idle);
    // The sign-out of a session the engine was not made with leaves its work alone.
    Session elsewhere;
    elsewhere.signOut();
    QVERIFY(a.engine->isBusy());
    QVERIFY(a.engine->hasQueuedWork());
    QCOMPARE(idle.count(), 0);
    bool queueStoppedBeforeTheWipe = false;
    QObject probe;
    connect(s.session.get(), &Session::signingOut, &probe, [&] {
        queueStoppedBeforeTheWipe =
            !a.engine->isBusy() && !a.engine->hasQueuedWork() && !a.ctx()->findAll<NoteDetail>().isEmpty();
    });
    QuitLoginManager(*s.session, *s.account, *s.notifications, a.ctx()).showLoginWindow();
    QVERIFY(queueStoppedBeforeTheWipe);
    QCOMPARE(idle.count(), 1);

    // The reply of the request in flight changes nothing, and nothing queued goes out.
    QTest::qWait(500);
    QCOMPARE(s.notes->data(s.tester()).pullCount, pullsBefore);
    QVERIFY(s.notes->data(s.tester()).pushCount <= pushesBefore + 1);
    QVERIFY(a.ctx()->findAll<NoteDetail>().isEmpty());
    QCOMPARE(a.version(), QString());
}

void TstSyncEndToEnd::newSignInDuringAPullKeepsItsSession_data()
{
    QTest::addColumn<int>("when");
    QTest::newRow("before the reply arrives") << 0;
    QTest::newRow("while the pull's marker goes to disk") << 1;
    QTest::newRow("while the reply is imported") << 2;
}

void TstSyncEndToEnd::newSignInDuringAPullKeepsItsSession()
{
    QFETCH(int, when);
    SyncTestService s;
    // Enough notes on the service that the import takes a while.
    auto &d = s.notes->data(s.tester());
    NoteSyncHandlers::Category cat;
    cat.classId = "500";
    cat.name = "旧会话";
    cat.version = 2;
    d.classes.insert(cat.classId, cat);
    for (int i = 0; i < 2000; ++i) {
        NoteSyncHandlers::Note n;
        n.cId = QString::number(600 + i);
        n.classId = "500";
        n.content = QStringLiteral("内容%1").arg(i);
        n.nextId = i + 1 < 2000 ? QString::number(601 + i) : "-1";
        n.version = 2;
        d.notes.insert(n.cId, n);
    }
    s.tester().version = 2;
    SyncClient a("a", m_root, s, s.tester());

    QuitLoginManager logout(*s.session, *s.account, *s.notifications, a.ctx());
    auto signInAgain = [&] {
        logout.showLoginWindow();
        s.tester().accessToken = QStringLiteral("token-new");
        TestEnv::defaults().setValue(SignInKeys::AccessToken, QStringLiteral("token-new"));
        TestEnv::defaults().setValue(SignInKeys::UserKey, s.tester().userKey);
        TestEnv::defaults().setValue(SignInKeys::UserId, s.tester().userId);
        TestEnv::defaults().sync();
        a.addCategory("新会话");
        a.engine->push();
    };
    // The observer below lives in this scope and goes before what it reads.
    bool done = false;
    QObject observer;
    if (when > 0) {
        a.engine->pull(SyncEngine::PullKind::Full);
        QElapsedTimer t;
        t.start();
        while (!TestEnv::defaults().contains(AccountState::ApplyingVersionKey) && t.elapsed() < 10000)
            QCoreApplication::processEvents();
        QVERIFY(TestEnv::defaults().contains(AccountState::ApplyingVersionKey));
        if (when == 2) {
            // The import starts once the marker is on disk.
            TestEnv::defaults().sync();
            QCoreApplication::processEvents();
        }
        signInAgain();
    } else {
        connect(s.service.get(), &StandinService::requestReceived, &observer, [&](const QString &path) {
            if (path == QLatin1String("note/sync") && !done) {
                done = true;
                signInAgain();
            }
        });
        a.engine->pull(SyncEngine::PullKind::Full);
    }
    QVERIFY(a.settle());

    QCOMPARE(TestEnv::defaults().string(SignInKeys::AccessToken), QStringLiteral("token-new"));
    QCOMPARE(a.version(), QString());
    QVERIFY(!TestEnv::defaults().contains(AccountState::ApplyingVersionKey));
    QVERIFY(a.ctx()->findAll<NoteDetail>().isEmpty());
    const QList<Classify *> left = a.categories();
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.first()->name(), QStringLiteral("新会话"));
    QVERIFY2(left.first()->isSync(), "the new session's queued push was dropped");
    QCOMPARE(s.notes->liveCategories(s.tester()).size(), 2);
}

void TstSyncEndToEnd::logoutOfALargeAccountLeavesNoRow_data()
{
    QTest::addColumn<bool>("duringThePull");
    QTest::newRow("while the pull is imported") << true;
    QTest::newRow("after the pull committed") << false;
}

// The logout empties the account's tables whole: nothing of the old account is read afterwards, by the
// program's context, by a fresh reader of the file, or by the next sign-in's pull.
void TstSyncEndToEnd::logoutOfALargeAccountLeavesNoRow()
{
    QFETCH(bool, duringThePull);
    SyncTestService s;
    auto &d = s.notes->data(s.tester());
    for (int c = 0; c < 5; ++c) {
        NoteSyncHandlers::Category cat;
        cat.classId = QString::number(500 + c);
        cat.name = QStringLiteral("旧账号%1").arg(c);
        cat.version = 2;
        d.classes.insert(cat.classId, cat);
        for (int i = 0; i < 600; ++i) {
            NoteSyncHandlers::Note n;
            n.cId = QString::number(10000 + c * 1000 + i);
            n.classId = cat.classId;
            n.content = QStringLiteral("旧内容%1").arg(i);
            n.nextId = i + 1 < 600 ? QString::number(10001 + c * 1000 + i) : "-1";
            n.version = 2;
            if (i % 2 == 0)
                n.remind = QJsonObject{{"remindActionType", "1"},
                                       {"remindDateTime", "2030/1/1 9:00:00"},
                                       {"remindRealDateTime", "2030/1/1 9:00:00"},
                                       {"remindCycleType", "1"},
                                       {"remindCycleInterval", "1"}};
            d.notes.insert(n.cId, n);
        }
    }
    s.tester().version = 2;
    SyncClient a("a", m_root, s, s.tester());
    Context *ctx = a.ctx();
    QuitLoginManager logout(*s.session, *s.account, *s.notifications, ctx);
    QList<StoreChanges> announced;
    connect(ctx, &Context::changesSaved, ctx, [&](const StoreChanges &c) { announced << c; });

    a.engine->pull(SyncEngine::PullKind::Full);
    NoteDetail *held = nullptr; // valid until the event ends
    if (duringThePull) {
        QElapsedTimer t;
        t.start();
        while (!TestEnv::defaults().contains(AccountState::ApplyingVersionKey) && t.elapsed() < 10000)
            QCoreApplication::processEvents();
        TestEnv::defaults().sync();
        QCoreApplication::processEvents();
    } else {
        QVERIFY(a.settle());
        QCOMPARE(ctx->count<NoteDetail>(), 3000);
        held = ctx->findFirstByAttribute<NoteDetail>("cId", "10000");
        QVERIFY(held);
        // An edit not yet saved goes with the account.
        held->setContent(QStringLiteral("没保存的修改"));
    }
    announced.clear();
    logout.showLoginWindow();

    auto nothingLeft = [](Context &c) {
        return c.count<Classify>() == 0 && c.count<NoteDetail>() == 0 && c.count<DateRemind>() == 0 &&
               c.findAll<NoteDetail>().isEmpty() && c.findAll<Classify>().isEmpty();
    };
    QVERIFY(nothingLeft(*ctx));
    QVERIFY(!ctx->hasChanges());
    std::unique_ptr<Context> reader = a.store->newContext();
    QVERIFY(nothingLeft(*reader));
    if (held)
        QVERIFY(held->isDeleted());
    if (!duringThePull) {
        // The listeners heard that the account's rows went.
        QVERIFY(!announced.isEmpty());
        QVERIFY(announced.first().replaced);
        QCOMPARE(announced.first().entity(QStringLiteral("NoteDetail")).deleted.size(), 3000);
    }
    // Whatever the pull's reply or import still does comes to nothing.
    QVERIFY(a.settle());
    QVERIFY(nothingLeft(*ctx));

    // The next sign-in's pull brings only what the service holds now.
    d.classes.clear();
    d.notes.clear();
    NoteSyncHandlers::Category fresh;
    fresh.classId = "900";
    fresh.name = QStringLiteral("新账号");
    fresh.version = 3;
    d.classes.insert(fresh.classId, fresh);
    s.tester().version = 3;
    s.tester().accessToken = QStringLiteral("token-next");
    TestEnv::defaults().setValue(SignInKeys::AccessToken, QStringLiteral("token-next"));
    TestEnv::defaults().setValue(SignInKeys::UserKey, s.tester().userKey);
    TestEnv::defaults().setValue(SignInKeys::UserId, s.tester().userId);
    s.session->signIn(s.tester().userId);
    a.engine->pull(SyncEngine::PullKind::Full);
    QVERIFY(a.settle());
    const QList<Classify *> categories = a.categories();
    QCOMPARE(categories.size(), 1);
    QCOMPARE(categories.first()->name(), QStringLiteral("新账号"));
    QCOMPARE(ctx->count<NoteDetail>(), 0);
    QCOMPARE(ctx->count<DateRemind>(), 0);
}

PRELVANE_TEST_CORE_MAIN(TstSyncEndToEnd)
#include "tst_sync_endtoend.moc"
