// The recurrence engine against a brute-force reference: thousands of random rules (fixed seeds), each
// answered by stepping day by day from D (the start) and testing every day against the rule; with chosen
// values D counts only when it is one of them. Steps from a
// stored occurrence are answered the same way, from the start, never from the stored occurrence. The
// reference knows the lunar calendar only from the data file and counts months by their first days, so it
// shares no calendar arithmetic with the engine.
#include "core/reminders/dates/NoteDateManager.h"
#include "platform/base/Clock.h"
#include "tests/support/TestEnv.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <vector>

namespace {

constexpr qint64 msecsPerDay = 86400000;

// One day in one calendar, as the reference sees it.
struct CalDay
{
    int year = 0;
    int month = 0;
    bool leap = false;
    int day = 0;
    bool lastOfMonth = false;
    int monthSerial = 0; // months begun since the window's start
};

struct Window
{
    qint64 first = 0;
    std::vector<CalDay> greg, lunar;
    std::vector<qint64> leapMonthDays;     // days inside lunar leap months
    QHash<qint64, qint64> lunarMonthStart; // (year * 100 + month) * 2 + leap -> first day
    QSet<int> lunarLeaps;                  // year * 100 + month of every leap month

    qint64 last() const { return first + qint64(greg.size()) - 1; }
    const CalDay &at(bool lunarCal, qint64 day) const
    {
        return (lunarCal ? lunar : greg)[size_t(day - first)];
    }
};

qint64 monthKey(int year, int month, bool leap)
{
    return (qint64(year) * 100 + month) * 2 + (leap ? 1 : 0);
}

// Days 2010-01-01 .. 2075-12-31, Gregorian from QDate, lunar from the data file's new years and month
// lengths.
Window makeWindow()
{
    Window w;
    w.first = QDate(2010, 1, 1).toJulianDay();
    const qint64 last = QDate(2075, 12, 31).toJulianDay();
    w.greg.resize(size_t(last - w.first + 1));
    w.lunar.resize(w.greg.size());
    int serial = 0;
    for (qint64 d = w.first; d <= last; ++d) {
        const QDate q = QDate::fromJulianDay(d);
        if (q.day() == 1)
            ++serial;
        w.greg[size_t(d - w.first)] = {q.year(), q.month(), false, q.day(), q.day() == q.daysInMonth(),
                                       serial};
    }
    QFile file(QStringLiteral(PRELVANE_LUNAR_TSV));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read the lunar data file");
    file.readLine();
    serial = 0;
    while (!file.atEnd()) {
        const QStringList f = QString::fromUtf8(file.readLine()).trimmed().split(u'\t');
        const int year = f[0].toInt();
        const int leap = f[2].toInt();
        qint64 d = QDate::fromString(f[1], Qt::ISODate).toJulianDay();
        const QStringList lengths = f[3].split(u',');
        for (int p = 0; p < lengths.size(); ++p) {
            const int month = (leap && p >= leap) ? p : p + 1;
            const bool isLeap = leap && p == leap;
            const int length = lengths[p].toInt();
            w.lunarMonthStart.insert(monthKey(year, month, isLeap), d);
            if (isLeap)
                w.lunarLeaps.insert(year * 100 + month);
            ++serial;
            for (int day = 1; day <= length; ++day, ++d) {
                if (d < w.first || d > last)
                    continue;
                w.lunar[size_t(d - w.first)] = {year, month, isLeap, day, day == length, serial};
                if (isLeap && year <= 2035)
                    w.leapMonthDays.push_back(d);
            }
        }
    }
    return w;
}

const Window &window()
{
    static const Window w = makeWindow();
    return w;
}

struct Rule
{
    bool lunar = false;
    qint64 day0 = 0; // D's day
    int time0 = 0;   // D's wall-clock milliseconds
    int type = 0;
    qint64 interval = 1;
    std::vector<int> chosen;

    QString specify() const
    {
        QStringList parts;
        for (int v : chosen)
            parts.append(QString::number(v));
        return parts.join(u',');
    }
};

// The wall-clock moment's instant: of several the latest (the repeated hour's second pass); of none (a
// skipped time) the reading with the offset in force a day earlier, i.e. moved on by the gap.
qint64 instantOf(qint64 day, int msecs)
{
    const qint64 asUtc = (day - 2440588) * msecsPerDay + msecs;
    std::optional<qint64> best;
    for (qint64 offset = -14 * 3600000LL; offset <= 14 * 3600000LL; offset += 15 * 60000) {
        const QDateTime dt = QDateTime::fromMSecsSinceEpoch(asUtc - offset);
        if (dt.date().toJulianDay() == day && dt.time().msecsSinceStartOfDay() == msecs)
            best = std::max(best.value_or(LLONG_MIN), asUtc - offset);
    }
    if (best)
        return *best;
    return asUtc - QDateTime::fromMSecsSinceEpoch(asUtc - msecsPerDay).offsetFromUtc() * 1000LL;
}

bool pinnedDay(const CalDay &x, int wanted)
{
    return x.day == wanted || (x.day < wanted && x.lastOfMonth);
}

// Whether day X is an occurrence of the rule (any X after D).
bool isOccurrence(const Rule &r, qint64 x)
{
    const Window &w = window();
    const qint64 n = std::max<qint64>(r.interval, 1);
    const CalDay &d0 = w.at(r.lunar, r.day0);
    const CalDay &cx = w.at(r.lunar, x);
    switch (r.type) {
    case 1:
        return (x - r.day0) % n == 0;
    case 2: {
        if (r.chosen.empty())
            return (x - r.day0) % (7 * n) == 0;
        const int weekday = QDate::fromJulianDay(r.day0).dayOfWeek();
        for (int v : r.chosen) {
            const qint64 c = r.day0 + (v - weekday);
            if (x >= c && (x - c) % (7 * n) == 0 && (v > weekday || x > c))
                return true;
        }
        return false;
    }
    case 3:
    case 4: {
        const qint64 k = r.type == 3 ? n : 3 * n;
        const int months = cx.monthSerial - d0.monthSerial;
        const bool stepMonth = months >= 1 && months % k == 0;
        if (r.chosen.empty())
            return stepMonth && pinnedDay(cx, d0.day);
        const qint64 monthStart0 = r.day0 - (d0.day - 1);
        for (int v : r.chosen) {
            if (v > d0.day && x == monthStart0 + v - 1)
                return true;
            if (stepMonth && pinnedDay(cx, v))
                return true;
        }
        return false;
    }
    case 5: {
        const int years = cx.year - d0.year;
        const bool stepYear = years >= 1 && years % n == 0;
        if (r.chosen.empty()) {
            const bool leap = d0.leap && w.lunarLeaps.contains(cx.year * 100 + d0.month);
            return stepYear && cx.month == d0.month && cx.leap == leap && pinnedDay(cx, d0.day);
        }
        for (int v : r.chosen) {
            if (v > d0.month) {
                const qint64 start = r.lunar ? w.lunarMonthStart.value(monthKey(d0.year, v, false))
                                             : QDate(d0.year, v, 1).toJulianDay();
                if (x == start + d0.day - 1)
                    return true;
            }
            if (stepYear && cx.month == v && !cx.leap && pinnedDay(cx, d0.day))
                return true;
        }
        return false;
    }
    }
    return false;
}

// The first occurrence strictly after now; nullopt when the rule has none; `unknown` when the window ends.
std::optional<qint64> referenceNextReal(const Rule &r, qint64 now, bool &unknown)
{
    unknown = false;
    if (r.type < 1 || r.type > 5)
        return std::nullopt;
    const Window &w = window();
    const qint64 nowDay = QDateTime::fromMSecsSinceEpoch(now).date().toJulianDay();
    for (qint64 x = std::max(r.day0 + 1, nowDay - 1); x <= w.last(); ++x) {
        if (!isOccurrence(r, x))
            continue;
        const qint64 e = instantOf(x, r.time0);
        if (e > now)
            return e;
    }
    unknown = true;
    return std::nullopt;
}

// Whether chosen values decide which days are occurrences (weekly, monthly, quarterly, yearly).
bool hasChosen(const Rule &r)
{
    return r.type >= 2 && r.type <= 5 && !r.chosen.empty();
}

// Whether the start D is an occurrence: always without chosen values, else only on one of them (a day of a
// lunar leap month is on no chosen month).
bool startMatches(const Rule &r)
{
    if (!hasChosen(r))
        return true;
    const CalDay &d0 = window().at(r.lunar, r.day0);
    int value = 0;
    if (r.type == 2)
        value = QDate::fromJulianDay(r.day0).dayOfWeek();
    else if (r.type == 5)
        value = d0.leap ? 0 : d0.month;
    else
        value = d0.day;
    return std::find(r.chosen.begin(), r.chosen.end(), value) != r.chosen.end();
}

// The rule's first occurrence: D, or with chosen values that D misses the first match after it.
std::optional<qint64> referenceFirst(const Rule &r, qint64 dMs, bool &unknown)
{
    unknown = false;
    if (startMatches(r))
        return dMs;
    return referenceNextReal(r, dMs, unknown);
}

// The first occurrence of the rule strictly after `after`, counted from its first occurrence.
std::optional<qint64> referenceFirstAfter(const Rule &r, qint64 dMs, qint64 after, bool &unknown)
{
    unknown = false;
    if (r.type < 1 || r.type > 5)
        return std::nullopt;
    const std::optional<qint64> first = referenceFirst(r, dMs, unknown);
    if (unknown)
        return std::nullopt;
    if (first && *first > after)
        return first;
    return referenceNextReal(r, after, unknown);
}

QString describe(const std::optional<qint64> &ms)
{
    return ms ? QDateTime::fromMSecsSinceEpoch(*ms).toString(Qt::ISODateWithMs) : QStringLiteral("none");
}

std::optional<qint64> engineResult(const QDateTime &dt)
{
    if (!dt.isValid())
        return std::nullopt;
    return dt.toMSecsSinceEpoch();
}

} // namespace

class TestRecurrenceReference : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        Clock::reset();
        TestEnv::setTimeZone("Asia/Shanghai");
    }

    void randomRules_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("count");
        QTest::newRow("Shanghai") << "Asia/Shanghai" << quint32(20240917) << 2000;
        QTest::newRow("Berlin") << "Europe/Berlin" << quint32(31032024) << 1000;
        QTest::newRow("New York") << "America/New_York" << quint32(10032024) << 1000;
        // Changes at midnight: some days have no 00:00, some two 23:00s.
        QTest::newRow("Santiago") << "America/Santiago" << quint32(7092025) << 500;
    }

    void randomRules()
    {
        QFETCH(QString, zone);
        QFETCH(quint32, seed);
        QFETCH(int, count);
        TestEnv::setTimeZone(zone.toUtf8());
        // RECURRENCE_SEED=<n> explores other rules; the fixed seeds stay the test.
        if (qEnvironmentVariableIsSet("RECURRENCE_SEED"))
            seed += quint32(qEnvironmentVariableIntValue("RECURRENCE_SEED"));
        const Window &w = window();
        QRandomGenerator rng(seed);
        auto pick = [&](int n) { return int(rng.bounded(n)); };
        const qint64 lo = QDate(2015, 1, 1).toJulianDay(), hi = QDate(2034, 12, 31).toJulianDay();
        int skipped = 0;
        int withOccurrence = 0;
        for (int i = 0; i < count; ++i) {
            Rule r;
            r.lunar = pick(2) == 1;
            // D: any day, a leap-month day, a month's last day, or a few days before a spring change.
            switch (pick(6)) {
            case 0:
                r.day0 = w.leapMonthDays[size_t(pick(int(w.leapMonthDays.size())))];
                break;
            case 1: {
                r.day0 = lo + pick(int(hi - lo));
                while (!w.at(r.lunar, r.day0).lastOfMonth)
                    ++r.day0;
                break;
            }
            case 2: {
                // The last Sunday of March (Europe) or the second of March (America), minus 0..6 days.
                const int year = 2015 + pick(20);
                const QDate march = zone.startsWith("America") ? QDate(year, 3, 8) : QDate(year, 3, 25);
                const QDate sunday = march.addDays((7 - march.dayOfWeek()) % 7);
                r.day0 = sunday.toJulianDay() - pick(7);
                break;
            }
            default:
                r.day0 = lo + pick(int(hi - lo));
            }
            switch (pick(6)) {
            case 0:
                r.time0 = (2 * 60 + 30) * 60000;
                break;
            case 1:
                r.time0 = (1 * 60 + 30) * 60000;
                break;
            case 2:
                r.time0 = pick(2) ? 0 : (24 * 3600 - 1) * 1000;
                break;
            default:
                r.time0 = pick(24 * 60) * 60000 + (pick(4) == 0 ? pick(60) * 1000 : 0);
            }
            const int typeRoll = pick(40);
            r.type = typeRoll < 2 ? 0 : typeRoll < 3 ? 6 : 1 + typeRoll % 5;
            static const qint64 intervals[] = {-2, 0, 1, 1, 1, 2, 3, 3, 5};
            r.interval = intervals[pick(9)];
            const int high = r.type == 2 ? 7 : r.type == 5 ? 12 : (r.lunar && pick(8) ? 30 : 31);
            const int chosenCount = std::array{0, 0, 1, 1, 2, 3, 4}[size_t(pick(7))];
            while (int(r.chosen.size()) < chosenCount) {
                const int v = 1 + pick(high);
                if (std::find(r.chosen.begin(), r.chosen.end(), v) == r.chosen.end())
                    r.chosen.push_back(v);
            }
            if (pick(5))
                std::sort(r.chosen.begin(), r.chosen.end());
            if (r.type == 1 && pick(2))
                r.chosen.clear(); // daily ignores chosen values; keep some to show that

            const qint64 dMs = instantOf(r.day0, r.time0);
            qint64 now;
            const int nowRoll = pick(10);
            if (nowRoll < 2)
                now = dMs - 1000 - qint64(rng.bounded(40 * 86400)) * 1000; // D still ahead
            else if (nowRoll == 2)
                now = dMs; // now exactly D
            else
                now = dMs + qint64(rng.bounded(3000)) * msecsPerDay + qint64(rng.bounded(86400)) * 1000 -
                      43200000;
            bool unknown = false;
            std::optional<qint64> real = referenceNextReal(r, now, unknown);
            if (!unknown && real && nowRoll >= 7) {
                now = *real; // now exactly on an occurrence: the next one is strictly after it
                real = referenceNextReal(r, now, unknown);
            }
            if (unknown) {
                ++skipped;
                continue;
            }
            // Unknown cycle types have no occurrence, not even a start ahead. A start ahead stands for its
            // first occurrence: itself, unless chosen values pass it by.
            const bool known = r.type >= 0 && r.type <= 5;
            bool firstUnknown = false;
            const std::optional<qint64> first =
                r.type >= 1 && r.type <= 5 ? referenceFirst(r, dMs, firstUnknown) : std::optional(dMs);
            if (firstUnknown) {
                ++skipped;
                continue;
            }
            const std::optional<qint64> next = known && dMs > now ? first : real;
            std::optional<qint64> end;
            switch (pick(5)) {
            case 0:
                break;
            case 1:
                end = next ? *next - 1000 : now + 86400000;
                break;
            case 2:
                end = next ? *next : now;
                break;
            case 3:
                end = next ? *next + msecsPerDay : now - msecsPerDay;
                break;
            default:
                end = now + qint64(rng.bounded(400)) * msecsPerDay;
            }
            const std::optional<qint64> bounded = next && end && *next > *end ? std::nullopt : next;
            // The end date bounds a start ahead only when chosen values may move it.
            const std::optional<qint64> nowNext =
                known && dMs > now && !hasChosen(r) ? std::optional(dMs) : bounded;

            // A stored occurrence to step from: one of the rule's own, or any day (a date written by an
            // older version or another device).
            qint64 current = instantOf(r.day0 + pick(900) - 5, r.time0);
            if (pick(3)) {
                bool beyond = false;
                const std::optional<qint64> o =
                    referenceFirstAfter(r, dMs, dMs + qint64(pick(800)) * msecsPerDay, beyond);
                if (o)
                    current = *o;
            }
            bool beyond[2] = {false, false};
            const std::optional<qint64> completion =
                referenceFirstAfter(r, dMs, std::max(now, current), beyond[0]);
            std::optional<qint64> due;
            if (r.type == 0)
                due = current > now ? std::optional(current) : std::nullopt;
            else
                due = referenceFirstAfter(r, dMs, std::max(now, current - 1), beyond[1]);
            if (due && end && *due > *end)
                due.reset();
            if (beyond[0] || beyond[1]) {
                ++skipped;
                continue;
            }
            if (real)
                ++withOccurrence;

            Clock::setNow(QDateTime::fromMSecsSinceEpoch(now));
            const CalendarIdentifier cal =
                r.lunar ? CalendarIdentifier::Chinese : CalendarIdentifier::Gregorian;
            // A D whose wall-clock time the zone skips is handed over as made, inside the gap.
            QDateTime d = QDateTime::fromMSecsSinceEpoch(dMs);
            if (d.date().toJulianDay() != r.day0 || d.time().msecsSinceStartOfDay() != r.time0)
                d = QDateTime(QDate::fromJulianDay(r.day0), QTime::fromMSecsSinceStartOfDay(r.time0));
            const QDateTime e = end ? QDateTime::fromMSecsSinceEpoch(*end) : QDateTime();
            const QString s = r.specify();
            const QDateTime c = QDateTime::fromMSecsSinceEpoch(current);
            const std::optional<qint64> got[] = {
                engineResult(
                    NoteDateManager::nextRealDateWithCalendarIdentifier(cal, d, r.type, r.interval, s)),
                engineResult(NoteDateManager::nextDateWithCalendarIdentifier(cal, d, r.type, r.interval, s)),
                engineResult(
                    NoteDateManager::nextDateWithCalendarIdentifier(cal, d, r.type, r.interval, s, e)),
                engineResult(
                    NoteDateManager::getNowNextDateWithCalendarIdentifier(cal, d, r.type, r.interval, s, e)),
                engineResult(NoteDateManager::nextRealDateFromStartWithCalendarIdentifier(cal, d, c, r.type,
                                                                                          r.interval, s)),
                engineResult(NoteDateManager::dueDateFromStartWithCalendarIdentifier(cal, d, c, r.type,
                                                                                     r.interval, s, e)),
            };
            const std::optional<qint64> expected[] = {real, next, bounded, nowNext, completion, due};
            static const char *const ops[] = {"nextRealDate",   "nextDate",        "nextDate with end",
                                              "getNowNextDate", "completion step", "due occurrence"};
            for (int op = 0; op < 6; ++op) {
                if (got[op] == expected[op])
                    continue;
                QFAIL(qPrintable(
                    QStringLiteral("seed %1 rule %2 (%3): %4 D %5 (wall %6 %7) type %8 interval %9 "
                                   "specify \"%10\" end %11 now %12 stored %13: %14 gave %15, expected %16")
                        .arg(seed)
                        .arg(i)
                        .arg(zone, r.lunar ? "lunar" : "gregorian", d.toString(Qt::ISODate),
                             QDate::fromJulianDay(r.day0).toString(Qt::ISODate),
                             QTime::fromMSecsSinceStartOfDay(r.time0).toString())
                        .arg(r.type)
                        .arg(r.interval)
                        .arg(s, describe(end), describe(now), describe(current), ops[op], describe(got[op]),
                             describe(expected[op]))));
            }
        }
        // The window is wide enough that the reference almost always reaches an answer.
        QVERIFY2(skipped < count / 100, qPrintable(QString::number(skipped)));
        QVERIFY(withOccurrence > count / 2);
    }
};

PRELVANE_TEST_CORE_MAIN(TestRecurrenceReference)
#include "tst_recurrencereference.moc"
