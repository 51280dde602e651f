#include "app/services/ClipboardCopy.h"

#include "platform/base/UserFeedback.h"

#include <QClipboard>
#include <QGuiApplication>

void ClipboardCopy::copy(const QString &text, UserFeedback &feedback, const QObject *anchor)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(text);
    }
    feedback.showToast(QStringLiteral("复制成功"), anchor);
}
