#pragma once

#include <QtGlobal>

// How often the e-mail digest goes out, the "timerPushCycle" setting. The
// numbers are the ones stored and sent.
namespace PushCycle {

enum Code : qint16
{
    Off = 0,
    Daily = 1,
    Weekly = 2,
    Monthly = 3,
};

} // namespace PushCycle
