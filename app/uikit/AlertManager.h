#pragma once

#include <QList>
#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

// The standard message and confirmation sheets. Each show call returns at
// once; the sheet is window-modal on the window in front (a modal window such
// as the settings, else the asked or current window, so that it takes the
// keyboard), or an application-modal box when there is no window to attach
// to, so that no message is lost. A sheet with the same text and buttons as
// one still open is not stacked: its handler hears that one's answer.
// The handler runs once, on the main thread, when the sheet ends: true when
// its first ("确定" / done) button ended it, false for any other ending (the
// other button, or the sheet's window going away). Escape presses the second
// button, or the only one. The text is shown as plain text; past 2000
// characters it is cut and ends in "…", and a long run without spaces (an
// address) gets invisible break chances (U+200B) so that it wraps.
class AlertManager
{
public:
    using Handler = std::function<void(bool firstButton)>;
    // Which button of a confirmation Enter presses.
    enum class Default
    {
        Confirm,
        Cancel // the question destroys something
    };

    // A new, unshown alert: headline "提示", the given text, the caution
    // icon and one button `doneText`. The caller owns it.
    static QMessageBox *showAlertWithMessage(const QString &message, const QString &doneText);

    static void showDefaultMessageAlertWithDetailText(const QString &text);
    static void showDefaultMessageAlertWithDetailText(const QString &text, Handler handler);
    static void showAddCancleButtonAlertWithText(const QString &text, Handler handler);
    static void showTwoButtonAlertWithMsgText(const QString &text, const QString &doneText,
                                              const QString &cancleText, Handler handler);

    // The same sheets on a given window (a null window: the current one).
    static void showMessageOn(QWidget *window, const QString &text, Handler handler);
    static void showConfirmOn(QWidget *window, const QString &text, Handler handler,
                              Default byDefault = Default::Confirm);
    static void showChoiceOn(QWidget *window, const QString &text, const QString &doneText,
                             const QString &cancleText, Handler handler);

    // The window in front, set by the application shell when it switches
    // windows. Held weakly.
    static void setCurrentWindow(QWidget *window);
    // The window in front: the modal window on top (a sheet's own window for
    // a sheet), else the window set above when it is visible, else the active
    // window, else nullptr.
    static QWidget *currentWindow();
    // The window a sheet asked for `window` goes on: `window` itself unless a
    // modal window it does not own stands in front of it.
    static QWidget *frontWindowFor(QWidget *window);
    // Sheets open now, oldest first.
    static QList<QMessageBox *> openSheets();

private:
    static void beginSheet(QMessageBox *alert, Handler handler, QWidget *window = nullptr);
};
