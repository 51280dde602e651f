#pragma once

#include "notes/records/view/PagedRecordListView.h"

class NoteCompleteListPresenter;

// The completed list: the paged record list with the completion rows'
// painter, whose heights follow the width.
class NoteCompleteListViewController : public PagedRecordListView
{
    Q_OBJECT
public:
    // The presenter becomes the view's child.
    explicit NoteCompleteListViewController(NoteCompleteListPresenter *presenter, QWidget *parent = nullptr);

    NoteCompleteListPresenter *presenter() const { return m_presenter; }

private:
    NoteCompleteListPresenter *m_presenter;
};
