#include "app/uikit/AlertManager.h"

#include "platform/text/TextRange.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr const char *kSheetProperty = "prelvane_sheet";

QPointer<QWidget> &currentWindowSlot()
{
    static QPointer<QWidget> window;
    return window;
}

// A sheet open now: its key (text and buttons) and every handler owed its answer.
struct OpenSheet
{
    QPointer<QMessageBox> box;
    // The same object, for finding it while it is being destroyed (then it is no QMessageBox any more).
    const QObject *object = nullptr;
    QString key;
    std::shared_ptr<std::vector<AlertManager::Handler>> handlers;
};

QList<OpenSheet> &openSheetList()
{
    static QList<OpenSheet> sheets;
    return sheets;
}

bool isSheet(const QWidget *window)
{
    return window && window->property(kSheetProperty).toBool();
}

// A sheet stands for the window it is on.
QWidget *ownerOfSheet(QWidget *window)
{
    while (isSheet(window))
        window = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    return window;
}

QString sheetKey(const QMessageBox *alert)
{
    QString key = alert->informativeText();
    for (const QAbstractButton *button : alert->buttons())
        key += QChar(0) + button->text();
    return key;
}

// Longer texts are unreadable in a sheet, and laying out a runaway reply
// (megabytes) would freeze the window for many seconds.
constexpr qsizetype kMaxShownText = 2000;
// The message's width in a sheet: a short text in one line, a long one wrapped.
constexpr int kMinTextWidth = 240;
constexpr int kMaxTextWidth = 420;

QString shownText(const QString &text)
{
    if (text.size() <= kMaxShownText)
        return text;
    return text.left(TextRange{0, kMaxShownText}.clampedToText(text).length) + QStringLiteral("…");
}

// A label wraps plain text at word boundaries only: a long address or token
// would run past the sheet's edge. An invisible break chance every few
// characters of a long run lets it wrap there.
constexpr qsizetype kLongestRun = 32;

QString breakableRuns(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / kLongestRun);
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        run = c.isSpace() ? 0 : run + 1;
        out += c;
        if (run >= kLongestRun && !c.isHighSurrogate()) {
            out += QChar(0x200B);
            run = 0;
        }
    }
    return out;
}

QMessageBox *makeAlert(const QString &message, const QString &doneText)
{
    auto *alert = new QMessageBox;
    alert->setWindowTitle(QStringLiteral("提示"));
    alert->setText(QStringLiteral("提示"));
    alert->setInformativeText(breakableRuns(shownText(message)));
    alert->setIcon(QMessageBox::Warning);
    // The body is often the service's message: markup in it is text.
    if (auto *body = alert->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"))) {
        body->setTextFormat(Qt::PlainText);
        // Chinese text breaks between any two characters: left to its own width the box is narrow and splits
        // words of a short sentence. A short one stays on one line, a long one wraps at a readable width.
        const QFontMetrics metrics(body->font());
        int longest = 0;
        for (const QString &line : body->text().split(QLatin1Char('\n')))
            longest = std::max(longest, metrics.horizontalAdvance(line));
        body->setMinimumWidth(std::clamp(longest + metrics.averageCharWidth(), kMinTextWidth, kMaxTextWidth));
    }
    if (auto *headline = alert->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
        QFont bold = headline->font();
        bold.setBold(true);
        headline->setFont(bold);
    }
    QPushButton *done = alert->addButton(doneText, QMessageBox::AcceptRole);
    alert->setDefaultButton(done);
    alert->setEscapeButton(done);
    return alert;
}

// Ends a sheet whose window is closed or hidden by the program (logout,
// window switch): such a sheet would otherwise wait unseen and its handler
// never hear back. A hide by the window system (minimising) keeps it.
class SheetWindowWatch final : public QObject
{
public:
    SheetWindowWatch(QMessageBox *alert, QWidget *window) : QObject(alert), m_alert(alert)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Later, not inside the hide: a window being destroyed hides first,
        // and the sheet then goes with it (answered when destroyed).
        if (event->type() == QEvent::Hide && !event->spontaneous()) {
            QMessageBox *alert = m_alert;
            QTimer::singleShot(0, alert, [alert] { alert->done(QDialog::Rejected); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QMessageBox *m_alert;
};

} // namespace

QMessageBox *AlertManager::showAlertWithMessage(const QString &message, const QString &doneText)
{
    return makeAlert(message, doneText);
}

void AlertManager::showDefaultMessageAlertWithDetailText(const QString &text)
{
    showDefaultMessageAlertWithDetailText(text, {});
}

void AlertManager::showDefaultMessageAlertWithDetailText(const QString &text, Handler handler)
{
    beginSheet(makeAlert(text, QStringLiteral("确定")), std::move(handler));
}

void AlertManager::showAddCancleButtonAlertWithText(const QString &text, Handler handler)
{
    showTwoButtonAlertWithMsgText(text, QStringLiteral("确定"), QStringLiteral("取消"), std::move(handler));
}

void AlertManager::showTwoButtonAlertWithMsgText(const QString &text, const QString &doneText,
                                                 const QString &cancleText, Handler handler)
{
    QMessageBox *alert = makeAlert(text, doneText);
    QPushButton *cancel = alert->addButton(cancleText, QMessageBox::RejectRole);
    alert->setEscapeButton(cancel);
    beginSheet(alert, std::move(handler));
}

void AlertManager::showMessageOn(QWidget *window, const QString &text, Handler handler)
{
    beginSheet(makeAlert(text, QStringLiteral("确定")), std::move(handler), window);
}

void AlertManager::showConfirmOn(QWidget *window, const QString &text, Handler handler, Default byDefault)
{
    QMessageBox *alert = makeAlert(text, QStringLiteral("确定"));
    QPushButton *cancel = alert->addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    alert->setEscapeButton(cancel);
    if (byDefault == Default::Cancel)
        alert->setDefaultButton(cancel);
    beginSheet(alert, std::move(handler), window);
}

void AlertManager::showChoiceOn(QWidget *window, const QString &text, const QString &doneText,
                                const QString &cancleText, Handler handler)
{
    QMessageBox *alert = makeAlert(text, doneText);
    QPushButton *cancel = alert->addButton(cancleText, QMessageBox::RejectRole);
    alert->setEscapeButton(cancel);
    beginSheet(alert, std::move(handler), window);
}

void AlertManager::setCurrentWindow(QWidget *window)
{
    currentWindowSlot() = window ? window->window() : nullptr;
}

QWidget *AlertManager::currentWindow()
{
    // A sheet goes when it is answered; one attached to it would go with it.
    if (QWidget *modal = ownerOfSheet(QApplication::activeModalWidget()); modal && modal->isVisible())
        return modal;
    QWidget *window = currentWindowSlot().data();
    if (window && window->isVisible())
        return window;
    QWidget *active = ownerOfSheet(QApplication::activeWindow());
    if (active && active->isVisible() && active->windowType() != Qt::Popup &&
        active->windowType() != Qt::ToolTip)
        return active;
    return nullptr;
}

QWidget *AlertManager::frontWindowFor(QWidget *window)
{
    window = window ? ownerOfSheet(window->window()) : nullptr;
    QWidget *modal = ownerOfSheet(QApplication::activeModalWidget());
    if (!modal || !modal->isVisible())
        return window;
    // A window opened from the modal one (its own dialog) stands in front of it.
    for (QWidget *w = window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
        if (w == modal)
            return window;
    return modal;
}

QList<QMessageBox *> AlertManager::openSheets()
{
    QList<QMessageBox *> boxes;
    for (const OpenSheet &sheet : std::as_const(openSheetList()))
        if (sheet.box)
            boxes << sheet.box.data();
    return boxes;
}

void AlertManager::beginSheet(QMessageBox *alert, Handler handler, QWidget *window)
{
    alert->setProperty(kSheetProperty, true);
    // The same message still open: asked again (two requests failing alike) it is not stacked.
    const QString key = sheetKey(alert);
    QList<OpenSheet> &sheets = openSheetList();
    sheets.removeIf([](const OpenSheet &sheet) { return sheet.box.isNull(); });
    for (const OpenSheet &sheet : std::as_const(sheets)) {
        if (sheet.key == key && sheet.box->isVisible()) {
            sheet.handlers->push_back(std::move(handler));
            delete alert;
            return;
        }
    }

    window = frontWindowFor(window && window->isVisible() ? window : currentWindow());
    if (window) {
        alert->setParent(window, alert->windowFlags());
        alert->setWindowModality(Qt::WindowModal);
        new SheetWindowWatch(alert, window);
    } else {
        alert->setWindowModality(Qt::ApplicationModal);
    }

    // Each handler is owed exactly one answer, also when the sheet's window is
    // closed and destroyed under it.
    auto answered = std::make_shared<bool>(false);
    auto handlers = std::make_shared<std::vector<Handler>>();
    handlers->push_back(std::move(handler));
    sheets.append(OpenSheet{alert, alert, key, handlers});
    const auto answerAll = [handlers](bool first) {
        const std::vector<Handler> all = std::move(*handlers);
        handlers->clear();
        for (const Handler &h : all)
            if (h)
                h(first);
    };
    // "确定" (the accepting button) is the first button, whichever is the default.
    QAbstractButton *done = nullptr;
    for (QAbstractButton *button : alert->buttons())
        if (!done && alert->buttonRole(button) == QMessageBox::AcceptRole)
            done = button;
    QObject::connect(alert, &QDialog::finished, alert, [alert, done, answered, answerAll](int) {
        if (*answered)
            return;
        *answered = true;
        const bool first = done && alert->clickedButton() == done;
        // Answered: a new sheet with this text is a new question.
        openSheetList().removeIf([alert](const OpenSheet &sheet) { return sheet.object == alert; });
        alert->deleteLater();
        answerAll(first);
    });
    QObject::connect(alert, &QObject::destroyed, qApp, [answered, answerAll](QObject *gone) {
        openSheetList().removeIf(
            [gone](const OpenSheet &sheet) { return sheet.object == gone || sheet.box.isNull(); });
        if (*answered)
            return;
        *answered = true;
        QTimer::singleShot(0, qApp, [answerAll] { answerAll(false); });
    });
    // Quitting answers what is still open while the handlers can still run.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, alert, [alert] {
        if (alert->isVisible())
            alert->done(QDialog::Rejected);
    });
    alert->show();
}
