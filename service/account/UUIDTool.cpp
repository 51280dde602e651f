#include "service/account/UUIDTool.h"

#include "service/account/KeychainTool.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QUuid>

namespace {

// A stored id is used only when it is one: anything else (a damaged item or file) is none.
QString validId(const QString &text)
{
    const QString id = text.trimmed();
    return QUuid::fromString(id).isNull() ? QString() : id.toUpper();
}

} // namespace

UUIDTool::UUIDTool(KeychainTool &keychain, const QString &profileFolder)
    : m_keychain(keychain), m_folder(profileFolder)
{
}

QString UUIDTool::filePath() const
{
    return QDir(m_folder).filePath(FileName);
}

QString UUIDTool::unreadableText()
{
    return QStringLiteral("无法读取本机的设备标识（钥匙串出错或未响应），请稍后重试");
}

void UUIDTool::getUUIDInKeychain(const QObject *owner, Id answer)
{
    if (!owner)
        return;
    m_waiting.append({const_cast<QObject *>(owner), std::move(answer)});
    if (!m_id.isEmpty()) {
        // Still later, as every keychain answer is.
        QMetaObject::invokeMethod(
            &m_steps, [this] { settle(m_id); }, Qt::QueuedConnection);
        return;
    }
    lookUp();
}

void UUIDTool::lookUp()
{
    if (m_lookingUp)
        return;
    m_lookingUp = true;
    // Once kept in the profile, the file is the id's home.
    if (const QString kept = validId(readFile()); !kept.isEmpty()) {
        QMetaObject::invokeMethod(
            &m_steps, [this, kept] { settle(kept); }, Qt::QueuedConnection);
        return;
    }
    m_keychain.read(KeychainKey, &m_steps, [this](KeychainRead::Status status, const QVariant &value) {
        switch (status) {
        case KeychainRead::Status::Found:
            if (const QString id =
                    validId(value.typeId() == QMetaType::QString ? value.toString() : QString());
                !id.isEmpty()) {
                settle(id);
                return;
            }
            makeNew(); // a damaged item: it never was an id
            return;
        case KeychainRead::Status::NotFound:
            makeNew();
            return;
        case KeychainRead::Status::Unavailable: {
            const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
            if (!writeFile(id))
                qWarning().noquote() << "device id: kept for this run only";
            settle(id);
            return;
        }
        case KeychainRead::Status::Failed:
            // The id may well be there: nothing is made or replaced, the next request asks again.
            qWarning().noquote() << "device id: the keychain could not be read";
            settle(QString());
            return;
        }
    });
}

void UUIDTool::makeNew()
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    m_keychain.save(KeychainKey, id, &m_steps, [this, id](bool stored) {
        // A keychain that cannot store: the profile keeps it.
        if (!stored && !writeFile(id))
            qWarning().noquote() << "device id: kept for this run only";
        settle(id);
    });
}

void UUIDTool::settle(const QString &id)
{
    m_lookingUp = false;
    if (!id.isEmpty())
        m_id = id;
    const auto waiting = std::exchange(m_waiting, {});
    for (const auto &[owner, answer] : waiting)
        if (owner && answer)
            answer(id);
}

QString UUIDTool::readFile() const
{
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.read(64));
}

bool UUIDTool::writeFile(const QString &id) const
{
    if (m_folder.isEmpty() || !QDir().mkpath(m_folder))
        return false;
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The owner's only, before anything is in it.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(id.toLatin1() + '\n');
    if (file.commit())
        return QFile::setPermissions(filePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    qWarning().noquote() << "device id: cannot write" << filePath() << ":" << file.errorString();
    return false;
}
