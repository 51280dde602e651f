#include "notes/records/presenter/NoteLogListPresenter.h"

#include "app/services/ClipboardCopy.h"
#include "notes/records/presenter/NoteLogListModel.h"
#include "notes/records/presenter/RecordDeletion.h"
#include "platform/base/Clock.h"
#include "platform/base/Session.h"

NoteLogListPresenter::NoteLogListPresenter(const Services &services, QObject *parent)
    : PagedRecordListPresenter(parent), m_services(services),
      m_model(new NoteLogListModel(*services.historyPager, this))
{
    RecordPager *pager = m_services.historyPager;
    connect(pager, &RecordPager::pageImported, this, [this](int) {
        // The first page into an empty list shows at once; later ones wait for the chain's end.
        if (m_model->rowCount() == 0)
            loadLocalLogDatas();
    });
    connect(pager, &RecordPager::finished, this, &NoteLogListPresenter::pagerFinished);
    connect(m_model, &NoteLogListModel::rowsDropped, this, &NoteLogListPresenter::updateState);
    connect(m_services.session, &Session::signedOut, this, [this] {
        m_busy.release();
        m_wantMore = false;
        m_page = 0;
        m_model->clear();
        updateState();
    });
}

NoteLogListPresenter::~NoteLogListPresenter() = default;

NoteLogListModel::Filter NoteLogListPresenter::filter() const
{
    return {m_classId, m_actionType, m_dateRange};
}

void NoteLogListPresenter::viewWillAppear()
{
    m_classId.clear();
    m_dateRange = 0;
    m_actionType = 0;
    RecordPager *pager = m_services.historyPager;
    // Only filling an empty mirror covers the list; newer records come in quietly.
    if (!m_busy.isActive() && pager->isEmpty())
        m_busy = BusyGuard(m_anchor, m_services.feedback);
    pager->refresh();
    updateState();
}

void NoteLogListPresenter::pagerFinished(RecordPager::Result result)
{
    // Every end of the chain takes the overlay away, a refused or failed page too.
    m_busy.release();
    if (result == RecordPager::Result::Dropped)
        return updateState();
    // What the chain brought comes in around the rows shown: the pages loaded and the place stay.
    if (m_model->filter() == filter())
        m_model->refresh(m_services.clock->now());
    else
        loadLocalLogDatas();
    if (m_wantMore) {
        m_wantMore = false;
        if (m_model->showNextPage())
            ++m_page;
        else if (result == RecordPager::Result::Done && m_services.historyPager->reachesOldest())
            noMoreData();
        // A refused or failed page: the client told why, and "more" stays to try again.
    }
    updateState();
}

void NoteLogListPresenter::didSelectItemWithPopUps(const NoteRecordPopUps &popUps)
{
    m_actionType = popUps.first;
    m_classId = popUps.category.classId;
    m_dateRange = popUps.third;
    loadLocalLogDatas();
}

void NoteLogListPresenter::loadNextDatasAction()
{
    // A press while the service is asked waits for the same answer.
    if (m_wantMore)
        return;
    if (m_model->showNextPage()) {
        ++m_page;
        return updateState();
    }
    RecordPager *pager = m_services.historyPager;
    if (pager->reachesOldest())
        return noMoreData();
    // The mirror ends before the service does: the next records come from there.
    m_wantMore = true;
    pager->refresh();
    updateState();
}

void NoteLogListPresenter::noMoreData()
{
    m_noMore = true;
    m_services.feedback->showToast(QStringLiteral("没有更多数据"), m_anchor);
    updateState();
}

void NoteLogListPresenter::loadLocalLogDatas()
{
    m_page = 0;
    m_noMore = false;
    m_model->reload(filter(), m_services.clock->now());
    updateState();
}

void NoteLogListPresenter::updateState()
{
    const int rows = m_model->rowCount();
    // After a full page the button stays until a press finds nothing; with fewer rows, while the
    // service may hold older records than the mirror.
    const bool more = rows > 0 && !m_noMore &&
                      (rows >= NoteLogListModel::PageSize || m_model->hasMore() ||
                       !m_services.historyPager->reachesOldest());
    // While an empty mirror fills, the overlay speaks for the list: no "empty" under it.
    const bool empty = rows == 0 && !m_busy.isActive();
    m_moreVisible = more;
    m_emptyVisible = empty;
    emit stateChanged();
}

QList<NoteLogListPresenter::MenuItem> NoteLogListPresenter::menuItems(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    return {{Copy, QStringLiteral("   复制   ")}, {Delete, QStringLiteral("   删除   ")}};
}

void NoteLogListPresenter::triggerMenuItem(int row, int tag)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const qint64 key = m_model->keyAt(row);
    if (tag == Copy) {
        ClipboardCopy::copy(m_model->cellAt(row).text.textAfterChange(), *m_services.feedback, m_anchor);
    } else if (tag == Delete) {
        deleteNoteLogWithKey(key);
    }
}

void NoteLogListPresenter::deleteNoteLogWithKey(qint64 key)
{
    const QString tId = m_model->cellAt(m_model->rowOfKey(key)).tId;
    // The row goes once the service agreed; a second press while the first is out sends nothing.
    RecordDeletion::run(m_services, *m_services.historyPager, tId, this, m_anchor);
}
