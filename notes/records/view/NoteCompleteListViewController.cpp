#include "notes/records/view/NoteCompleteListViewController.h"

#include "notes/records/presenter/NoteCompleteListPresenter.h"
#include "notes/records/view/NoteCompleteRowDelegate.h"

#include <QListView>

NoteCompleteListViewController::NoteCompleteListViewController(NoteCompleteListPresenter *presenter,
                                                               QWidget *parent)
    : PagedRecordListView(presenter,
                          {QStringLiteral("noteCompleteList"), QStringLiteral("noteCompleteListView"),
                           QStringLiteral("noteCompleteMenu"), QStringLiteral("#666666")},
                          parent),
      m_presenter(presenter)
{
    // Heights follow the width: a resize lays the rows out again.
    listView()->setResizeMode(QListView::Adjust);
    listView()->setItemDelegate(new NoteCompleteRowDelegate(listView()));
    showRows();
}
