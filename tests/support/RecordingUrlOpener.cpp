#include "tests/support/RecordingUrlOpener.h"

#include <QTimer>

void RecordingUrlOpener::open(const QUrl &url, Done done)
{
    opened << url;
    if (done)
        QTimer::singleShot(0, &m_timers, [done, ok = opens] { done(ok); });
}
