#pragma once

#include <QString>

class QObject;
class UserFeedback;

// "复制" of a row menu: the text goes to the clipboard in place of what was there, and the user is told on
// the anchor's window.
class ClipboardCopy
{
public:
    static void copy(const QString &text, UserFeedback &feedback, const QObject *anchor);
};
