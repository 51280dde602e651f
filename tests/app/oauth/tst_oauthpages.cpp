// The authorisation window's pages: the browser with the waiting dialog where
// the web view program is missing, the program's lines turned into the page's
// signals (a script speaks them in its place), and the real web view program
// against the stand-in's page where Qt WebEngine can run.

#include "app/oauth/view/AuthPageRule.h"
#include "app/oauth/view/OAuthHelperPage.h"
#include "app/oauth/view/OAuthPages.h"
#include "app/oauth/view/OAuthWaitingPage.h"
#include "service/standin/StandinService.h"
#include "tests/support/RecordingUrlOpener.h"
#include "tests/support/TestEnv.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QUrl PageUrl(QStringLiteral("http://127.0.0.1:1/oauth/jump?clientId=tmp1&sign=abc"));

// A stand-in for the web view program: a shell script of the given body in a
// folder of its own, named as OAuthPages looks for it. It keeps the address it
// read and its arguments beside itself.
class FakeViewProgram
{
public:
    explicit FakeViewProgram(const QByteArray &body)
    {
        QFile script(path());
        if (script.open(QIODevice::WriteOnly)) {
            script.write("#!/bin/sh\nread url\nprintf '%s\\n' \"$url\" > \"$0.url\"\n"
                         "printf '%s\\n' \"$@\" > \"$0.args\"\n" +
                         body);
            script.close();
        }
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString folder() const { return m_dir.path(); }
    QString path() const { return m_dir.filePath(QStringLiteral("prelvane-authview")); }
    QByteArray kept(const char *suffix) const
    {
        QFile f(path() + QLatin1String(suffix));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
};

} // namespace

class TestOAuthPages : public QObject
{
    Q_OBJECT

private slots:
    void withoutTheProgramTheBrowserOpensAndCancelEnds()
    {
        RecordingUrlOpener urls;
        OAuthPages pages(urls, {});
        QVERIFY(!pages.hasWebView());
        std::unique_ptr<AuthWebPage> page(pages.openPage(QStringLiteral("互联登录"), nullptr));
        auto *waiting = qobject_cast<OAuthWaitingPage *>(page.get());
        QVERIFY(waiting);
        QSignalSpy closed(page.get(), &AuthWebPage::closedByUser);
        const QUrl url(QStringLiteral("http://127.0.0.1:1/oauth/jump?clientId=tmp1"));
        page->load(url);
        QCOMPARE(urls.opened, QList<QUrl>{url});
        QVERIFY(waiting->dialog()->isVisible());
        QCOMPARE(waiting->dialog()->windowTitle(), QStringLiteral("互联登录"));
        auto *cancel = waiting->dialog()->findChild<QPushButton *>(QStringLiteral("cancel"));
        QVERIFY(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QCOMPARE(closed.size(), 1);
        QVERIFY(!waiting->dialog()->isVisible());
    }

    // When the desktop did not open the page, the waiting dialog says so.
    void aPageNoBrowserOpenedIsSaid()
    {
        RecordingUrlOpener urls;
        urls.opens = false;
        OAuthPages pages(urls, {});
        std::unique_ptr<AuthWebPage> page(pages.openPage(QStringLiteral("互联登录"), nullptr));
        auto *waiting = qobject_cast<OAuthWaitingPage *>(page.get());
        QVERIFY(waiting);
        page->load(QUrl(QStringLiteral("http://127.0.0.1:1/oauth/jump?clientId=tmp1")));
        QLabel *text = waiting->dialog()->findChild<QLabel *>();
        QVERIFY(text);
        QTRY_COMPARE(text->text(), OAuthWaitingPage::noBrowserText());
    }

    // The web view loads https, and plain http only from this machine; the
    // page's own data: and blob: parts, nothing else.
    void whatTheViewMayLoad_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("page");
        QTest::addColumn<bool>("part");
        QTest::newRow("https") << "https://open.example.com/connect" << true << true;
        QTest::newRow("http elsewhere") << "http://open.example.com/connect" << false << false;
        QTest::newRow("http loopback") << "http://127.0.0.1:8600/oauth/jump" << true << true;
        QTest::newRow("http loopback range") << "http://127.8.9.10/" << true << true;
        QTest::newRow("http localhost") << "http://LOCALHOST:8600/" << true << true;
        QTest::newRow("http ipv6 loopback") << "http://[::1]:8600/" << true << true;
        QTest::newRow("http look-alike") << "http://127.0.0.1.example.com/" << false << false;
        QTest::newRow("http private address") << "http://192.168.1.1/" << false << false;
        QTest::newRow("file") << "file:///etc/passwd" << false << false;
        QTest::newRow("data") << "data:image/png;base64,AAAA" << false << true;
        QTest::newRow("blob") << "blob:https://open.example.com/1" << false << true;
        QTest::newRow("javascript") << "javascript:alert(1)" << false << false;
        QTest::newRow("https without host") << "https:///x" << false << false;
    }
    void whatTheViewMayLoad()
    {
        QFETCH(QString, address);
        QFETCH(bool, page);
        QFETCH(bool, part);
        QCOMPARE(authPageMayLoad(QUrl(address)), page);
        QCOMPARE(authPageMayLoad(QUrl(address), true), part);
    }

    void closingByThePresenterIsNoUserClose()
    {
        RecordingUrlOpener urls;
        OAuthPages pages(urls, {});
        std::unique_ptr<AuthWebPage> page(pages.openPage(QStringLiteral("互联登录"), nullptr));
        QSignalSpy closed(page.get(), &AuthWebPage::closedByUser);
        page->load(QUrl(QStringLiteral("http://127.0.0.1:1/")));
        page->close();
        QCOMPARE(closed.size(), 0);
    }

    // What the program says, and what the page makes of it.
    void programLinesBecomeThePageSignals_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("loads");
        QTest::addColumn<bool>("closedByUser");
        QTest::addColumn<bool>("browser");
        QTest::newRow("loads, then the user closes")
            << QByteArray("echo shown\necho loaded\necho loaded\necho "
                          "closed\n")
            << 2 << true << false;
        // The window went without the user (the engine ended): the authorisation ends.
        QTest::newRow("ends after showing")
            << QByteArray("echo shown\necho loaded\nexit 1\n") << 1 << true << false;
        // Never showed (no display, the engine cannot start): the browser takes over.
        QTest::newRow("ends before showing")
            << QByteArray("echo 'cannot start' >&2\nexit 1\n") << 0 << false << true;
        QTest::newRow("unknown lines")
            << QByteArray("echo shown\necho what\necho closed\n") << 0 << true << false;
    }
    void programLinesBecomeThePageSignals()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, loads);
        QFETCH(bool, closedByUser);
        QFETCH(bool, browser);
        FakeViewProgram program(body);
        RecordingUrlOpener urls;
        OAuthPages pages(urls, {program.folder()});
        QVERIFY(pages.hasWebView());
        std::unique_ptr<AuthWebPage> page(pages.openPage(QStringLiteral("互联登录"), nullptr));
        auto *helper = qobject_cast<OAuthHelperPage *>(page.get());
        QVERIFY(helper);
        QSignalSpy loaded(page.get(), &AuthWebPage::pageLoaded);
        QSignalSpy closed(page.get(), &AuthWebPage::closedByUser);
        page->load(PageUrl);
        QTRY_VERIFY(!helper->process());
        QCOMPARE(loaded.size(), loads);
        QCOMPARE(closed.size(), closedByUser ? 1 : 0);
        // The address reaches the program over its input, never on its command line.
        QCOMPARE(program.kept(".url"), PageUrl.toEncoded() + '\n');
        const QByteArray args = program.kept(".args");
        QVERIFY(args.startsWith("--title\n互联登录\n"));
        QVERIFY(!args.contains("clientId"));
        if (browser) {
            QCOMPARE(urls.opened, QList<QUrl>{PageUrl});
            auto *waiting = qobject_cast<OAuthWaitingPage *>(helper->fallback());
            QVERIFY(waiting);
            QVERIFY(waiting->dialog()->isVisible());
            // The waiting dialog's cancel ends the authorisation as the window's close would.
            auto *cancel = waiting->dialog()->findChild<QPushButton *>(QStringLiteral("cancel"));
            QVERIFY(cancel);
            QTest::mouseClick(cancel, Qt::LeftButton);
            QCOMPARE(closed.size(), 1);
        } else {
            QVERIFY(urls.opened.isEmpty());
            QVERIFY(!helper->fallback());
        }
    }

    // The presenter closes the window (the authorisation is over): the program is
    // told and ends, and that is no user's close.
    void closingByThePresenterEndsTheProgram()
    {
        FakeViewProgram program(
            "echo shown\nwhile read line; do printf '%s\\n' \"$line\" >> \"$0.lines\"; done\n"
            "touch \"$0.ended\"\n");
        RecordingUrlOpener urls;
        OAuthPages pages(urls, {program.folder()});
        std::unique_ptr<AuthWebPage> page(pages.openPage(QStringLiteral("互联登录"), nullptr));
        QSignalSpy closed(page.get(), &AuthWebPage::closedByUser);
        page->load(PageUrl);
        QTRY_VERIFY(QFile::exists(program.path() + ".url"));
        page->close();
        QTRY_VERIFY(QFile::exists(program.path() + ".ended"));
        QCOMPARE(program.kept(".lines"), QByteArray("close\n"));
        page.reset();
        QCOMPARE(closed.size(), 0);
        QVERIFY(urls.opened.isEmpty());
    }

    // A page dropped while its window is open (the asking window went away) lets the program end
    // without waiting for it.
    void droppingThePageEndsTheProgram()
    {
        FakeViewProgram program("echo shown\nwhile read line; do :; done\ntouch \"$0.ended\"\n");
        RecordingUrlOpener urls;
        OAuthPages pages(urls, {program.folder()});
        std::unique_ptr<AuthWebPage> page(pages.openPage(QStringLiteral("互联登录"), nullptr));
        page->load(PageUrl);
        QTRY_VERIFY(QFile::exists(program.path() + ".url"));
        page.reset();
        QTRY_VERIFY(QFile::exists(program.path() + ".ended"));
    }

    // One page of the real web view program, where it was built and its engine can start here.
    void realWebViewLoadsTheStandinPage()
    {
        if (!qEnvironmentVariableIsEmpty("PRELVANE_SKIP_WEBENGINE"))
            QSKIP("PRELVANE_SKIP_WEBENGINE is set");
        RecordingUrlOpener urls;
        OAuthPages pages(urls);
        if (!pages.hasWebView())
            QSKIP("no web view program here");
        StandinService service;
        QVERIFY(service.listen());
        service.state().oauthStates.insert(QStringLiteral("tmp1"), QJsonObject{{"status", "unauthorized"}});
        std::unique_ptr<AuthWebPage> page(pages.openPage(QStringLiteral("互联登录"), nullptr));
        auto *helper = qobject_cast<OAuthHelperPage *>(page.get());
        QVERIFY(helper);
        QSignalSpy loaded(page.get(), &AuthWebPage::pageLoaded);
        QSignalSpy closed(page.get(), &AuthWebPage::closedByUser);
        QUrl url = service.baseUrl().resolved(QUrl(QStringLiteral("oauth/jump")));
        url.setQuery(QStringLiteral("oauthType=wx&from=mac&type=login&clientId=tmp1&time=1"));
        page->load(url);
        QTRY_VERIFY_WITH_TIMEOUT(loaded.size() >= 1, 30000);
        QVERIFY(urls.opened.isEmpty());
        QVERIFY(!helper->fallback());
        QCOMPARE(service.requestCount(QStringLiteral("oauth/jump")), 1);
        QPointer<QProcess> process = helper->process();
        QVERIFY(process);
        page->close();
        QTRY_VERIFY_WITH_TIMEOUT(!process || process->state() == QProcess::NotRunning, 10000);
        QCOMPARE(closed.size(), 0);
    }
};

int main(int argc, char **argv)
{
    TestEnv::prepareProcess("TestOAuthPages");
    QApplication app(argc, argv);
    TestEnv::freshFolders();
    TestOAuthPages tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_oauthpages.moc"
