#pragma once

#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>

// Paints one remembered account: hover fill, the round avatar of the
// account's profile (the placeholder until it is loaded), the account name
// and a remove cross at the right; a click on the cross is reported instead
// of a choice.
class AccountRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // Where the cross sits in a row.
    static QRect removeRect(const QRect &row);
    static constexpr int AvatarSide = 24;

    // The loaded picture of an avatar address.
    void setAvatar(const QString &address, const QPixmap &image);
    QPixmap avatar(const QString &address) const { return m_avatars.value(address); }

signals:
    void removeClicked(int row);

private:
    QHash<QString, QPixmap> m_avatars;
};
