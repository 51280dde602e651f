#include "tests/support/EndToEndDesk.h"

#include "service/account/SignInKeys.h"
#include "service/standin/DemoSeed.h"

namespace {

void seedDemo(SyncTestService &s)
{
    DemoSeed::seed(s.service->state(), *s.notes, Clock::now());
    StandinAccount *demo = s.service->state().accountByName(DemoSeed::Account);
    demo->accessToken = QStringLiteral("token-demo");
    demo->sessions << demo->accessToken;
}

} // namespace

EndToEndDesk::EndToEndDesk(const QString &root, Account account)
    : rig(root, account == Account::Demo ? DemoSeed::Account : QStringLiteral("tester"),
          account == Account::Demo ? std::function<void(SyncTestService &)>(seedDemo) : nullptr)
{
    if (account != Account::Tester)
        return;
    other.emplace(QStringLiteral("b"), root, rig.s, rig.s.tester());
    rig.s.tester().sessions << QStringLiteral("token-b");
    TestEnv::defaults().setValue(SignInKeys::AccessToken, QStringLiteral("token-b"));
}

EndToEndDesk::~EndToEndDesk()
{
    window.reset();
}

bool EndToEndDesk::open(const std::function<void()> &beforeWindow)
{
    if (other) {
        if (!other->sync())
            return false;
        rig.device->activate();
    }
    if (beforeWindow)
        beforeWindow();
    window = std::make_unique<MainWindow>(rig.services, rig.coordinator.get());
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return false;
    rig.signIn();
    return rig.settle();
}

QListView *EndToEndDesk::notes() const
{
    return window->noteList()->listView();
}

NoteDetailViewController *EndToEndDesk::detail() const
{
    return window->noteDetail();
}

EditNoteView *EndToEndDesk::editor() const
{
    return detail()->editView();
}

QStringList EndToEndDesk::listed() const
{
    QStringList out;
    for (int row = 0; row < notes()->model()->rowCount(); ++row)
        out << notes()->model()->index(row, 0).data().toString();
    return out;
}

void EndToEndDesk::clickRow(int row)
{
    QTest::mouseClick(notes()->viewport(), Qt::LeftButton, {},
                      notes()->visualRect(notes()->model()->index(row, 0)).center());
}

NoteDetail *EndToEndDesk::local(const QString &content) const
{
    return rig.device->ctx()->findFirstByAttribute<NoteDetail>(QStringLiteral("content"), content);
}

std::optional<NoteSyncHandlers::Note> EndToEndDesk::served(const QString &content)
{
    return servedWhere([&](const NoteSyncHandlers::Note &n) { return n.content == content; });
}

std::optional<NoteSyncHandlers::Note> EndToEndDesk::servedById(const QString &cId)
{
    return servedWhere([&](const NoteSyncHandlers::Note &n) { return n.cId == cId; });
}

std::optional<NoteSyncHandlers::Note>
EndToEndDesk::servedWhere(const std::function<bool(const NoteSyncHandlers::Note &)> &wanted)
{
    for (const auto &c : rig.s.notes->liveCategories(rig.account()))
        for (const auto &n : rig.s.notes->liveNotesInOrder(rig.account(), c.classId))
            if (wanted(n))
                return n;
    return std::nullopt;
}
