#include "notes/records/view/PagedRecordListView.h"

#include "app/uikit/EmptyView.h"
#include "app/uikit/RowListView.h"
#include "notes/list/view/RowMenuBuilder.h"
#include "notes/records/presenter/PagedRecordListPresenter.h"

#include <QHideEvent>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

const QString MoreTitle = QStringLiteral("加载更多");
const QString LoadingTitle = QStringLiteral("正在加载");

} // namespace

PagedRecordListView::PagedRecordListView(PagedRecordListPresenter *presenter, const Names &names,
                                         QWidget *parent)
    : QWidget(parent), m_records(presenter), m_menuName(names.menu)
{
    setObjectName(names.widget);
    presenter->setParent(this);
    presenter->setFeedbackAnchor(this);
    setAutoFillBackground(true);
    QPalette bg = palette();
    bg.setColor(QPalette::Window, Qt::white);
    setPalette(bg);

    m_list = RowListView::create(names.list, this);

    m_more = new QPushButton(MoreTitle, this);
    m_more->setObjectName(QStringLiteral("moreDatasBtn"));
    m_more->setFlat(true);
    m_more->setCursor(Qt::PointingHandCursor);
    m_more->setFixedHeight(30);
    m_more->setStyleSheet(
        QStringLiteral("QPushButton{border:none;background:transparent;color:%1;font-size:12px;}")
            .arg(names.moreColor));
    // While pressed the button shows its other title.
    connect(m_more, &QPushButton::pressed, m_more, [this] { m_more->setText(LoadingTitle); });
    connect(m_more, &QPushButton::released, m_more, [this] { m_more->setText(MoreTitle); });
    connect(m_more, &QPushButton::clicked, presenter, &PagedRecordListPresenter::loadNextDatasAction);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_more);

    connect(m_list, &QWidget::customContextMenuRequested, this, &PagedRecordListView::openRowMenu);
    connect(presenter, &PagedRecordListPresenter::stateChanged, this, &PagedRecordListView::showState);
    showState();
}

void PagedRecordListView::showRows()
{
    m_list->setModel(m_records->rows());
    // A refresh brings newer records in above: what the user reads stays in view.
    RowListView::keepPlaceOnInsert(m_list);
}

void PagedRecordListView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window coming back from the taskbar is no new visit.
    if (!event->spontaneous())
        m_records->viewWillAppear();
}

void PagedRecordListView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        m_records->viewDidDisappear();
}

void PagedRecordListView::showState()
{
    m_more->setVisible(m_records->isMoreVisible());
    if (m_records->isEmptyVisible()) {
        if (!m_empty) {
            m_empty = EmptyView::showEmptyView();
            m_empty->attachTo(m_list);
            m_empty->show();
        }
    } else if (m_empty) {
        m_empty->hide();
    }
}

void PagedRecordListView::openRowMenu(const QPoint &pos)
{
    const QModelIndex index = m_list->indexAt(pos);
    if (QMenu *menu = buildRowMenu(index.isValid() ? index.row() : -1))
        menu->popup(m_list->viewport()->mapToGlobal(pos));
}

QMenu *PagedRecordListView::buildRowMenu(int row)
{
    const QList<PagedRecordListPresenter::MenuItem> items = m_records->menuItems(row);
    if (items.isEmpty())
        return nullptr;
    auto *menu = new QMenu(this);
    menu->setObjectName(m_menuName);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<PagedRecordListPresenter> presenter = m_records;
    // The record is found again by key when the item is chosen: the list may have moved meanwhile.
    const qint64 key = m_records->keyOfRow(row);
    for (const PagedRecordListPresenter::MenuItem &item : items) {
        QAction *action = menu->addAction(item.title);
        action->setData(item.tag);
        connect(action, &QAction::triggered, menu, [presenter, key, tag = item.tag] {
            if (presenter)
                presenter->triggerMenuItem(presenter->rowOfRecord(key), tag);
        });
    }
    RowMenuBuilder::closeWhenRowGoes(
        menu, m_records->rows(), [presenter, key] { return presenter && presenter->rowOfRecord(key) >= 0; });
    return menu;
}
