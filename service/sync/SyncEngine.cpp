#include "service/sync/SyncEngine.h"

#include "core/model/NoteDetail.h"
#include "core/model/RowAction.h"
#include "core/reminders/scheduling/LocalNotificationManager.h"
#include "platform/base/Missing.h"
#include "platform/base/Session.h"
#include "platform/base/UserFeedback.h"
#include "platform/store/Context.h"
#include "platform/store/Store.h"
#include "service/account/AccountState.h"
#include "service/api/ApiNetWorking.h"
#include "service/api/ReplyValue.h"
#include "service/sync/NoteMapManager.h"
#include "service/sync/SyncNotesManager.h"

#include <QDebug>
#include <QJsonArray>
#include <QPointer>
#include <QTimer>

namespace {

int strength(SyncEngine::PullKind k)
{
    switch (k) {
    case SyncEngine::PullKind::Delta:
        return 0;
    case SyncEngine::PullKind::Full:
        return 1;
    case SyncEngine::PullKind::SnapshotRestore:
        return 2;
    }
    return 0;
}

qint64 versionNumber(const QString &v)
{
    return Missing::isMissing(v) ? 0 : v.trimmed().toLongLong();
}

bool bodyHasItems(const QJsonObject &body)
{
    return !body.value(QStringLiteral("classes")).toArray().isEmpty() ||
           !body.value(QStringLiteral("contents")).toArray().isEmpty();
}

} // namespace

SyncEngine::SyncEngine(ApiNetWorking &api, Session &session, Store &store, Context &context,
                       UserFeedback &feedback, LocalNotificationManager &notifications,
                       RemindersInStep remindersInStep, QObject *parent)
    : QObject(parent), m_api(&api), m_store(store), m_context(context), m_feedback(feedback),
      m_notifications(notifications), m_remindersInStep(std::move(remindersInStep)),
      m_notes(std::make_unique<SyncNotesManager>(context, notifications))
{
    // Nothing of a sign-in outlives it: the queue stops before the wipe.
    connect(&session, &Session::signingOut, this, [this] {
        const bool working = m_busy || hasQueuedWork();
        cancelAll();
        // What this sign-in set is on disk before its data is wiped.
        m_api->account().sync();
        if (working)
            emit idle();
    });
    NoteMapManager::recoverInterruptedPull(m_context, m_api->account());
}

SyncEngine::~SyncEngine() = default;

void SyncEngine::remindersInStep() const
{
    if (m_remindersInStep)
        m_remindersInStep();
}

QString SyncEngine::storedVersion() const
{
    return m_api->account().pullFromVersion();
}

SyncEngine::SignIn SyncEngine::currentSession() const
{
    const AccountState &account = m_api->account();
    return {m_api->signInGeneration(), account.userId(), account.accessToken()};
}

bool SyncEngine::hasQueuedWork() const
{
    return !m_categoryPushes.isEmpty() || m_pushAll || !m_pushNotes.isEmpty() || m_pullQueued;
}

void SyncEngine::push(const QStringList &noteIds)
{
    if (noteIds.isEmpty())
        m_pushAll = true;
    else
        for (const QString &id : noteIds)
            m_pushNotes.insert(id);
    schedule();
}

void SyncEngine::pull(PullKind kind)
{
    if (kind == PullKind::SnapshotRestore) {
        // The restore replaces everything: queued pushes would write the old data back.
        m_pushAll = false;
        m_pushNotes.clear();
        m_pullAfterPush = false;
        m_afterPushFrom.reset();
        notify(std::exchange(m_pushWaiters, {}), CycleStep::Dropped);
    }
    if (!m_pullQueued || strength(kind) > strength(m_pullKind))
        m_pullKind = kind;
    m_pullQueued = true;
    schedule();
}

void SyncEngine::sync(const QStringList &noteIds)
{
    m_pullAfterPush = true;
    push(noteIds);
}

void SyncEngine::sync(const QStringList &noteIds, const QString &pullFrom, const QObject *owner,
                      CycleDone done)
{
    const qint64 from = versionNumber(pullFrom);
    m_afterPushFrom = m_afterPushFrom ? std::min(*m_afterPushFrom, from) : from;
    m_pushWaiters.append({owner, std::move(done)});
    sync(noteIds);
}

void SyncEngine::notify(const Waiters &waiters, CycleStep step, const QString &version)
{
    for (const CycleWaiter &w : waiters)
        if (w.owner && w.done)
            w.done(step, version);
}

void SyncEngine::queuePullAfterPush(std::optional<qint64> from)
{
    if (from && *from <= 0) {
        if (!m_pullQueued || strength(PullKind::Full) > strength(m_pullKind))
            m_pullKind = PullKind::Full;
        // The push that was just taken sent what was pending.
        m_skipPrePush = true;
    } else {
        if (!m_pullQueued)
            m_pullKind = PullKind::Delta;
        if (from)
            m_pullFrom = m_pullFrom ? std::min(*m_pullFrom, *from) : *from;
    }
    m_pullQueued = true;
}

void SyncEngine::pushCategory(const NoteClassifyModel &model, CategoryDone done)
{
    m_categoryPushes.append({model, std::move(done)});
    schedule();
}

void SyncEngine::cancelAll()
{
    ++m_epoch;
    m_categoryPushes.clear();
    m_pushAll = false;
    m_pushNotes.clear();
    m_pullAfterPush = false;
    m_pullQueued = false;
    m_busy = false;
    m_afterPushFrom.reset();
    m_pullFrom.reset();
    m_skipPrePush = false;
    const Waiters waiters = std::exchange(m_pushWaiters, {}) + std::exchange(m_pullWaiters, {});
    notify(waiters, CycleStep::Dropped);
}

void SyncEngine::schedule()
{
    if (m_busy || m_scheduled)
        return;
    // Requests of the same turn of the event loop join into one step.
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        runNext();
    });
}

void SyncEngine::finishStep()
{
    m_busy = false;
    if (hasQueuedWork())
        schedule();
    else
        emit idle();
}

void SyncEngine::runNext()
{
    if (m_busy)
        return;
    if (!hasQueuedWork()) {
        emit idle();
        return;
    }
    m_busy = true;

    if (m_pullQueued && m_pullKind == PullKind::SnapshotRestore) {
        m_pullQueued = false;
        startPull(PullKind::SnapshotRestore);
        return;
    }
    if (!m_categoryPushes.isEmpty()) {
        CategoryPush p = m_categoryPushes.takeFirst();
        startCategoryPush(std::move(p));
        return;
    }
    if (m_pushAll || !m_pushNotes.isEmpty()) {
        QJsonObject body;
        if (m_pushAll) {
            body = m_notes->getNoSyncParamsFromClassifyAndNotes();
        } else {
            QList<NoteDetail *> notes;
            for (const QString &id : std::as_const(m_pushNotes)) {
                if (NoteDetail *n = m_context.findFirstByAttribute<NoteDetail>(QStringLiteral("cId"), id))
                    notes.append(n);
            }
            body = m_notes->paramsWithClassifyArr({}, notes);
        }
        m_pushAll = false;
        m_pushNotes.clear();
        startPush(body, false);
        return;
    }
    // A pull.
    const PullKind kind = m_pullKind;
    m_pullQueued = false;
    const bool skipPrePush = std::exchange(m_skipPrePush, false);
    if (kind == PullKind::Full && !skipPrePush && m_notes->hasPendingChanges()) {
        // The replacement would drop them: they go to the service first.
        startPush(m_notes->getNoSyncParamsFromClassifyAndNotes(), true);
        return;
    }
    startPull(kind);
}

void SyncEngine::startPush(const QJsonObject &built, bool forFullPull)
{
    PushStep step;
    step.epoch = m_epoch;
    step.forFullPull = forFullPull;
    step.pullAfter = std::exchange(m_pullAfterPush, false);
    // The pre-push of a full pull is nobody's cycle: its waiters wait for the next push.
    if (!forFullPull) {
        step.afterFrom = std::exchange(m_afterPushFrom, {});
        step.waiters = std::exchange(m_pushWaiters, {});
    }
    if (!bodyHasItems(built)) {
        // Nothing to send: the step counts as a push the service took.
        if (forFullPull) {
            startPull(PullKind::Full);
            return;
        }
        if (step.pullAfter) {
            queuePullAfterPush(step.afterFrom);
            m_pullWaiters += step.waiters;
        }
        finishStep();
        return;
    }
    step.body = built;
    step.body.insert(QStringLiteral("version"), storedVersion());
    step.session = currentSession();
    m_api->syncPushDatasFromParams(
        step.body, this, [this, step](const BaseSuccessModel &reply) { pushReplied(step, reply); },
        [this, step](const BaseErrorModel &) {
            if (!stillWanted(step))
                return;
            markUnsentNotes();
            emit pushFinished(false, {});
            pushDone(step, false, false);
        });
}

void SyncEngine::pushReplied(const PushStep &step, const BaseSuccessModel &reply)
{
    if (!stillWanted(step))
        return;
    if (reply.code != 200) {
        // A reply without a code could not be read: whether the service took
        // the push is unknown, as after a reset.
        const bool unreadable = reply.code == 0;
        if (unreadable)
            markUnsentNotes();
        emit pushFinished(false, {});
        pushDone(step, false, !unreadable);
        return;
    }
    QStringList refusals;
    QString error;
    QStringList relinked;
    const bool applied = m_notes->syncPushDatas(
        reply, step.body, [&refusals](const QStringList &m) { refusals = m; }, &error, &relinked);
    if (!applied) {
        qWarning().noquote() << "sync: the push reply was not applied:" << error;
        markUnsentNotes();
        emit pushFinished(false, {});
        pushDone(step, false, false);
        return;
    }
    // The reply's "version" is not stored: it may include other devices'
    // changes that only a pull brings (the pull that follows does).
    remapQueuedNotes(reply);
    remindersInStep();
    if (!refusals.isEmpty())
        m_feedback.showDefaultMessageAlertWithDetailText(refusals.join(QLatin1Char(';')));
    QPointer<SyncEngine> self(this);
    emit pushFinished(true, refusals);
    if (!self)
        return;
    if (!relinked.isEmpty()) {
        // Their links name the server ids now: they go out before the pull, so
        // that no other device pulls a link to an id no note has.
        pushRelinked(step, relinked);
        return;
    }
    pushDone(step, true, true);
}

void SyncEngine::pushDone(const PushStep &step, bool taken, bool answered)
{
    if (taken && (step.pullAfter || step.forFullPull)) {
        if (step.forFullPull) {
            startPull(PullKind::Full);
            return;
        }
        queuePullAfterPush(step.afterFrom);
        m_pullWaiters += step.waiters;
    } else if (step.forFullPull) {
        notify(std::exchange(m_pullWaiters, {}), CycleStep::PullFailed);
        emit pullFinished(false, PullKind::Full, storedVersion());
    } else {
        notify(step.waiters, answered ? CycleStep::PushNotTaken : CycleStep::PushNotAnswered);
    }
    if (step.epoch == m_epoch)
        finishStep();
}

void SyncEngine::pushRelinked(const PushStep &step, const QStringList &cIds)
{
    QList<NoteDetail *> notes;
    for (const QString &id : cIds) {
        if (NoteDetail *n = m_context.findFirstByAttribute<NoteDetail>(QStringLiteral("cId"), id);
            n && !n->isSync())
            notes.append(n);
    }
    PushStep relink = step;
    relink.body = m_notes->paramsWithClassifyArr({}, notes);
    if (!bodyHasItems(relink.body)) {
        pushDone(step, true, true);
        return;
    }
    relink.body.insert(QStringLiteral("version"), storedVersion());
    // Once only: a link the service refuses stays flagged for the next push.
    m_api->syncPushDatasFromParams(
        relink.body, this,
        [this, relink, step](const BaseSuccessModel &reply) {
            if (!stillWanted(relink))
                return;
            QString error;
            if (reply.code == 200 && !m_notes->syncPushDatas(reply, relink.body, {}, &error))
                qWarning().noquote() << "sync: the relinked notes' push reply was not applied:" << error;
            remapQueuedNotes(reply);
            pushDone(step, true, true);
        },
        [this, relink, step](const BaseErrorModel &) {
            if (!stillWanted(relink))
                return;
            markUnsentNotes();
            pushDone(step, true, true);
        });
}

void SyncEngine::remapQueuedNotes(const BaseSuccessModel &reply)
{
    // Notes queued under a client id are now known by their server id.
    for (const QJsonValue &v : reply.dataObject().value(QStringLiteral("syncContentResult")).toArray()) {
        const QJsonObject e = v.toObject();
        const QString clientId = e.value(QStringLiteral("clientId")).toString();
        const QString serverId = e.value(QStringLiteral("cId")).toString();
        if (!serverId.isEmpty() && clientId != serverId && m_pushNotes.remove(clientId))
            m_pushNotes.insert(serverId);
    }
}

void SyncEngine::markUnsentNotes()
{
    Context *ctx = &m_context;
    for (NoteDetail *n :
         ctx->fetch<NoteDetail>(Predicate::equals(QStringLiteral("isSync"), false) &&
                                Predicate::notEquals(QStringLiteral("actionType"), RowAction::Deleted)))
        n->setIsError(true);
    if (SaveResult r = ctx->saveAndWait(); !r)
        qWarning().noquote() << "sync: marking the unsent notes failed:" << r.error;
}

bool SyncEngine::stillWanted(const Step &step, const std::function<void()> &dropped)
{
    const bool ownEpoch = step.epoch == m_epoch;
    const bool sameSignIn = step.session == currentSession();
    if (ownEpoch && sameSignIn)
        return true;
    if (!sameSignIn)
        qWarning().noquote() << "sync: a reply of an ended sign-in was dropped";
    if (dropped)
        dropped();
    notify(step.waiters, CycleStep::Dropped);
    // A cancel moved on already; an ended sign-in leaves only this step, not what was queued since.
    if (ownEpoch)
        finishStep();
    return false;
}

void SyncEngine::startPull(PullKind kind)
{
    PullStep step;
    step.epoch = m_epoch;
    step.session = currentSession();
    step.kind = kind;
    step.requested = kind == PullKind::Delta ? storedVersion() : QStringLiteral("0");
    // A caller's cycle may ask from an older version than the stored one.
    if (const std::optional<qint64> from = std::exchange(m_pullFrom, {});
        from && kind == PullKind::Delta && *from < versionNumber(step.requested))
        step.requested = QString::number(*from);
    step.waiters = std::exchange(m_pullWaiters, {});
    notify(step.waiters, CycleStep::Pulling);
    m_api->syncPullDatasFromNoteWithParam(
        QJsonObject{{"version", step.requested}}, this,
        [this, step](const BaseSuccessModel &reply) { pullReplied(step, reply); },
        [this, step](const BaseErrorModel &e) {
            if (stillWanted(step))
                pullFailed(step, e.msg);
        },
        // Read once, where the reply is decoded (off the main thread for a large one).
        [](const BaseSuccessModel &reply) {
            QString error;
            if (!reply.hasObjectData())
                return QStringLiteral("the reply could not be decrypted or read");
            if (!NoteMapManager::validate(reply.dataObject(), &error))
                return error.isEmpty() ? QStringLiteral("the reply is not a pull") : error;
            return QString();
        });
}

void SyncEngine::pullReplied(const PullStep &step, const BaseSuccessModel &reply)
{
    if (!stillWanted(step))
        return;
    if (reply.code != 200) {
        pullFailed(step, QStringLiteral("reply code %1").arg(reply.code));
        return;
    }
    if (!reply.invalid.isEmpty()) {
        pullFailed(step, reply.invalid);
        return;
    }
    const QJsonObject data = reply.dataObject();
    QString applied = ReplyValue::idText(data.value(QStringLiteral("version")));
    if (Missing::isMissing(applied))
        applied = step.requested;
    // The marker is on disk before the import can commit (the recovery of an
    // interrupted pull reads it); the main thread does not wait for the disk.
    m_api->account().setApplyingVersion(applied);
    m_api->account().whenWritten(this, [this, step, data, applied] { importPull(step, data, applied); });
}

void SyncEngine::dropPullMarker(quint64 epoch)
{
    // Unless a later step (that may be a pull with its own marker) runs by now.
    if (epoch == m_epoch || !m_busy)
        m_api->account().clearApplyingVersion();
}

void SyncEngine::importPull(const PullStep &step, const QJsonObject &data, const QString &applied)
{
    if (!stillWanted(step, [this, epoch = step.epoch] { dropPullMarker(epoch); }))
        return;
    NoteMapManager::Options options;
    options.fullPull = step.kind != PullKind::Delta;
    options.restore = step.kind == PullKind::SnapshotRestore;
    options.userId = step.session.userId.toLongLong();
    options.appliedVersion = applied;
    options.stillWanted = [api = m_api, generation = step.session.generation] {
        return generation == api->signInGeneration();
    };
    NoteMapManager::noteMapToLocalWithData(
        data, options,
        [this, step, applied](const NoteMapManager::Result &r) { pullImported(step, applied, r); }, m_store);
}

void SyncEngine::pullImported(const PullStep &step, const QString &applied, const NoteMapManager::Result &r)
{
    // The sign-in ended while the import ran: its rows went with the logout's wipe, which waits for the
    // import; the keys, rows and queued work of a later sign-in are not this pull's to touch.
    if (!(step.session == currentSession())) {
        stillWanted(step, [this, epoch = step.epoch] { dropPullMarker(epoch); });
        return;
    }
    AccountState &account = m_api->account();
    if (r.ok) {
        // The version first, the marker after: a crash in between is still recovered from the marker.
        account.storePulledVersion(applied);
        // The restore the service made is in the store now.
        if (step.kind == PullKind::SnapshotRestore)
            account.setRestorePending(false);
    }
    account.clearApplyingVersion();
    if (r.ok) {
        m_notifications.removeScheduledNotificationWithIdentifiers(r.withdrawn);
        // The change set has planned the pulled notes; what was taken back above and is still due goes
        // back into the centre.
        remindersInStep();
    }
    // What committed is stored above, also for a pull a cancel left behind.
    if (!stillWanted(step))
        return;
    if (!r.ok) {
        pullFailed(step, r.error);
        return;
    }
    notify(step.waiters, CycleStep::Pulled, applied);
    emit pullFinished(true, step.kind, applied);
    finishStep();
}

void SyncEngine::pullFailed(const PullStep &step, const QString &why)
{
    if (!why.isEmpty())
        qWarning().noquote() << "sync: pull failed:" << why;
    notify(step.waiters, CycleStep::PullFailed, storedVersion());
    emit pullFinished(false, step.kind, storedVersion());
    finishStep();
}

void SyncEngine::startCategoryPush(CategoryPush p)
{
    Step step;
    step.epoch = m_epoch;
    step.session = currentSession();
    QJsonObject body = SyncNotesManager::paramsWithClassifyModel(&p.model);
    body.insert(QStringLiteral("version"), storedVersion());
    auto done = std::make_shared<CategoryDone>(std::move(p.done));
    m_api->syncPushDatasFromParams(
        body, this,
        [this, step, done](const BaseSuccessModel &reply) {
            if (!stillWanted(step))
                return;
            if (*done)
                (*done)(true, reply);
            if (reply.code == 200)
                remindersInStep();
            finishStep();
        },
        [this, step, done](const BaseErrorModel &) {
            if (!stillWanted(step))
                return;
            if (*done)
                (*done)(false, BaseSuccessModel());
            finishStep();
        });
}
