#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QAbstractItemModel;

// What the paged record list view (the completed list, the edit history)
// asks of its presenter: the rows, whether "加载更多" and the empty
// placeholder show, the visits, the more button and the row menu. Rows are
// named by their keys between the view and the presenter, so that a menu
// chosen after the list moved finds its record again.
class PagedRecordListPresenter : public QObject
{
    Q_OBJECT
public:
    struct MenuItem
    {
        int tag = 0;
        QString title;
        bool operator==(const MenuItem &) const = default;
    };

    using QObject::QObject;

    virtual QAbstractItemModel *rows() const = 0;
    virtual qint64 keyOfRow(int row) const = 0;
    virtual int rowOfRecord(qint64 key) const = 0;
    virtual bool isMoreVisible() const = 0;
    virtual bool isEmptyVisible() const = 0;
    // Where the overlay and the toasts show (the list's view); may be null.
    virtual void setFeedbackAnchor(QObject *anchor) = 0;

    // The list is about to show: a new visit.
    virtual void viewWillAppear() = 0;
    // The list is gone from view.
    virtual void viewDidDisappear() {}
    // The more button.
    virtual void loadNextDatasAction() = 0;

    // The row menu on `row`; empty below the rows.
    virtual QList<MenuItem> menuItems(int row) const = 0;
    // A menu item chosen on a row (-1: no row, nothing happens).
    virtual void triggerMenuItem(int row, int tag) = 0;

signals:
    // The more button, the placeholder or the overlay changed.
    void stateChanged();
};
