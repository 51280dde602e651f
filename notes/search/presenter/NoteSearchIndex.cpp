#include "notes/search/presenter/NoteSearchIndex.h"

#include "core/model/DateRemind.h"
#include "core/model/NoteDetail.h"
#include "core/model/NoteLog.h"
#include "core/model/RowAction.h"
#include "platform/store/Context.h"
#include "platform/store/StoreChanges.h"
#include "service/sync/RecordPager.h"

namespace {

const QString Content = QStringLiteral("content");
const QString Sort = QStringLiteral("sort");

} // namespace

NoteSearchIndex::NoteSearchIndex(Context *store, QObject *parent) : QObject(parent), m_store(store)
{
    if (m_store)
        connect(m_store, &Context::changesSaved, this, &NoteSearchIndex::storeChanged);
}

NoteSearchIndex::NoteSearchIndex(RecordPager &history, QObject *parent) : QObject(parent), m_history(&history)
{
    connect(m_history, &RecordPager::recordsChanged, this,
            [this](const StoreChanges::Entity &rows, bool replacedAll) {
                if (!m_built)
                    return;
                if (replacedAll)
                    return replaced();
                QSet<qint64> touched;
                applyChanges(rows, touched);
                if (!touched.isEmpty())
                    emit rowsChanged(touched);
            });
    // A deletion whose save is pending names its rows before any change set does.
    connect(m_history, &RecordPager::recordsRemoved, this, &NoteSearchIndex::removeKeys);
}

QList<qint64> NoteSearchIndex::match(const QString &query)
{
    if (FoldedTextIndex::fold(query).isEmpty())
        return {};
    if (!m_built)
        build();
    return m_index.match(query);
}

void NoteSearchIndex::reset()
{
    m_built = false;
    m_index.clear();
}

void NoteSearchIndex::removeKeys(const QSet<qint64> &keys)
{
    if (!m_built || keys.isEmpty())
        return;
    for (qint64 key : keys)
        m_index.remove(key);
    emit rowsChanged(keys);
}

void NoteSearchIndex::build()
{
    m_index.clear();
    m_built = true;
    FetchedValues values;
    if (m_history)
        values = m_history->values(Predicate(), {Content, Sort});
    else if (m_store)
        values = m_store->fetchValues<NoteDetail>(
            Predicate::notEquals(QStringLiteral("actionType"), RowAction::Deleted), {Content, Sort});
    for (qsizetype i = 0; i < values.size(); ++i)
        m_index.insert(values.keys.at(i), values.at(i, 1).toLongLong(), values.at(i, 0).toString());
}

void NoteSearchIndex::refresh(qint64 key)
{
    if (scope() == Scope::Notes) {
        auto *n = m_store->existing<NoteDetail>(ObjectId{NoteDetail::entity().index, key});
        if (!n || n->isDeleted() || n->actionType() == RowAction::Deleted)
            m_index.remove(key);
        else
            m_index.insert(key, n->sort(), n->content());
        return;
    }
    const auto *log = m_history->row<NoteLog>(key);
    if (!log)
        m_index.remove(key);
    else
        m_index.insert(key, log->sort(), log->content());
}

void NoteSearchIndex::replaced()
{
    // Read again at the next search; the hits shown are matched again now.
    m_built = false;
    m_index.clear();
    emit rowsReplaced();
}

void NoteSearchIndex::applyChanges(const StoreChanges::Entity &rows, QSet<qint64> &touched)
{
    for (qint64 pk : rows.inserted) {
        refresh(pk);
        touched.insert(pk);
    }
    for (const StoreChanges::Updated &u : rows.updated) {
        if (u.attributes.isEmpty() || u.attributes.contains(Content) || u.attributes.contains(Sort) ||
            u.attributes.contains(QStringLiteral("actionType")))
            refresh(u.pk);
        touched.insert(u.pk);
    }
    for (qint64 pk : rows.deleted) {
        m_index.remove(pk);
        touched.insert(pk);
    }
}

void NoteSearchIndex::storeChanged(const StoreChanges &changes)
{
    if (!m_built)
        return;
    if (changes.replaced)
        return replaced();
    QSet<qint64> touched;
    applyChanges(changes.entity(NoteDetail::entity().name), touched);
    // A reminder changes its note's row (its line and height).
    const StoreChanges::Entity reminds = changes.entity(DateRemind::entity().name);
    auto noteOf = [&](qint64 pk) {
        auto *r = m_store->existing<DateRemind>(ObjectId{DateRemind::entity().index, pk});
        if (const NoteDetail *n = r ? r->noteDetail() : nullptr)
            touched.insert(n->objectId().pk);
    };
    for (qint64 pk : reminds.inserted)
        noteOf(pk);
    for (const StoreChanges::Updated &u : reminds.updated)
        noteOf(u.pk);
    if (!touched.isEmpty())
        emit rowsChanged(touched);
}
