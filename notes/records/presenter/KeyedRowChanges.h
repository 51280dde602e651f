#pragma once

#include <QList>
#include <QSet>

// Turns the rows a list shows (`shown`, by key) into `wanted` by removals and
// insertions of runs, so that a view keeps its rows, its place and what it laid
// out: `remove(first, count)` and `insert(at, keys)` each change the model with
// the matching begin/end calls. Returns false, having changed nothing, when the
// rows both keep stand in another order (the caller resets then).
template <class Remove, class Insert>
bool applyKeyedRowChanges(const QList<qint64> &shown, const QList<qint64> &wanted, Remove remove,
                          Insert insert)
{
    const QSet<qint64> wantedSet(wanted.cbegin(), wanted.cend());
    const QSet<qint64> shownSet(shown.cbegin(), shown.cend());
    QList<qint64> kept;
    for (qint64 key : shown)
        if (wantedSet.contains(key))
            kept.append(key);
    QList<qint64> keptInWanted;
    for (qint64 key : wanted)
        if (shownSet.contains(key))
            keptInWanted.append(key);
    if (kept != keptInWanted)
        return false;
    // From the end, in runs, so that each run is one removal.
    for (qsizetype row = shown.size() - 1; row >= 0;) {
        if (wantedSet.contains(shown.at(row))) {
            --row;
            continue;
        }
        qsizetype first = row;
        while (first > 0 && !wantedSet.contains(shown.at(first - 1)))
            --first;
        remove(int(first), int(row - first + 1));
        row = first - 1;
    }
    // The rows left are `kept`, in the wanted order: the new ones go in between, in runs.
    for (qsizetype at = 0; at < wanted.size();) {
        if (shownSet.contains(wanted.at(at))) {
            ++at;
            continue;
        }
        qsizetype end = at;
        while (end < wanted.size() && !shownSet.contains(wanted.at(end)))
            ++end;
        insert(int(at), wanted.mid(at, end - at));
        at = end;
    }
    return true;
}
