#include "platform/sound/player/PluginSoundPlayer.h"

#include "platform/sound/player/SoundBackend.h"

#include <QDebug>
#include <QFileInfo>
#include <QPluginLoader>

PluginSoundPlayer::PluginSoundPlayer() : PluginSoundPlayer(PluginFolder::defaultFolders()) {}

PluginSoundPlayer::PluginSoundPlayer(const QStringList &folders)
    : m_plugin(QStringLiteral("lib") + PluginName + QStringLiteral(".so"), folders)
{
}

PluginSoundPlayer::~PluginSoundPlayer()
{
    // The plugin stays loaded until the program ends: its objects may still
    // be playing while the application object goes down.
    delete m_loader;
}

SoundBackend *PluginSoundPlayer::backend()
{
    if (m_plugin.looked())
        return m_backend;
    m_plugin.find([this](const QString &path, QString &error) {
        auto *loader = new QPluginLoader(path);
        if (auto *b = qobject_cast<SoundBackend *>(loader->instance())) {
            m_loader = loader;
            m_backend = b;
            return true;
        }
        error = loader->errorString();
        delete loader;
        return false;
    });
    if (!m_backend)
        qWarning() << "sounds cannot play:" << m_plugin.error();
    return m_backend;
}

SoundPlayer::Result PluginSoundPlayer::play(const QString &file)
{
    if (file.isEmpty() || !QFileInfo::exists(file))
        return Result::Unavailable;
    SoundBackend *b = backend();
    if (!b)
        return Result::Unavailable;
    if (!b->hasAudioOutput())
        return Result::NoAudioOutput;
    return b->play(file) ? Result::Playing : Result::Unavailable;
}
