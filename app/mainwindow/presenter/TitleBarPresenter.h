#pragma once

#include "app/services/Services.h"
#include "core/model/Terminal.h"

#include <QJsonArray>
#include <QObject>
#include <QString>

// The title bar: the profile's nickname and avatar, refreshed by
// "ReloadDatasForTitleBar"; the update check once per bar. The bar's colour is
// the skin's, which the view follows itself.
class TitleBarPresenter : public QObject
{
    Q_OBJECT
public:
    // The client whose addresses the avatars may come from.
    const ApiNetWorking &api() const { return *m_services.api; }
    // The entry of the client build list that stands for this program.
    static constexpr int TerminalId = Terminal::Mac;

    struct Update
    {
        QString text;   // "更新说明"
        QString detail; // the remarks, or "有新版本，请及时更新！"
    };

    explicit TitleBarPresenter(const Services &services, QObject *parent = nullptr);

    QString nick() const { return m_nick; }
    QString avatarUrl() const { return m_avatar; }

    void refresh();
    void checkAppUpdate();
    // What a build list means for a program at `runningVersion`: an update to offer, or none.
    static std::optional<Update> updateFrom(const QJsonArray &terminals, const QString &runningVersion);
    // The update dialog's answer: 2 opens the download page.
    void updateAnswered(int result);

signals:
    void changed();
    void updateAvailable(const TitleBarPresenter::Update &update);

private:
    Services m_services;
    QString m_nick;
    QString m_avatar;
};
