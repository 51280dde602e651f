#pragma once

#include "platform/store/Model.h"

#include <QString>
#include <QThreadPool>

#include <atomic>

class ContextRows;

// What the contexts of one store share: the file, the model, the counters of keys and
// revisions, the worker pool and the main context's rows (where background saves are
// merged). Owned by the store and handed to each context it makes.
struct StoreShared
{
    StoreShared(const QString &path, const Model &model) : path(path), model(model) {}

    // Primary keys are unique across the store and handed out at creation.
    qint64 nextPrimaryKey() { return nextPk.fetch_add(1); }
    // Drawn by a save while it holds the write lock: revisions grow in the order saves
    // are committed.
    qint64 drawRevision() { return nextRevision.fetch_add(1); }

    // Every saved row carries the revision of the save that last wrote it, in a hidden
    // column.
    static QString revisionColumn() { return QStringLiteral("_rev"); }

    const QString path;
    const Model model;
    std::atomic<qint64> nextPk{1};
    std::atomic<qint64> nextRevision{1};
    ContextRows *mainRows = nullptr;
    QThreadPool pool;
};
