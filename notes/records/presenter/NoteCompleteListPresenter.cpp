#include "notes/records/presenter/NoteCompleteListPresenter.h"

#include "app/services/ClipboardCopy.h"
#include "core/reminders/dates/RecordTimeRange.h"
#include "notes/records/presenter/NoteCompleteListModel.h"
#include "notes/records/presenter/NoteCompleteSource.h"
#include "notes/records/presenter/RecordDeletion.h"
#include "platform/base/Clock.h"
#include "platform/base/Session.h"
#include "service/sync/RecordPager.h"

NoteCompleteListPresenter::NoteCompleteListPresenter(const Services &services, QObject *parent)
    : PagedRecordListPresenter(parent), m_services(services),
      m_source(new NoteCompleteSource(*services.completionPager, this)),
      m_model(new NoteCompleteListModel(*services.completionPager, this))
{
    connect(m_source, &NoteCompleteSource::itemsRemoved, this, &NoteCompleteListPresenter::recordsRemoved);
    RecordPager *pager = m_services.completionPager;
    connect(pager, &RecordPager::pageImported, this, &NoteCompleteListPresenter::pageImported);
    connect(pager, &RecordPager::finished, this, &NoteCompleteListPresenter::chainEnded);
    // Nothing of an account is held across a sign-out.
    connect(m_services.session.get(), &Session::signingOut, this, [this] {
        m_busy.release();
        m_wantMore = false;
        m_matches.clear();
        m_model->clear();
        m_source->reset();
        m_page = 0;
        m_lastSort.reset();
        setState(false, true);
    });
}

NoteCompleteListPresenter::~NoteCompleteListPresenter() = default;

qint64 NoteCompleteListPresenter::nowMSecs() const
{
    return m_services.clock->now().toMSecsSinceEpoch();
}

QList<PagedRecordListPresenter::MenuItem> NoteCompleteListPresenter::menuItems(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    return {{Copy, QStringLiteral("   复制   ")}, {Delete, QStringLiteral("   删除   ")}};
}

QAbstractItemModel *NoteCompleteListPresenter::rows() const
{
    return m_model;
}

qint64 NoteCompleteListPresenter::keyOfRow(int row) const
{
    return m_model->keyAt(row);
}

int NoteCompleteListPresenter::rowOfRecord(qint64 key) const
{
    return m_model->rowOfKey(key);
}

void NoteCompleteListPresenter::viewWillAppear()
{
    m_shown = true;
    m_classId.clear();
    m_dateType = 0;
    loadLocalCompleteDatasWithClassId(m_classId, true);
    loadCompleteNoteList();
}

void NoteCompleteListPresenter::viewDidDisappear()
{
    m_shown = false;
    m_wantMore = false;
    m_busy.release();
}

void NoteCompleteListPresenter::loadCompleteNoteList()
{
    RecordPager *pager = m_services.completionPager;
    // An empty mirror fills from the newest record backwards: the overlay stands until the chain ends.
    if (m_source->isEmpty() && !m_busy.isActive())
        m_busy = BusyGuard(m_anchor, m_services.feedback);
    pager->refresh();
}

void NoteCompleteListPresenter::pageImported()
{
    // The first page shows at once; later ones wait for the chain's end.
    if (m_shown && m_model->rowCount() == 0)
        loadLocalCompleteDatasWithClassId(m_classId, true);
}

void NoteCompleteListPresenter::chainEnded(RecordPager::Result result)
{
    m_busy.release();
    if (result == RecordPager::Result::Dropped)
        return;
    // What the chain brought comes in around the rows shown: the pages loaded and the place stay.
    if (m_shown)
        refreshKeepingPages();
    if (!m_wantMore)
        return;
    m_wantMore = false;
    if (showNextPage())
        return;
    if (result == RecordPager::Result::Done && m_services.completionPager->reachesOldest())
        noMoreData();
    // A refused or failed page: the client told why, and "more" stays to try again.
}

void NoteCompleteListPresenter::refreshKeepingPages()
{
    const qint64 now = nowMSecs();
    m_model->setNow(now);
    const RecordTimeRange range = RecordTimeRange::forType(m_dateType, m_services.clock->now());
    QList<NoteCompleteListModel::Ref> refs;
    if (range.isAll()) {
        // Everything down to the last row shown, and at least a page.
        QList<NoteCompleteSource::Entry> entries;
        if (m_model->rowCount() > 0 && m_lastSort)
            entries = m_source->downTo(m_classId, *m_lastSort);
        if (entries.size() < PageSize)
            entries = m_source->newest(m_classId, std::nullopt, PageSize);
        for (const NoteCompleteSource::Entry &e : entries)
            refs.append({e.pk, e.tId});
        if (!entries.isEmpty())
            m_lastSort = entries.last().sort;
        else
            m_lastSort.reset();
    } else {
        QSet<qint64> shown;
        for (int row = 0; row < m_model->rowCount(); ++row)
            shown.insert(m_model->keyAt(row));
        m_matches = m_source->query(m_classId, range);
        qsizetype count = std::min<qsizetype>(PageSize, m_matches.size());
        for (qsizetype i = 0; i < m_matches.size(); ++i)
            if (shown.contains(m_matches.at(i)))
                count = std::max(count, i + 1);
        for (qsizetype i = 0; i < count; ++i)
            if (const auto e = m_source->entry(m_matches.at(i)))
                refs.append({e->pk, e->tId});
    }
    m_model->mergeRows(refs);
    updateState();
}

void NoteCompleteListPresenter::didSelectItemWithPopUps(const NoteRecordPopUps &popUps)
{
    m_dateType = popUps.first;
    m_classId = popUps.second >= 1 ? popUps.category.classId : QString();
    loadLocalCompleteDatasWithClassId(m_classId, true);
}

void NoteCompleteListPresenter::loadNextDatasAction()
{
    // A press while the service is asked waits for the same answer.
    if (m_wantMore || showNextPage())
        return;
    RecordPager *pager = m_services.completionPager;
    if (pager->reachesOldest())
        return noMoreData();
    // The mirror ends before the service does: the next records come from there.
    m_wantMore = true;
    pager->refresh();
    updateState();
}

bool NoteCompleteListPresenter::showNextPage()
{
    m_page += 1;
    loadLocalCompleteDatasWithClassId(m_classId, false);
    return !m_lastPageEmpty;
}

void NoteCompleteListPresenter::noMoreData()
{
    m_noMore = true;
    m_services.feedback->showToast(QStringLiteral("没有更多数据"), m_anchor);
    updateState();
}

void NoteCompleteListPresenter::loadLocalCompleteDatasWithClassId(const QString &classId, bool reset)
{
    const qint64 now = nowMSecs();
    m_model->setNow(now);
    const RecordTimeRange range = RecordTimeRange::forType(m_dateType, m_services.clock->now());
    if (reset) {
        m_page = 0;
        m_noMore = false;
        m_lastSort.reset();
        // A time range chooses among the whole mirror; the pages are cut from what passes.
        m_matches = range.isAll() ? QList<qint64>() : m_source->query(classId, range);
    }
    QList<NoteCompleteListModel::Ref> refs;
    if (range.isAll()) {
        // Without a time range the store's indexes give the next page after the last row shown.
        for (const NoteCompleteSource::Entry &e : m_source->newest(classId, m_lastSort, PageSize)) {
            refs.append({e.pk, e.tId});
            m_pageEnd = e.sort;
        }
    } else {
        // After the rows shown, which a refresh may have made more than whole pages.
        const qsizetype from = reset ? 0 : m_model->rowCount();
        for (qsizetype i = from; i < m_matches.size() && i < from + PageSize; ++i) {
            const auto e = m_source->entry(m_matches.at(i));
            if (e)
                refs.append({e->pk, e->tId});
        }
    }
    m_lastPageEmpty = refs.isEmpty();
    if (!refs.isEmpty()) {
        m_lastSort = m_pageEnd;
        if (m_page == 0)
            m_model->setRows(refs);
        else
            m_model->appendRows(refs);
    } else {
        if (m_page > 0)
            m_page -= 1;
        if (reset)
            m_model->clear();
    }
    updateState();
}

void NoteCompleteListPresenter::updateState()
{
    const bool rows = m_model->rowCount() > 0;
    // After a full page the button stays until a press finds nothing; with fewer rows, while the
    // service may hold older records than the mirror.
    const bool more = rows && !m_noMore &&
                      (m_model->rowCount() >= PageSize || !m_services.completionPager->reachesOldest());
    setState(more, !rows);
}

void NoteCompleteListPresenter::recordsRemoved(const QSet<qint64> &keys)
{
    m_matches.removeIf([&](qint64 k) { return keys.contains(k); });
    const int before = m_model->rowCount();
    m_model->removeKeys(keys);
    if (m_model->rowCount() != before) {
        const bool rows = m_model->rowCount() > 0;
        setState(rows && m_moreVisible, !rows);
    }
}

void NoteCompleteListPresenter::setState(bool more, bool empty)
{
    if (more == m_moreVisible && empty == m_emptyVisible)
        return;
    m_moreVisible = more;
    m_emptyVisible = empty;
    emit stateChanged();
}

void NoteCompleteListPresenter::noteAction(int row, int tag)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    switch (tag) {
    case Copy:
        ClipboardCopy::copy(m_model->contentAt(row), *m_services.feedback, m_anchor);
        break;
    case Delete:
        deleteNoteLogWithNote(m_model->tIdAt(row));
        break;
    default:
        break;
    }
}

bool NoteCompleteListPresenter::isDeleting(qint64 key) const
{
    return m_services.completionPager->isDeleting(m_model->tIdAt(m_model->rowOfKey(key)));
}

void NoteCompleteListPresenter::deleteNoteLogWithNote(const QString &tId)
{
    // The row goes once the service agreed; a second press while the first is out sends nothing.
    RecordDeletion::run(m_services, *m_services.completionPager, tId, this, m_anchor);
}
