#include "app/uikit/RowListView.h"

#include <QListView>
#include <QPalette>
#include <QPersistentModelIndex>
#include <QScrollBar>

#include <memory>

QListView *RowListView::create(const QString &objectName, QWidget *parent)
{
    auto *list = new QListView(parent);
    list->setObjectName(objectName);
    list->setFrameShape(QFrame::NoFrame);
    list->setUniformItemSizes(false);
    // The rows of the first screen are laid out and painted first, the rest in the next batches.
    list->setLayoutMode(QListView::Batched);
    list->setBatchSize(200);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setFocusPolicy(Qt::NoFocus);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    QPalette p = list->palette();
    p.setColor(QPalette::Base, Qt::white);
    list->setPalette(p);
    return list;
}

void RowListView::keepPlaceOnInsert(QListView *list)
{
    QAbstractItemModel *model = list->model();
    if (!model)
        return;
    struct Place
    {
        QPersistentModelIndex top;
        int offset = 0; // the top row's distance from the viewport's top
    };
    auto place = std::make_shared<Place>();
    QObject::connect(model, &QAbstractItemModel::rowsAboutToBeInserted, list,
                     [list, place](const QModelIndex &parent, int first, int) {
                         place->top = QPersistentModelIndex();
                         if (parent.isValid() || list->verticalScrollBar()->value() == 0)
                             return;
                         const QModelIndex top = list->indexAt(QPoint(1, 1));
                         if (!top.isValid() || first > top.row())
                             return;
                         place->top = top;
                         place->offset = list->visualRect(top).top();
                     });
    // Connected after the view's own handling: the rows are in the view when this runs.
    QObject::connect(model, &QAbstractItemModel::rowsInserted, list, [list, place] {
        if (!place->top.isValid())
            return;
        const QPersistentModelIndex top = place->top;
        place->top = QPersistentModelIndex();
        // A batched layout would lay out the first rows only, and the scroll range with them:
        // every row is laid out now, so that the place can be found.
        const QListView::LayoutMode mode = list->layoutMode();
        list->setLayoutMode(QListView::SinglePass);
        list->doItemsLayout();
        list->setLayoutMode(mode);
        QScrollBar *bar = list->verticalScrollBar();
        bar->setValue(bar->value() + list->visualRect(top).top() - place->offset);
    });
}
