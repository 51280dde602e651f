#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One running program per profile: a later start reaches the first through a
// local socket named after the profile, and ends.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(QObject *parent = nullptr);

    // The name of this profile's socket (one per data folder).
    static QString socketName();
    // True when a running instance took the message (this process should end);
    // with `bringToFront` false it is only asked whether it runs.
    static bool forwardToRunningInstance(const QString &name, bool bringToFront = true);

    // Listens for later starts; false when the socket cannot be made.
    bool listen(const QString &name);

signals:
    // A later start asked for the window in front.
    void frontRequested();

private:
    QLocalServer *m_server = nullptr;
};
