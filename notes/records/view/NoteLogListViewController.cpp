#include "notes/records/view/NoteLogListViewController.h"

#include "notes/records/presenter/NoteLogListPresenter.h"
#include "notes/records/view/NoteLogCellDelegate.h"

#include <QEvent>
#include <QListView>
#include <QScrollBar>

NoteLogListViewController::NoteLogListViewController(NoteLogListPresenter *presenter, QWidget *parent)
    : PagedRecordListView(presenter,
                          {QStringLiteral("noteLogList"), QStringLiteral("noteLogListView"),
                           QStringLiteral("noteLogMenu"), QStringLiteral("#555555")},
                          parent),
      m_presenter(presenter)
{
    listView()->verticalScrollBar()->setSingleStep(20);
    m_delegate = new NoteLogCellDelegate(listView());
    listView()->setItemDelegate(m_delegate);
    showRows();
    listView()->viewport()->installEventFilter(this);
}

bool NoteLogListViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == listView()->viewport() && event->type() == QEvent::Resize)
        m_delegate->setRowWidth(listView()->viewport()->width());
    return PagedRecordListView::eventFilter(watched, event);
}
