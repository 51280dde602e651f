#pragma once

#include <QString>

class QObject;
class RecordPager;
struct Services;

// The one way a list (completed, history, search) deletes a mirrored record:
// through the mirror's data source, which asks the service and then deletes
// the rows here. A local save that fails keeps the deletion pending (the data
// source saves it again) and tells the user on the anchor's window, as every
// failed save does; a refusal changes nothing.
class RecordDeletion
{
public:
    // False when nothing was sent (no id, or this record's deletion is out).
    static bool run(const Services &services, RecordPager &mirror, const QString &tId, QObject *owner,
                    const QObject *anchor);
};
