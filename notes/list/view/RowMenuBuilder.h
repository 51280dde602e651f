#pragma once

#include "notes/list/presenter/RowMenuModel.h"

#include <functional>

class QAbstractItemModel;
class QMenu;
class QWidget;

// The widget of a list's row menu: its model's items in order, separators
// where the model has them, each action carrying its tag, enabled as the
// model says, and telling `chosen` its tag. An item for which `submenu` gives
// items opens a submenu of them instead. The menu deletes itself when closed.
class RowMenuBuilder
{
public:
    using Chosen = std::function<void(int tag)>;
    using Submenu = std::function<QList<RowMenuModel::Item>(int tag)>;

    static QMenu *build(const RowMenuModel &model, QWidget *parent, const QString &objectName,
                        const Chosen &chosen, const Submenu &submenu = {});
    // Closes `menu` as soon as the row it was opened for is gone from `model` (`present` tells whether it
    // still is): its actions must never reach another row that took its place.
    static void closeWhenRowGoes(QMenu *menu, QAbstractItemModel *model,
                                 const std::function<bool()> &present);
};
