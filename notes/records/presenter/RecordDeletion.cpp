#include "notes/records/presenter/RecordDeletion.h"

#include "app/services/Services.h"
#include "app/services/StoreSaver.h"
#include "platform/base/UserFeedback.h"
#include "service/sync/RecordPager.h"

bool RecordDeletion::run(const Services &services, RecordPager &mirror, const QString &tId, QObject *owner,
                         const QObject *anchor)
{
    UserFeedback *feedback = services.feedback;
    // The answer reaches only a living owner, and the anchor is its view.
    return mirror.deleteRecord(tId, owner, [feedback, anchor](RecordPager::Deletion result) {
        if (result == RecordPager::Deletion::SavePending)
            feedback->showMessage(StoreSaver::failedText(), UserFeedback::Asker{nullptr, anchor});
    });
}
