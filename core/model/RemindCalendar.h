#pragma once

#include <QtGlobal>

// The calendar a date reminder counts in, its "remindDateType". The numbers
// are the ones stored and sent; any value other than Gregorian is Chinese.
namespace RemindCalendar {

enum Code : qint16
{
    Gregorian = 0,
    Chinese = 1, // the Chinese lunar calendar
};

} // namespace RemindCalendar
