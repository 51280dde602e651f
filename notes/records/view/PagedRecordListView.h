#pragma once

#include "app/uikit/EmptyView.h"

#include <QPointer>
#include <QWidget>

class PagedRecordListPresenter;
class QListView;
class QMenu;
class QPushButton;

// A list of mirrored records shown a page at a time (the completed list, the
// edit history): the painted rows (no selection; a right click opens a row's
// menu), "加载更多" under them and the empty placeholder over an empty list.
// Each showing of the list is a new visit for the presenter, and leaving it
// ends the visit. The lists differ in their names, their row painter and the
// more button's colour.
class PagedRecordListView : public QWidget
{
    Q_OBJECT
public:
    struct Names
    {
        QString widget;
        QString list;
        QString menu;
        QString moreColor; // "#rrggbb"
    };

    QListView *listView() const { return m_list; }
    QPushButton *moreButton() const { return m_more; }
    // The placeholder while the list is empty, else null.
    EmptyView *emptyView() const { return m_empty; }

    // Opens the row menu as a right click at `pos` (viewport coordinates) does.
    void openRowMenu(const QPoint &pos);
    // The row menu for `row`, not yet shown; null below the rows. It deletes
    // itself when closed, and closes when its row leaves the list.
    QMenu *buildRowMenu(int row);

protected:
    // The presenter becomes the view's child; `setRows` is left to the list, after its painter is set.
    PagedRecordListView(PagedRecordListPresenter *presenter, const Names &names, QWidget *parent);
    // Sets the model once the row painter is in place.
    void showRows();
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void showState();

    PagedRecordListPresenter *m_records;
    QString m_menuName;
    QListView *m_list;
    QPushButton *m_more;
    QPointer<EmptyView> m_empty;
};
