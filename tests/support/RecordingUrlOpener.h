#pragma once

#include "platform/base/UrlOpener.h"

#include <QList>
#include <QObject>

// Records the links the program would open, and opens none. Each asker
// hears, once the event loop turns, that its link opened (or did not, while
// `opens` is false).
class RecordingUrlOpener final : public UrlOpener
{
public:
    QList<QUrl> opened;
    bool opens = true;

protected:
    void open(const QUrl &url, Done done) override;

private:
    QObject m_timers;
};
