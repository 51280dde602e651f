// The paged record list view as both record lists use it: a row's menu acts
// on the record it was opened on, wherever that record has moved meanwhile,
// and closes when the record leaves the list; hiding the list ends the visit.

#include "notes/records/presenter/NoteCompleteListPresenter.h"
#include "notes/records/presenter/NoteLogListPresenter.h"
#include "notes/records/view/NoteCompleteListViewController.h"
#include "notes/records/view/NoteLogListViewController.h"
#include "service/standin/NoteSyncHandlers.h"
#include "service/sync/RecordPager.h"
#include "tests/notes/DeviceRig.h"
#include "tests/support/TestEnv.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QListView>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

class TstPagedRecordList : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_root = TestEnv::freshFolders(); }
    void rowMenuFollowsItsRecord_data();
    void rowMenuFollowsItsRecord();

private:
    QString m_root;
};

void TstPagedRecordList::rowMenuFollowsItsRecord_data()
{
    QTest::addColumn<bool>("history"); // else the completed list
    QTest::newRow("history") << true;
    QTest::newRow("completed") << false;
}

void TstPagedRecordList::rowMenuFollowsItsRecord()
{
    QFETCH(bool, history);
    DeviceRig rig(m_root);
    rig.signIn();
    NoteSyncHandlers::Data &d = rig.s.notes->data(rig.account());
    for (qint64 t = 1; t <= 3; ++t)
        (history ? d.history : d.completions)
            .insert(t, QJsonObject{{"tId", QString::number(t)},
                                   {"classId", "7"},
                                   {"content", QStringLiteral("记录 %1").arg(t)},
                                   {"createTime", "2026/3/1 8:00:00"},
                                   {"completedTime", "2026/3/1 8:00:00"},
                                   {"actionType", 1}});
    RecordPager &pager = history ? *rig.services.historyPager : *rig.services.completionPager;
    QSignalSpy finished(&pager, &RecordPager::finished);
    std::unique_ptr<PagedRecordListView> view;
    if (history)
        view = std::make_unique<NoteLogListViewController>(new NoteLogListPresenter(rig.services));
    else
        view = std::make_unique<NoteCompleteListViewController>(new NoteCompleteListPresenter(rig.services));
    view->resize(500, 600);
    view->show();
    QVERIFY(finished.wait(10000));
    QAbstractItemModel *rows = view->listView()->model();
    QTRY_COMPARE(rows->rowCount(), 3);
    QCOMPARE(rows->index(1, 0).data().toString(), QStringLiteral("记录 2"));
    QVERIFY(!view->buildRowMenu(3)); // below the rows: no menu

    QPointer<QMenu> menu = view->buildRowMenu(1);
    QVERIFY(menu);
    QStringList titles;
    for (QAction *a : menu->actions())
        titles << a->text();
    QCOMPARE(titles, (QStringList{QStringLiteral("   复制   "), QStringLiteral("   删除   ")}));
    menu->show();

    // The newest record goes (deleted elsewhere): the menu's record moves up a row and the menu stays.
    QList<RecordPager::Deletion> answers;
    QVERIFY(pager.deleteRecord("3", this, [&](RecordPager::Deletion a) { answers << a; }));
    QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, 10000);
    QCOMPARE(answers.first(), RecordPager::Deletion::Deleted);
    QCOMPARE(rows->rowCount(), 2);
    QTest::qWait(20); // the menu looks at the list after the list settled
    QVERIFY(menu && menu->isVisible());
    QGuiApplication::clipboard()->clear();
    menu->actions().first()->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("记录 2"));

    // Its own record goes: the menu closes, and nothing is left to act on.
    menu = view->buildRowMenu(0);
    QVERIFY(menu);
    menu->show();
    QVERIFY(pager.deleteRecord("2", this, [&](RecordPager::Deletion a) { answers << a; }));
    QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 2, 10000);
    QTRY_VERIFY(!menu);
    QCOMPARE(rows->rowCount(), 1);
    QCOMPARE(rows->index(0, 0).data().toString(), QStringLiteral("记录 1"));
}

PRELVANE_TEST_MAIN(TstPagedRecordList)
#include "tst_pagedrecordlist.moc"
