#pragma once

#include <QString>

class QCoreApplication;

// Qt's own texts (standard buttons, the file dialog) in Chinese like every other
// text of the program: the system's qtbase_zh_CN from Qt's translations folder.
// Without it (the translations package is not installed) Qt's English stays.
namespace QtTranslation {

// The folder Qt was built to read its translations from.
QString systemFolder();
// Loads qtbase_zh_CN from `folder` into `app`; false when it is not there.
bool install(QCoreApplication &app, const QString &folder = systemFolder());

} // namespace QtTranslation
