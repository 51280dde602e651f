#pragma once

#include "notes/records/view/PagedRecordListView.h"

class NoteLogCellDelegate;
class NoteLogListPresenter;

// The edit-history list: the paged record list with the history rows'
// painter, which lays its rows out for the list's width.
class NoteLogListViewController : public PagedRecordListView
{
    Q_OBJECT
public:
    // The presenter becomes the view's child.
    explicit NoteLogListViewController(NoteLogListPresenter *presenter, QWidget *parent = nullptr);

    NoteLogListPresenter *presenter() const { return m_presenter; }
    NoteLogCellDelegate *cellDelegate() const { return m_delegate; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    NoteLogListPresenter *m_presenter;
    NoteLogCellDelegate *m_delegate;
};
