#pragma once

#include "platform/store/ObjectId.h"
#include "service/api/BaseSuccessModel.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class Classify;
class Context;
class DateRemind;
class LocalNotificationManager;
class NoteClassifyModel;
class NoteDetail;

// The push of local changes: turns flagged categories and notes into the body
// of POST "note/sync" and applies the service's answer to the store.
//
// It works on one context, on the main thread; the notifications of the notes
// it removes or re-keys go through the notes' notifications on that context.
class SyncNotesManager
{
public:
    using Complete = std::function<void(const QStringList &messages)>;

    SyncNotesManager(Context &ctx, LocalNotificationManager &notifications);

    // The body for every Classify and NoteDetail whose isSync is NO.
    QJsonObject getNoSyncParamsFromClassifyAndNotes() const;
    // The body for these rows, in the given order. "classes" is present when the
    // category list is not empty, "contents" when the note list is not empty (it
    // may still end up empty). Rows made offline and deleted before any push are
    // removed from the store here (with their notes) and never sent; a note
    // without content is left out (not deleted), and an item whose "nextId" names
    // such a note carries that note's "nextId" instead.
    QJsonObject paramsWithClassifyArr(const QList<Classify *> &classes,
                                      const QList<NoteDetail *> &notes) const;
    // {"classes": [the model's item]}; an empty object for nullptr.
    static QJsonObject paramsWithClassifyModel(const NoteClassifyModel *model);

    // Applies a code-200 push reply. pushedBody is the body that was sent: only
    // its rows are purged or marked synced, and a row changed after it was sent
    // stays flagged for the next push. Returns false when nothing was applied
    // ("result" not true, a reply of the wrong shape, or the save failed and was
    // rolled back); the completion then does not run. Otherwise the completion
    // gets the distinct refusal messages.
    // `relinked` gets the cIds of the notes whose nextId the reply turned from a
    // client id into a server id (the service still holds the client id there).
    bool syncPushDatas(const BaseSuccessModel &reply, const QJsonObject &pushedBody, const Complete &complete,
                       QString *error = nullptr, QStringList *relinked = nullptr) const;
    // The same when the sent body is unknown: every entry of the reply counts as sent.
    bool syncPushDatas(const BaseSuccessModel &reply, const Complete &complete) const;
    // Shown for a refusal that came without a "msg".
    static QString refusedWithoutReasonText()
    {
        return QStringLiteral("同步失败，服务没有说明原因，请稍后再试。");
    }

    // One item of "classes" / "contents", as the body carries it.
    static QJsonObject classItem(const Classify *classify);
    static QJsonObject classItem(const NoteClassifyModel &model);
    // `pushed`: the notes of the same push by cId, whose texts are known without a lookup.
    QJsonObject noteItem(const NoteDetail *note, const QHash<QString, NoteDetail *> *pushed = nullptr) const;
    static QJsonObject remindSetting(const DateRemind *remind);

    // Whether any category or note waits for the push.
    bool hasPendingChanges() const;
    static bool isClientId(const QString &id) { return id.contains(QLatin1Char('c')); }

private:
    // The rows the push carried, by pushed id, and those not edited since.
    struct PushedRows
    {
        bool known = false; // without the body every entry of the reply counts as sent
        QHash<QString, QJsonObject> classes, notes;
        QSet<QString> unchangedClasses, unchangedNotes;
    };
    // What applying a reply leaves to do after its save.
    struct PushOutcome
    {
        QStringList messages;       // distinct refusal texts
        QStringList withdrawn;      // notifications to remove
        QList<ObjectId> toSchedule; // notes to schedule afresh under their new id
        QList<ObjectId> relinked;   // notes whose link now names a server id the service has not seen
        void refuse(const QJsonObject &entry);
    };
    // Empty when the reply can be applied; otherwise why not.
    static QString readPushReply(const BaseSuccessModel &reply, QJsonArray *classResults,
                                 QJsonArray *noteResults);
    PushedRows pushedRows(const QJsonObject &pushedBody) const;
    void applyClassResults(const QJsonArray &results, const PushedRows &sent, PushOutcome &outcome) const;
    void applyNoteResults(const QJsonArray &results, const PushedRows &sent, PushOutcome &outcome) const;
    void rekeyNote(NoteDetail *note, const QString &clientId, const QString &serverId,
                   PushOutcome &outcome) const;
    // Flags the relinked notes for the next push; the cIds of those still live.
    QStringList flagRelinked(const QList<ObjectId> &relinked) const;
    void rescheduleAfterPush(PushOutcome &outcome) const;

    Context &m_ctx;
    LocalNotificationManager &m_notifications;
};
