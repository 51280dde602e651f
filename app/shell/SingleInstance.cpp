#include "app/shell/SingleInstance.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

SingleInstance::SingleInstance(QObject *parent) : QObject(parent) {}

QString SingleInstance::socketName()
{
    // One instance per profile: a demo profile runs beside the user's own.
    const QByteArray profile =
        (QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('\n') +
         QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
            .toUtf8();
    const QString id =
        QString::fromLatin1(QCryptographicHash::hash(profile, QCryptographicHash::Sha1).toHex().left(16));
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        return QStringLiteral("prelvane-") + id;
    return dir + QStringLiteral("/prelvane-") + id;
}

bool SingleInstance::forwardToRunningInstance(const QString &name, bool bringToFront)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(500))
        return false;
    socket.write(bringToFront ? "front\n" : "hello\n");
    socket.waitForBytesWritten(500);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen(const QString &name)
{
    delete m_server;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(name)) {
        // Nobody answered on it (forwardToRunningInstance said so): a socket left by a crash.
        QLocalServer::removeServer(name);
        if (!m_server->listen(name)) {
            qWarning() << "single instance: cannot listen on" << name << m_server->errorString();
            return false;
        }
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains("front"))
                    emit frontRequested();
            });
        }
    });
    return true;
}
