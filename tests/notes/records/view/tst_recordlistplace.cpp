// The completed and history lists as the user scrolls them: when a refresh
// brings newer records, they come in above, and the row the user reads, the
// pages loaded with "加载更多" and the place in the list stay.

#include "notes/records/presenter/NoteCompleteListPresenter.h"
#include "notes/records/presenter/NoteLogListPresenter.h"
#include "notes/records/view/NoteCompleteListViewController.h"
#include "notes/records/view/NoteLogListViewController.h"
#include "service/standin/NoteSyncHandlers.h"
#include "service/sync/RecordPager.h"
#include "tests/notes/DeviceRig.h"
#include "tests/support/TestEnv.h"

#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

class TstRecordListPlace : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_root = TestEnv::freshFolders(); }
    void refreshKeepsThePlace_data();
    void refreshKeepsThePlace();

private:
    QString m_root;
};

void TstRecordListPlace::refreshKeepsThePlace_data()
{
    QTest::addColumn<bool>("history"); // else the completed list
    QTest::addColumn<int>("topRow");   // the row at the top of the view before the refresh
    QTest::newRow("history, scrolled past the first page") << true << 300;
    QTest::newRow("completed, scrolled past the first page") << false << 300;
    QTest::newRow("history, at the top") << true << 0;
}

void TstRecordListPlace::refreshKeepsThePlace()
{
    QFETCH(bool, history);
    QFETCH(int, topRow);
    DeviceRig rig(m_root);
    rig.signIn();
    auto serve = [&rig, history](qint64 from, qint64 to) {
        NoteSyncHandlers::Data &d = rig.s.notes->data(rig.account());
        for (qint64 t = from; t <= to; ++t)
            (history ? d.history : d.completions)
                .insert(t, QJsonObject{{"tId", QString::number(t)},
                                       {"classId", "7"},
                                       {"content", QStringLiteral("记录 %1").arg(t)},
                                       {"createTime", "2026/3/1 8:00:00"},
                                       {"completedTime", "2026/3/1 8:00:00"},
                                       {"actionType", 2}});
    };
    serve(1, 450);
    RecordPager *pager = history ? rig.services.historyPager.get() : rig.services.completionPager.get();
    QSignalSpy finished(pager, &RecordPager::finished);
    std::unique_ptr<QWidget> view;
    if (history)
        view = std::make_unique<NoteLogListViewController>(new NoteLogListPresenter(rig.services));
    else
        view = std::make_unique<NoteCompleteListViewController>(new NoteCompleteListPresenter(rig.services));
    view->resize(500, 600);
    view->show();
    QVERIFY(finished.wait(10000));
    auto *list = view->findChild<QListView *>();
    auto *more = view->findChild<QPushButton *>(QStringLiteral("moreDatasBtn"));
    QVERIFY(list && more);
    QAbstractItemModel *model = list->model();
    QTRY_COMPARE(model->rowCount(), 200);
    QVERIFY(more->isVisible());
    QTest::mouseClick(more, Qt::LeftButton);
    QCOMPARE(model->rowCount(), 400);

    // The user scrolls to a row (the list lays itself out in batches first).
    QTRY_VERIFY(list->visualRect(model->index(399, 0)).isValid());
    list->scrollTo(model->index(topRow, 0), QAbstractItemView::PositionAtTop);
    const QModelIndex before = list->indexAt(QPoint(1, 1));
    QCOMPARE(before.row(), topRow);
    const QString reading = before.data().toString();
    const int offset = list->visualRect(before).top();

    // A refresh brings five newer records.
    serve(451, 455);
    pager->refresh();
    QVERIFY(finished.wait(10000));
    QTest::qWait(50); // the batches of the layout
    QCOMPARE(model->rowCount(), 405);
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("记录 455"));
    const QModelIndex after = list->indexAt(QPoint(1, 1));
    if (topRow == 0) {
        // At the top the list stays at the top, where the new records show.
        QCOMPARE(list->verticalScrollBar()->value(), 0);
        QCOMPARE(after.data().toString(), QStringLiteral("记录 455"));
    } else {
        QCOMPARE(after.data().toString(), reading);
        QCOMPARE(list->visualRect(after).top(), offset);
    }
    QVERIFY(more->isVisible());
}

PRELVANE_TEST_MAIN(TstRecordListPlace)
#include "tst_recordlistplace.moc"
