#pragma once

#include <QtGlobal>

// Whether a date reminder is important (repeats until cleared), its
// "remindRType" ("remindStarType" in transfer). The numbers are the ones
// stored and sent.
namespace RemindStar {

enum Code : qint16
{
    Normal = 0,
    Important = 1,
};

} // namespace RemindStar
