#pragma once

#include <QHash>
#include <QWidget>

class AccountRowDelegate;
class ApiNetWorking;
class AvatarLoader;
class QAbstractItemModel;
class QListView;

// The remembered-account drop-down of the login window: a mask over the
// whole window (dims it and catches clicks) with the list above it. Rows are
// painted by a delegate: round avatar, account name, a remove cross.
class RememberedAccountsPopup : public QWidget
{
    Q_OBJECT
public:
    static constexpr int RowHeight = 34;
    static constexpr int ListHeight = 140;

    // The avatars come from the hosts of `api` only.
    RememberedAccountsPopup(QAbstractItemModel *model, const ApiNetWorking &api, QWidget *window);

    // Places the list under the anchor: top = anchor bottom + 9, from `left` to the anchor's right.
    void placeUnder(const QRect &anchorInWindow, int left);
    QListView *list() const { return m_list; }
    AccountRowDelegate *delegate() const { return m_delegate; }

signals:
    void chosen(int row);
    void removeClicked(int row);
    void dismissed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Starts loading the rows' avatars not asked for yet.
    void loadAvatars();

    const ApiNetWorking &m_api;
    QListView *m_list;
    AccountRowDelegate *m_delegate;
    QHash<QString, AvatarLoader *> m_loaders; // by address
};
