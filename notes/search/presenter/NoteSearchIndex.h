#pragma once

#include "notes/search/presenter/FoldedTextIndex.h"
#include "platform/store/StoreChanges.h"

#include <QObject>
#include <QSet>

class Context;
class RecordPager;

// The folded texts of one search scope: the notes that are not marked deleted
// (`NoteDetail`, completed ones included) or the mirrored edit history
// (`NoteLog`, every record, read through the mirror's data source as the
// history list reads it). Read in one query at the first search, then kept up
// to date from the change sets, so that a search reads nothing more.
class NoteSearchIndex : public QObject
{
    Q_OBJECT
public:
    enum class Scope
    {
        Notes,
        History,
    };

    // The notes.
    explicit NoteSearchIndex(Context *store, QObject *parent = nullptr);
    // The edit history.
    explicit NoteSearchIndex(RecordPager &history, QObject *parent = nullptr);

    Scope scope() const { return m_history ? Scope::History : Scope::Notes; }
    bool isBuilt() const { return m_built; }

    // The keys whose text holds the query (white space and case ignored), by
    // `sort` descending; nothing for a query of white space only.
    QList<qint64> match(const QString &query);
    // Forgets every text (a sign-out); the next search reads the store again.
    void reset();
    // Rows that left the store before a change set names them (a deletion whose save is pending).
    void removeKeys(const QSet<qint64> &keys);

signals:
    // Rows of this scope that were added, changed (a value a row shows
    // included) or are gone; only once the index is built.
    void rowsChanged(const QSet<qint64> &keys);
    // The account's data was replaced: every hit is to be matched again.
    void rowsReplaced();

private:
    void build();
    void storeChanged(const StoreChanges &changes);
    // `touched` gathers the keys of the rows that changed.
    void applyChanges(const StoreChanges::Entity &rows, QSet<qint64> &touched);
    void replaced();
    // The row's entry from its object; gone (or marked deleted) rows leave.
    void refresh(qint64 key);

    Context *m_store = nullptr;
    RecordPager *m_history = nullptr;
    FoldedTextIndex m_index;
    bool m_built = false;
};
