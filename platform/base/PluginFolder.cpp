#include "platform/base/PluginFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

PluginFolder::PluginFolder(const QString &fileName, const QStringList &folders)
    : m_fileName(fileName), m_folders(folders)
{
}

QStringList PluginFolder::defaultFolders()
{
    QStringList folders;
    if (QCoreApplication::instance())
        folders << QDir(QCoreApplication::applicationDirPath())
                       .absoluteFilePath(QStringLiteral("../") +
                                         QStringLiteral(PRELVANE_INSTALLED_PLUGIN_DIR));
    folders << QStringLiteral(PRELVANE_BUILD_PLUGIN_DIR);
    return folders;
}

QString PluginFolder::find(const Take &take)
{
    if (m_looked)
        return m_path;
    m_looked = true;
    for (const QString &folder : std::as_const(m_folders)) {
        const QString file = QDir(folder).absoluteFilePath(m_fileName);
        if (!QFileInfo::exists(file))
            continue;
        QString why;
        if (take(file, why)) {
            m_path = file;
            m_error.clear();
            return m_path;
        }
        m_error = why;
    }
    if (m_error.isEmpty())
        m_error = QStringLiteral("no %1 in %2").arg(m_fileName, m_folders.join(QStringLiteral(", ")));
    return {};
}
