#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The program's plugins (the sound back end, the web view program) are files
// loaded by path, never linked: in lib/prelvane beside the program's folder
// when installed, in the build's plugin folder in a build. One owner looks for
// its plugin once, on first use: the first file that it takes is kept for the
// owner's life, and a plugin that could not be had is not looked for again, so
// a missing plugin costs one look and one warning.
class PluginFolder
{
public:
    // Tries a file that exists; answers false and says why when it cannot take it.
    using Take = std::function<bool(const QString &path, QString &error)>;

    // Looks for `fileName` in `folders`, in order.
    PluginFolder(const QString &fileName, const QStringList &folders);

    // The installed place (when there is an application object to say where
    // the program is), then the build's.
    static QStringList defaultFolders();

    // Runs `take` on each existing file in turn until one is taken, on the
    // first call only; every later call answers the first call's path.
    // Empty when nothing was taken; error() says why.
    QString find(const Take &take);

    bool looked() const { return m_looked; }
    QString path() const { return m_path; }
    QString error() const { return m_error; }
    QStringList folders() const { return m_folders; }

private:
    QString m_fileName;
    QStringList m_folders;
    QString m_path;
    QString m_error;
    bool m_looked = false;
};
