#include "notes/list/view/RowMenuBuilder.h"

#include <QAbstractItemModel>
#include <QMenu>
#include <QPointer>

namespace {

void addAction(QMenu *to, const RowMenuModel::Item &item, const RowMenuBuilder::Chosen &chosen)
{
    QAction *action = to->addAction(item.title);
    action->setData(item.tag);
    action->setEnabled(item.enabled);
    QObject::connect(action, &QAction::triggered, to, [chosen, tag = item.tag] { chosen(tag); });
}

} // namespace

QMenu *RowMenuBuilder::build(const RowMenuModel &model, QWidget *parent, const QString &objectName,
                             const Chosen &chosen, const Submenu &submenu)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(objectName);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const RowMenuModel::Item &item : model.items()) {
        if (item.tag == 0) {
            menu->addSeparator();
            continue;
        }
        const QList<RowMenuModel::Item> subItems = submenu ? submenu(item.tag) : QList<RowMenuModel::Item>();
        if (subItems.isEmpty()) {
            addAction(menu, item, chosen);
            continue;
        }
        QMenu *sub = menu->addMenu(item.title);
        sub->menuAction()->setData(item.tag);
        sub->menuAction()->setEnabled(item.enabled);
        for (const RowMenuModel::Item &subItem : subItems)
            addAction(sub, subItem, chosen);
    }
    return menu;
}

void RowMenuBuilder::closeWhenRowGoes(QMenu *menu, QAbstractItemModel *model,
                                      const std::function<bool()> &present)
{
    if (!menu || !model)
        return;
    const QPointer<QMenu> guard = menu;
    const auto check = [guard, present] {
        if (guard && !present())
            guard->close();
    };
    // Queued: a model may still be settling its own bookkeeping when it tells.
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, menu, check, Qt::QueuedConnection);
    QObject::connect(model, &QAbstractItemModel::modelReset, menu, check, Qt::QueuedConnection);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, menu, check, Qt::QueuedConnection);
}
