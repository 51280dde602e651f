// prelvane-authview: the authorisation window's web view as a program of its
// own, started by the main program when the window opens (AuthViewProtocol.h
// has its lines). Its engine and memory end with it.
#include "WebEngineAuthView.h"

#include "app/oauth/view/AuthViewProtocol.h"

#include <QApplication>
#include <QCloseEvent>
#include <QSocketNotifier>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <cstdio>

#include <unistd.h>

namespace {

void say(const char *line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The window; its closing by the user is reported, a close asked for by the
// program is not.
class AuthWindow final : public QWidget
{
public:
    bool closingForProgram = false;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (!closingForProgram)
            say(AuthViewProtocol::Closed);
        event->accept();
        QCoreApplication::quit();
    }
};

QString optionValue(const QStringList &args, const char *option)
{
    const int at = int(args.indexOf(QLatin1String(option)));
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
}

} // namespace

int main(int argc, char **argv)
{
    // The engine's sandbox cannot start for root, and the engine then ends the
    // process: run as root, the page goes without it (root is past any sandbox).
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Prelvane"));
    QApplication::setDesktopFileName(QStringLiteral("prelvane"));
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList args = QCoreApplication::arguments();

    AuthWindow window;
    window.setWindowTitle(optionValue(args, AuthViewProtocol::TitleOption));
    window.resize(760, 600);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *view = new WebEngineAuthView(&window, [] { say(AuthViewProtocol::Loaded); });
    layout->addWidget(view);

    // Above the asking window of the program (X11 only: elsewhere there is no
    // window id to name).
    bool parentOk = false;
    const WId parent = optionValue(args, AuthViewProtocol::ParentOption).toULongLong(&parentOk);
    if (parentOk && parent && QGuiApplication::platformName() == QLatin1String("xcb")) {
        window.winId();
        if (QWindow *foreign = QWindow::fromWinId(parent))
            window.windowHandle()->setTransientParent(foreign);
    }

    // The program's lines: the address first, then "close"; the end of input
    // (the program ended or let go) closes the window as well.
    QByteArray pending;
    bool haveAddress = false;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    auto closeForProgram = [&window, &input] {
        input.setEnabled(false);
        window.closingForProgram = true;
        window.close();
        QCoreApplication::quit();
    };
    QObject::connect(&input, &QSocketNotifier::activated, &window, [&] {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            closeForProgram();
            return;
        }
        pending.append(buffer, qsizetype(n));
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            if (!haveAddress) {
                const QUrl url = QUrl::fromEncoded(line, QUrl::StrictMode);
                if (!url.isValid()) {
                    std::fputs("prelvane-authview: not an address\n", stderr);
                    closeForProgram();
                    return;
                }
                haveAddress = true;
                view->load(url);
                window.show();
                window.raise();
                window.activateWindow();
                say(AuthViewProtocol::Shown);
            } else if (line == AuthViewProtocol::Close) {
                closeForProgram();
                return;
            }
        }
    });
    return app.exec();
}
