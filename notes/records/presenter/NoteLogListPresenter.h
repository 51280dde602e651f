#pragma once

#include "app/services/Services.h"
#include "notes/records/presenter/NoteLogListModel.h"
#include "notes/records/presenter/NoteRecordPopUpDelegate.h"
#include "notes/records/presenter/PagedRecordListPresenter.h"
#include "platform/base/UserFeedback.h"
#include "service/sync/RecordPager.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

// The edit-history list of the records pane. Each showing brings the mirror
// up to date through the shared history pager (a busy overlay while an empty
// mirror fills, hidden at every end of the chain) and shows the mirror 200
// records at a time, newest first, filtered by the pane's kind, category and
// time pop-ups over the whole mirror. When the refresh ends, its records come
// in around the rows shown (the pages loaded and the place stay). The row menu
// copies a record's text or deletes the record through the mirror's data
// source; the row goes only once the service agreed.
class NoteLogListPresenter : public PagedRecordListPresenter, public NoteRecordPopUpDelegate
{
    Q_OBJECT
public:
    enum MenuTag
    {
        Copy = 1001,
        Delete = 1002,
    };

    explicit NoteLogListPresenter(const Services &services, QObject *parent = nullptr);
    ~NoteLogListPresenter() override;

    NoteLogListModel *model() const { return m_model; }
    int page() const { return m_page; }
    QAbstractItemModel *rows() const override { return m_model; }
    qint64 keyOfRow(int row) const override { return m_model->keyAt(row); }
    int rowOfRecord(qint64 key) const override { return m_model->rowOfKey(key); }
    bool isMoreVisible() const override { return m_moreVisible; }
    bool isEmptyVisible() const override { return m_emptyVisible; }
    bool isBusy() const { return m_busy.isActive(); }
    int currActionType() const { return m_actionType; }
    QString currClassId() const { return m_classId; }
    int currDateRange() const { return m_dateRange; }

    // The list is about to show: the filters start over and the mirror is brought up to date.
    void viewWillAppear() override;
    // The pane's filters: kind (first pop-up), category (second), time (third); shows the first page.
    void didSelectItemWithPopUps(const NoteRecordPopUps &popUps) override;
    // "more": the next 200 of the matches; when the mirror has none left but the
    // service may, the mirror's fill goes on first; "没有更多数据" only when the
    // service has nothing more either.
    void loadNextDatasAction() override;
    bool isLoadingMore() const { return m_wantMore; }

    // The row menu on `row`; empty below the rows.
    QList<MenuItem> menuItems(int row) const override;
    void triggerMenuItem(int row, int tag) override;

    // Where the overlay and the toasts show (the list's view); may be null.
    void setFeedbackAnchor(QObject *anchor) override { m_anchor = anchor; }

private:
    NoteLogListModel::Filter filter() const;
    // The first page of the matches of the filters chosen.
    void loadLocalLogDatas();
    void noMoreData();
    void deleteNoteLogWithKey(qint64 key);
    void pagerFinished(RecordPager::Result result);
    void updateState();

    Services m_services;
    NoteLogListModel *m_model;
    QObject *m_anchor = nullptr;
    QString m_classId;
    int m_actionType = 0;
    int m_dateRange = 0;
    int m_page = 0;
    bool m_moreVisible = false;
    bool m_emptyVisible = true;
    bool m_noMore = false;   // the last "more" found nothing
    bool m_wantMore = false; // "more" waits for the mirror's next records from the service
    BusyGuard m_busy;
};
