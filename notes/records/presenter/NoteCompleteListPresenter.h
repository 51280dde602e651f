#pragma once

#include "app/services/Services.h"
#include "notes/records/presenter/NoteRecordPopUpDelegate.h"
#include "notes/records/presenter/PagedRecordListPresenter.h"
#include "platform/base/UserFeedback.h"
#include "service/sync/RecordPager.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <optional>

class NoteCompleteListModel;
class NoteCompleteSource;

// The completed list of the records pane: the account's completion records,
// newest first, 200 at a time. Each showing brings the `NoteComplete` mirror up
// to date through the shared pager (the busy overlay stands while an empty
// mirror fills, and goes at every end of the chain or when the list is left);
// the category and time filters choose among the whole mirror, and the result
// is paged; when a refresh ends its records come in around the rows shown (the
// pages loaded and the place stay). The row menu copies a record's text or
// deletes the record through the mirror's data source.
class NoteCompleteListPresenter : public PagedRecordListPresenter, public NoteRecordPopUpDelegate
{
    Q_OBJECT
public:
    static constexpr int PageSize = 200;
    enum MenuTag
    {
        Copy = 1001,
        Delete = 1002,
    };

    explicit NoteCompleteListPresenter(const Services &services, QObject *parent = nullptr);
    ~NoteCompleteListPresenter() override;

    NoteCompleteListModel *model() const { return m_model; }
    NoteCompleteSource *source() const { return m_source; }
    QString currClassId() const { return m_classId; }
    int currDateType() const { return m_dateType; }
    int page() const { return m_page; }
    QAbstractItemModel *rows() const override;
    qint64 keyOfRow(int row) const override;
    int rowOfRecord(qint64 key) const override;
    // The "more" button and the empty placeholder as the rows stand.
    bool isMoreVisible() const override { return m_moreVisible; }
    bool isEmptyVisible() const override { return m_emptyVisible; }
    bool isBusy() const { return m_busy.isActive(); }

    // The list is about to show: the filters start over, the mirror is brought
    // up to date and the newest rows are shown.
    void viewWillAppear() override;
    // The list is gone from view: its overlay goes, and pages that still arrive
    // fill the mirror only.
    void viewDidDisappear() override;
    // The pane's filters: the first pop-up's index is the time range, the
    // second's category; the first page of what passes them is shown.
    void didSelectItemWithPopUps(const NoteRecordPopUps &popUps) override;
    // The "more" button: the next 200 rows; when the mirror has none left but the
    // service may, the mirror's fill goes on first; the toast "没有更多数据" only
    // when the service has nothing more either.
    void loadNextDatasAction() override;
    bool isLoadingMore() const { return m_wantMore; }
    // Shows the rows that pass the filters: from the first page when `reset`,
    // else the next page after those shown.
    void loadLocalCompleteDatasWithClassId(const QString &classId, bool reset);

    // The row menu's items on a row: "   复制   " (1001) and "   删除   " (1002).
    QList<MenuItem> menuItems(int row) const override;
    // A menu item chosen on a row (-1: no row was clicked, nothing happens).
    void noteAction(int row, int tag);
    void triggerMenuItem(int row, int tag) override { noteAction(row, tag); }
    // The deletion of the record shown with this key is out.
    bool isDeleting(qint64 key) const;

    // Where toasts and the overlay show (the list's view); may be null.
    void setFeedbackAnchor(QObject *anchor) override { m_anchor = anchor; }

private:
    void loadCompleteNoteList();
    void pageImported();
    void chainEnded(RecordPager::Result result);
    // The rows shown read again after a refresh: new records come in, none shown goes.
    void refreshKeepingPages();
    // The next local page; false when the mirror had none.
    bool showNextPage();
    void noMoreData();
    void recordsRemoved(const QSet<qint64> &keys);
    void deleteNoteLogWithNote(const QString &tId);
    void updateState();
    void setState(bool more, bool empty);
    qint64 nowMSecs() const;

    Services m_services;
    NoteCompleteSource *m_source;
    NoteCompleteListModel *m_model;
    QPointer<QObject> m_anchor;
    BusyGuard m_busy;
    QString m_classId;
    int m_dateType = 0;
    int m_page = 0;
    bool m_shown = false;
    bool m_moreVisible = false;
    bool m_emptyVisible = true;
    bool m_noMore = false;
    bool m_wantMore = false; // "more" waits for the mirror's next records from the service
    bool m_lastPageEmpty = false;
    QList<qint64> m_matches;          // with a time range: every key that passes the filters, newest first
    std::optional<qint64> m_lastSort; // without one: the `sort` of the last row shown
    qint64 m_pageEnd = 0;
};
