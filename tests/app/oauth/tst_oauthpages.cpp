// The authorisation window's pages: the browser with the waiting dialog where
// the web view plugin is missing, and the real web view against the stand-in's
// page where Qt WebEngine can run.

#include "app/oauthwindows/AuthWebViewBackend.h"
#include "app/oauthwindows/OAuthPages.h"
#include "app/oauthwindows/OAuthWaitingPage.h"
#include "app/oauthwindows/OAuthWebPage.h"
#include "service/standin/StandinService.h"
#include "tests/support/RecordingUrlOpener.h"
#include "tests/support/TestEnv.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

class TestOAuthPages : public QObject
{
    Q_OBJECT

private slots:
    void withoutThePluginTheBrowserOpensAndCancelEnds()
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

    // One page of the real view, where the plugin was built and its engine
    // can start here.
    void realWebViewLoadsTheStandinPage()
    {
        if (!qEnvironmentVariableIsEmpty("PRELVANE_SKIP_WEBENGINE"))
            QSKIP("PRELVANE_SKIP_WEBENGINE is set");
        RecordingUrlOpener urls;
        OAuthPages pages(urls);
        if (!pages.hasWebView())
            QSKIP("no web view plugin here");
        StandinService service;
        QVERIFY(service.listen());
        service.state().oauthStates.insert(QStringLiteral("tmp1"), QJsonObject{{"status", "unauthorized"}});
        std::unique_ptr<AuthWebPage> page(pages.openPage(QStringLiteral("互联登录"), nullptr));
        QVERIFY(qobject_cast<OAuthWebPage *>(page.get()));
        QSignalSpy loaded(page.get(), &AuthWebPage::pageLoaded);
        QUrl url = service.baseUrl().resolved(QUrl(QStringLiteral("oauth/jump")));
        url.setQuery(QStringLiteral("oauthType=wx&from=mac&type=login&clientId=tmp1&time=1"));
        page->load(url);
        QTRY_VERIFY_WITH_TIMEOUT(loaded.size() >= 1, 30000);
        QVERIFY(urls.opened.isEmpty());
        QCOMPARE(service.requestCount(QStringLiteral("oauth/jump")), 1);
    }
};

int main(int argc, char **argv)
{
    TestEnv::prepareProcess("TestOAuthPages");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestEnv::freshFolders();
    TestOAuthPages tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_oauthpages.moc"
