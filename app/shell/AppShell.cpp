#include "app/shell/AppShell.h"

#include "app/agreement/presenter/AgreementPresenter.h"
#include "app/agreement/view/AgreementPageWindow.h"
#include "app/agreement/view/AgreementPromptDialog.h"
#include "app/agreement/view/AgreementPrompts.h"
#include "app/login/presenter/AutoLoginCheck.h"
#include "app/login/presenter/LoginPresenter.h"
#include "app/login/view/LoginWindow.h"
#include "app/oauth/view/OAuthPages.h"
#include "app/shell/AppTray.h"
#include "app/shell/NotificationRouter.h"
#include "app/shell/ServiceReplyActions.h"
#include "app/shell/SingleInstance.h"
#include "app/uikit/AlertManager.h"
#include "core/reminders/scheduling/ReminderScheduler.h"
#include "core/reminders/wifi/NetworkStatusManager.h"
#include "core/skins/SkinManager.h"
#include "platform/base/Scheduler.h"
#include "platform/base/Session.h"
#include "platform/base/UrlOpener.h"
#include "platform/base/UserFeedback.h"
#include "platform/store/StoreOpenResult.h"
#include "service/account/AccountState.h"
#include "service/account/QuitLoginManager.h"
#include "service/api/ApiNetWorking.h"

#include <QApplication>
#include <QDebug>
#include <QMenu>
#include <QScreen>

namespace {
void centreOnScreen(QWidget *w)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame(QPoint(), w->size());
    frame.moveCenter(screen->availableGeometry().center());
    w->move(frame.topLeft());
}

void front(QWidget *w)
{
    if (w->isMinimized())
        w->showNormal();
    else
        w->show();
    w->raise();
    w->activateWindow();
}
} // namespace

AppShell::AppShell(const Services &services, QObject *parent)
    : QObject(parent), m_services(services),
      m_replyActions(new ServiceReplyActions(*services.api, *services.feedback, *services.logout, this)),
      m_instance(new SingleInstance(this)),
      m_notificationRouter(
          new NotificationRouter(*services.store, *services.notifications, *services.events, this))
{
    connect(m_instance, &SingleInstance::frontRequested, this, &AppShell::bringToFront);
    connect(m_notificationRouter, &NotificationRouter::frontRequested, this, &AppShell::bringToFront);
}

AppShell::~AppShell()
{
    m_services.logout->setWindowHook({});
    // Nothing the windows' ends set off reaches back into a shell half gone.
    delete m_notificationRouter;
    delete m_current.data();
    delete m_tray;
}

void AppShell::setMainWindowFactory(MainWindowFactory factory)
{
    m_mainWindowFactory = std::move(factory);
}

QString AppShell::recoveredStoreText(const QString &movedAsidePath)
{
    return QStringLiteral("本地数据文件无法读取，已改名保存为“%1”，并新建了一个空的数据文件。"
                          "登录后会从服务重新同步您的便签。")
        .arg(movedAsidePath);
}

QString AppShell::noStoreText(const QString &error)
{
    return QStringLiteral("无法打开本地数据文件，程序将退出。\n%1").arg(error);
}

void AppShell::reportNoStore(UserFeedback &feedback, const StoreOpenResult &opened)
{
    qWarning() << "no store:" << opened.error;
    feedback.showDefaultMessageAlertWithDetailText(noStoreText(opened.error),
                                                   [](bool) { QCoreApplication::exit(1); });
}

void AppShell::launch(const StoreOpenResult &opened)
{
    const bool signsIn = AutoLoginCheck::signsInAutomatically(m_services);
    if (m_startInTray && !signsIn) {
        // Started at login without an account to sign in: nothing to remind of.
        m_quitsAtOnce = true;
        return;
    }
    if (opened.wasRecovered())
        m_pendingStoreNotice = recoveredStoreText(opened.movedAsidePath);

    if (!m_services.skins->addSkinToLocal())
        qWarning() << "the skin catalogue could not be seeded";
    m_services.networkStatus->registerNetwork();

    // The planner's first pass reads every reminder of the store: after the first window, and when an
    // auto-login is about to bring the main window, after that one (at the latest a moment later, should
    // the sign-in fail or hang).
    m_plannerPassDone = false;

    m_services.logout->setWindowHook([this] {
        m_keepHidden = false; // after a logout the user has to sign in again
        showLoginWindow();
        // Every other window of the signed-in session goes.
        const QList<QWidget *> windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows)
            if (w != m_current && closesAtLogout(w))
                w->close();
    });
    connect(qApp, &QCoreApplication::aboutToQuit, this, &AppShell::shutDown, Qt::UniqueConnection);

    if (!m_tray)
        makeTray();
    showLoginWindow();
    // Unshown, the login window signs in when told it appeared.
    if (m_keepHidden)
        if (LoginWindow *login = loginWindow())
            login->presenter()->windowShown();
    if (!m_pendingStoreNotice.isEmpty())
        m_services.feedback->showDefaultMessageAlertWithDetailText(std::exchange(m_pendingStoreNotice, {}));
    if (!signsIn || mainWindowIsCurrent())
        postPlannerPass(0);
    else
        postPlannerPass(plannerPassLatestMs);
}

void AppShell::postPlannerPass(qint64 msecs)
{
    if (!m_plannerPassDone)
        m_services.scheduler->schedule(msecs, this, [this] { runPlannerPass(); });
}

void AppShell::runPlannerPass()
{
    if (m_plannerPassDone)
        return;
    m_plannerPassDone = true;
    m_services.reminders->start();
    // Once the tray can show them too: what came due while the program was not running.
    m_services.reminders->deliverMissed();
}

void AppShell::shutDown()
{
    m_plannerPassDone = true; // a pass still posted has nothing to do any more
    m_services.networkStatus->unregisterNetwork();
    m_services.reminders->stop();
}

LoginWindow *AppShell::loginWindow() const
{
    return m_currentIsLogin ? qobject_cast<LoginWindow *>(m_current.data()) : nullptr;
}

AuthWebPageFactory &AppShell::authPages()
{
    if (!m_authPages) {
        m_ownAuthPages = std::make_unique<OAuthPages>(*m_services.urls);
        m_authPages = m_ownAuthPages.get();
    }
    return *m_authPages;
}

LoginWindow *AppShell::makeLoginWindow()
{
    auto *presenter = new LoginPresenter(m_services);
    presenter->setAuthPages(&authPages());
    auto *window = new LoginWindow(presenter);
    connect(presenter, &LoginPresenter::signedIn, this, &AppShell::showMainWindow);
    connect(presenter, &LoginPresenter::autoLoginFailed, window, [this, window] {
        if (!window->isVisible()) // else the user sees the form
            m_notificationRouter->tellAutoLoginFailed();
    });
    // The agreement prompts stand over the window that asked for them.
    connect(presenter, &LoginPresenter::agreementRequested, window, [this, window] {
        auto *agreement = new AgreementPresenter(*m_services.defaults, window);
        new AgreementPrompts(agreement, *m_services.skin, window, m_services.urls);
        if (!agreement->start())
            agreement->deleteLater();
        connect(agreement, &AgreementPresenter::promptChanged, agreement,
                [agreement](AgreementPresenter::Prompt p) {
                    if (p == AgreementPresenter::Prompt::None)
                        agreement->deleteLater();
                });
    });
    window->setAgreementPageOpener([window, urls = m_services.urls.get()](const QString &page) {
        AgreementPageWindow::open(page, window, urls);
    });
    return window;
}

void AppShell::showLoginWindow()
{
    if (LoginWindow *login = loginWindow()) {
        front(login);
        return;
    }
    setCurrentWindow(makeLoginWindow(), true);
}

void AppShell::showMainWindow()
{
    // A second sign-in answer never opens a second main window.
    if (mainWindowIsCurrent())
        return;
    if (!m_mainWindowFactory) {
        qWarning("no main window to show: the program has not set how it is made");
        return;
    }
    // The session begins before its first window, so that everything the
    // window starts belongs to it.
    m_services.session->signIn(m_services.account->userId());
    QWidget *window = m_mainWindowFactory();
    setCurrentWindow(window, false);
    postPlannerPass(0); // after the window's first paint
}

void AppShell::setCurrentWindow(QWidget *window, bool isLogin)
{
    QPointer<QWidget> old = m_current;
    m_current = window;
    m_currentIsLogin = isLogin;
    AlertManager::setCurrentWindow(window);
    centreOnScreen(window);
    if (!m_keepHidden)
        front(window);
    if (old && old != window) {
        old->hide();
        old->deleteLater(); // it may be the one whose slot runs now
    }
    if (m_tray)
        m_tray->setSignedIn(mainWindowIsCurrent());
    emit currentWindowChanged(window);
}

bool AppShell::closesAtLogout(const QWidget *w)
{
    if (!w->isVisible() || !w->isWindow() || qobject_cast<const QMenu *>(w))
        return false;
    // On an XEmbed tray the tray icon is a window of Qt's own, frameless and past the window manager:
    // closing it takes the icon away for good.
    if (w->inherits("QSystemTrayIconSys") || w->windowFlags().testFlag(Qt::BypassWindowManagerHint))
        return false;
    return true;
}

void AppShell::quit()
{
    // An open agreement prompt refuses to close, and a refused close cancels quitting; quitting leaves the
    // agreement unanswered, so it is asked again at the next start.
    if (LoginWindow *login = loginWindow())
        qDeleteAll(login->findChildren<AgreementPresenter *>());
    QCoreApplication::quit();
}

void AppShell::reopen()
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (const QWidget *w : windows)
        if (w->isVisible() && w->isWindow() && !qobject_cast<const QMenu *>(w))
            return;
    m_keepHidden = false;
    if (m_current)
        front(m_current);
}

void AppShell::bringToFront()
{
    m_keepHidden = false;
    if (m_current)
        front(m_current);
}

void AppShell::logoutFromMenu()
{
    if (!mainWindowIsCurrent())
        return;
    m_services.logout->showLoginWindow();
}

void AppShell::openHelp()
{
    const QString base = m_services.api->webBaseUrl();
    if (base.isEmpty()) {
        m_services.feedback->showDefaultMessageAlertWithDetailText(ApiNetWorking::noApiAddressText());
        return;
    }
    m_services.urls->openUrl(QUrl(base + QStringLiteral("/help/mac.html")));
}

void AppShell::makeTray()
{
    m_tray = new AppTray(*m_services.notifications, m_trayEnabled, this);
    m_tray->setSignedIn(mainWindowIsCurrent());
    connect(m_tray, &AppTray::showRequested, this, &AppShell::bringToFront);
    connect(m_tray, &AppTray::helpRequested, this, &AppShell::openHelp);
    connect(m_tray, &AppTray::logoutRequested, this, &AppShell::logoutFromMenu);
    connect(m_tray, &AppTray::quitRequested, this, &AppShell::quit);
}
