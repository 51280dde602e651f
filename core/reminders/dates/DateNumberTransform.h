#pragma once

#include <QStringList>

// Chinese labels of weekdays, lunar months and lunar days, both ways. Each keeps the input order and drops
// values the table lacks.
class DateNumberTransform
{
public:
    // "1".."7" -> 周一..周日.
    static QStringList showChineseWeekWithNumberWeekArr(const QStringList &numbers);
    // "1".."12" -> 正月..腊月.
    static QStringList showChineseMonthWithNumberMonthArr(const QStringList &numbers);
    // "1".."30" -> 初一..三十.
    static QStringList showChineseDayWithNumberDayArr(const QStringList &numbers);

    // Single-value forms; an empty text for a number the table lacks.
    static QString chineseWeek(int weekday);
    static QString chineseMonth(int lunarMonth);
    static QString chineseDay(int lunarDay);
};
