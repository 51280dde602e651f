#pragma once

#include "platform/base/PluginFolder.h"
#include "platform/sound/player/SoundPlayer.h"

#include <QString>
#include <QStringList>

class QPluginLoader;
class SoundBackend;

// The program's player: the multimedia back end is a plugin, loaded from the
// plugin folder on the first play. A back end that cannot be loaded is tried
// once; every later play answers Unavailable.
class PluginSoundPlayer final : public SoundPlayer
{
public:
    static inline const QString PluginName = QStringLiteral("prelvane_sound_multimedia");

    PluginSoundPlayer();
    // A player that looks only in these folders.
    explicit PluginSoundPlayer(const QStringList &folders);
    ~PluginSoundPlayer() override;

    Result play(const QString &file) override;
    bool isLoaded() const { return m_backend != nullptr; }
    QString loadError() const { return m_plugin.error(); }

private:
    SoundBackend *backend();

    PluginFolder m_plugin;
    QPluginLoader *m_loader = nullptr;
    SoundBackend *m_backend = nullptr;
};
