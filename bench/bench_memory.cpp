// The program's resident memory (VmRSS) on the stand-in's demo account.
//
// ProgramAfterSignIn: the program itself (the prelvane binary) started as a
// process with a profile that signs in by itself (password remembered, auto-
// login); its VmRSS once the sign-in's pull is in and the process has settled.
// On a real X display when there is one: DISPLAY, or an Xvfb of its own when
// the Xvfb program is there (no GPU: software rendering as on a plain desktop);
// else offscreen (the counter "x11" says which).
// WebViewOpenedAndClosed: the same sign-in in a child built as main() builds the
// program; then the WeChat authorisation window opens over the stand-in's page
// through the program's own pages (the web view program where it was built),
// and closes. Counters: the program's VmRSS before and after, and the web view
// program's own VmRSS while the page showed (memory that ends with its window).
#include "app/login/presenter/LoginPresenter.h"
#include "app/login/view/LoginWindow.h"
#include "app/main/program/ProgramServices.h"
#include "app/mainwindow/view/MainWindow.h"
#include "app/oauth/presenter/AuthWebPage.h"
#include "app/oauth/presenter/AuthWebPageFactory.h"
#include "app/oauth/view/OAuthHelperPage.h"
#include "app/shell/AppShell.h"
#include "app/uikit/WidgetFeedback.h"
#include "bench/ResidentMemory.h"
#include "bench/StandinThread.h"
#include "platform/base/TimerScheduler.h"
#include "platform/keychain/DemoFileKeychainBackend.h"
#include "platform/store/Store.h"
#include "service/account/UUIDTool.h"
#include "service/api/ApiNetWorking.h"
#include "service/standin/DemoSeed.h"
#include "service/sync/SignInSyncCoordinator.h"
#include "service/sync/SyncEngine.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include <signal.h>

namespace {

const QString OAuthClientId = QStringLiteral("bench-memory");

void pump(int msecs)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < msecs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Waits until `pid`'s resident memory has held within 1% for a second and a
// half (the first paint done, the planner's pass and the caches filled), at
// most `msecs`; returns it.
long long settledKb(qint64 pid, int msecs)
{
    QElapsedTimer t;
    t.start();
    long long last = residentKb(pid);
    QElapsedTimer steady;
    steady.start();
    while (t.elapsed() < msecs) {
        pump(100);
        const long long now = residentKb(pid);
        if (qAbs(now - last) * 100 > last) {
            last = now;
            steady.restart();
        } else if (steady.elapsed() >= 1500) {
            return now;
        }
    }
    return residentKb(pid);
}

// The program's graph as main() makes it, with the profile's file secrets in place of the desktop keychain.
struct ChildProgram
{
    DemoFileKeychainBackend keychain{qEnvironmentVariable("PRELVANE_DEMO_SECRETS"),
                                     QSet<QString>{DemoSeed::Account, UUIDTool::KeychainKey}};
    TimerScheduler scheduler;
    WidgetFeedback feedback{scheduler};
    ProgramServices program{ProgramServices::Parts().use(&scheduler).use(&feedback).use(&keychain)};
    std::unique_ptr<AppShell> shell;
    std::unique_ptr<SignInSyncCoordinator> coordinator;

    bool launch()
    {
        if (!program.hasServices())
            return false;
        const Services &services = program.services();
        shell = std::make_unique<AppShell>(services);
        coordinator = std::make_unique<SignInSyncCoordinator>(*services.store, *services.api, *services.sync,
                                                              *services.feedback, *services.scheduler,
                                                              *services.events, *services.session);
        shell->setMainWindowFactory([this] {
            auto *window = new MainWindow(program.services(), coordinator.get());
            window->setAuthPages(&shell->authPages());
            return window;
        });
        shell->launch(program.storeOpened());
        coordinator->attachToCurrentSignIn();
        return true;
    }
    bool signedInAndResting()
    {
        const Services &services = program.services();
        return qobject_cast<MainWindow *>(shell->currentWindow()) && !services.sync->isBusy() &&
               !services.sync->hasQueuedWork();
    }
    bool waitSignedIn(int msecs)
    {
        QElapsedTimer t;
        t.start();
        while (!signedInAndResting() && t.elapsed() < msecs)
            pump(50);
        program.store().waitForBackgroundSaves();
        return signedInAndResting();
    }
};

// Signs in once by the form (password remembered, auto-login on), waits for the pull and quits.
int childPrepare(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Prelvane"));
    ChildProgram child;
    if (!child.launch())
        return 1;
    auto *login = qobject_cast<LoginWindow *>(child.shell->currentWindow());
    if (!login)
        return 1;
    LoginPresenter *form = login->presenter();
    QTimer::singleShot(0, form, [form] {
        form->accountEdited(DemoSeed::Account);
        form->passwordEdited(DemoSeed::Password);
        form->savePasswordClicked(true);
        form->autoLoginClicked(true);
        form->loginClicked();
    });
    if (!child.waitSignedIn(60000))
        return 2;
    child.shell->quit();
    return 0;
}

// Signs in by itself, prints its memory, opens and closes the authorisation window, prints it again.
int childWebView(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Prelvane"));
    ChildProgram child;
    if (!child.launch() || !child.waitSignedIn(60000))
        return 2;
    std::printf("before %lld\n", settledKb(0, 15000));
    std::fflush(stdout);

    QUrl url = child.program.services().api->apiBaseUrl().resolved(QUrl(QStringLiteral("oauth/jump")));
    url.setQuery(QStringLiteral("oauthType=wx&from=mac&type=login&clientId=") + OAuthClientId +
                 QStringLiteral("&time=1"));
    std::unique_ptr<AuthWebPage> page(
        child.shell->authPages().openPage(QStringLiteral("互联登录"), child.shell->currentWindow()));
    int loads = 0;
    QObject::connect(page.get(), &AuthWebPage::pageLoaded, [&loads] { ++loads; });
    page->load(url);
    QElapsedTimer t;
    t.start();
    while (loads == 0 && t.elapsed() < 60000)
        pump(50);
    if (loads == 0)
        return 3;
    pump(1000);
    long long viewKb = 0;
    if (auto *helper = qobject_cast<OAuthHelperPage *>(page.get()); helper && helper->process())
        viewKb = residentKb(helper->process()->processId());
    std::printf("webview %lld\n", viewKb);
    page->close();
    page.reset();
    std::printf("after %lld\n", settledKb(0, 15000));
    std::fflush(stdout);
    child.shell->quit();
    std::_Exit(0); // teardown is not measured
}

// An X server of the bench's own when there is no display (Xvfb, no GPU), else none.
class DisplayServer
{
public:
    DisplayServer()
    {
        if (!qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariable("QT_QPA_PLATFORM") == "offscreen")
            return;
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        m_server.setChildProcessModifier([fd = fds[0]] { ::close(fd); });
        m_server.start(xvfb, {QStringLiteral("-displayfd"), QString::number(fds[1]),
                              QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"),
                              QStringLiteral("0"), QStringLiteral("1600x1000x24")});
        ::close(fds[1]);
        QByteArray number;
        char c;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (!number.isEmpty())
            m_display = QStringLiteral(":") + QString::fromLatin1(number);
    }
    ~DisplayServer()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            m_server.waitForFinished(5000);
        }
    }
    // The display for the children, empty for the environment's own (or offscreen).
    QString display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

struct Profile
{
    QTemporaryDir dir;
    StandinThread service;
    DisplayServer display;

    Profile()
    {
        service.startAndWait();
        service.onService([](StandinService &s, NoteSyncHandlers &notes, StandinAccount &) {
            DemoSeed::seed(s.state(), notes, QDateTime::currentDateTime());
            s.state().oauthStates.insert(OAuthClientId, QJsonObject{{"status", "unauthorized"}});
        });
        QDir().mkpath(dir.filePath(QStringLiteral("config/Prelvane")));
        QDir().mkpath(dir.filePath(QStringLiteral("runtime")));
        QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile ini(dir.filePath(QStringLiteral("config/Prelvane/userdefaults.ini")));
        const QByteArray url = service.baseUrl().toString().toUtf8();
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[General]\nAgreeProtocolKey=true\n" + ApiNetWorking::ApiBaseUrlKey.toUtf8() + '=' +
                      url + "\nwebBaseUrl=" + url + '\n');
    }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("PRELVANE_DEMO_PROFILE"), QStringLiteral("1"));
        env.insert(QStringLiteral("PRELVANE_DEMO_ACCOUNT"), DemoSeed::Account);
        env.insert(QStringLiteral("PRELVANE_DEMO_SECRETS"), dir.filePath(QStringLiteral("secrets.json")));
        env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-gpu"));
        if (!display.display().isEmpty()) {
            env.insert(QStringLiteral("DISPLAY"), display.display());
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        } else if (!env.contains(QStringLiteral("DISPLAY")) &&
                   !env.contains(QStringLiteral("QT_QPA_PLATFORM"))) {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        }
        return env;
    }
    bool onX11() const
    {
        return environment().value(QStringLiteral("QT_QPA_PLATFORM")) != QLatin1String("offscreen");
    }
    // The first sign-in by the form, which leaves the password and auto-login behind.
    bool prepare()
    {
        QProcess child;
        child.setProcessEnvironment(environment());
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child-prepare")});
        return child.waitForFinished(90000) && child.exitStatus() == QProcess::NormalExit &&
               child.exitCode() == 0;
    }
    int pulls()
    {
        int n = 0;
        service.onService([&n](StandinService &s, NoteSyncHandlers &, StandinAccount &) {
            n = s.requestCount(QStringLiteral("note/sync"));
        });
        return n;
    }
};

// Made by the first benchmark that needs it, ended before the application object (its display server too).
std::unique_ptr<Profile> &madeProfile()
{
    static std::unique_ptr<Profile> p;
    return p;
}

Profile *profile()
{
    static bool prepared = [] {
        madeProfile() = std::make_unique<Profile>();
        return madeProfile()->prepare();
    }();
    return prepared ? madeProfile().get() : nullptr;
}

void ProgramAfterSignIn(benchmark::State &state)
{
    Profile *p = profile();
    if (!p) {
        state.SkipWithError("the first sign-in by the form failed");
        return;
    }
    long long worst = 0, sum = 0;
    int runs = 0;
    for (auto _ : state) {
        const int pullsBefore = p->pulls();
        QProcess program;
        program.setProcessEnvironment(p->environment());
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.setStandardOutputFile(QProcess::nullDevice());
        // Another build of the program may be measured against this one's (PRELVANE_BENCH_PROGRAM).
        const QString binary = qEnvironmentVariableIsEmpty("PRELVANE_BENCH_PROGRAM")
                                   ? QStringLiteral(PRELVANE_PROGRAM)
                                   : qEnvironmentVariable("PRELVANE_BENCH_PROGRAM");
        program.start(binary, {});
        program.waitForStarted();
        QElapsedTimer t;
        t.start();
        while (p->pulls() == pullsBefore && t.elapsed() < 60000 && program.state() == QProcess::Running)
            pump(50);
        if (p->pulls() == pullsBefore) {
            std::fprintf(stderr, "bench: the program ended with %d after %lld ms\n", program.exitCode(),
                         static_cast<long long>(t.elapsed()));
            state.SkipWithError("the program did not sign in by itself");
            program.kill();
            program.waitForFinished();
            return;
        }
        const long long kb = settledKb(program.processId(), 20000);
        ::kill(pid_t(program.processId()), SIGTERM);
        if (!program.waitForFinished(10000)) {
            program.kill();
            program.waitForFinished();
        }
        worst = qMax(worst, kb);
        sum += kb;
        ++runs;
    }
    state.counters["rss_mb_mean"] = runs ? double(sum) / runs / 1024.0 : 0;
    state.counters["rss_mb_worst"] = double(worst) / 1024.0;
    state.counters["x11"] = p->onX11() ? 1 : 0;
}

void WebViewOpenedAndClosed(benchmark::State &state)
{
    Profile *p = profile();
    if (!p) {
        state.SkipWithError("the first sign-in by the form failed");
        return;
    }
    long long before = 0, after = 0, view = 0;
    int runs = 0;
    for (auto _ : state) {
        QProcess child;
        child.setProcessEnvironment(p->environment());
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child-webview")});
        if (!child.waitForFinished(120000) || child.exitCode() != 0) {
            state.SkipWithError("the child did not sign in, or the authorisation page did not load");
            child.kill();
            child.waitForFinished();
            return;
        }
        for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            const long long kb = words.value(1).toLongLong();
            if (words.value(0) == "before")
                before = qMax(before, kb);
            else if (words.value(0) == "after")
                after = qMax(after, kb);
            else if (words.value(0) == "webview")
                view = qMax(view, kb);
        }
        ++runs;
    }
    state.counters["rss_mb_before_worst"] = double(before) / 1024.0;
    state.counters["rss_mb_after_worst"] = double(after) / 1024.0;
    state.counters["webview_program_rss_mb"] = double(view) / 1024.0;
    state.counters["x11"] = p->onX11() ? 1 : 0;
}

} // namespace

BENCHMARK(ProgramAfterSignIn)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(WebViewOpenedAndClosed)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--child-prepare") == 0)
        return childPrepare(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--child-webview") == 0)
        return childWebView(argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    madeProfile().reset();
    return 0;
}
