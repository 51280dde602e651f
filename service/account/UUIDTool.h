#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class KeychainTool;

// The device id: an upper-case UUID text, made once and kept for good. Its home
// is the keychain, under "com.plv.uuid"; where no keychain can hold it (no
// Secret Service, or one that refuses to store) it is kept in "device-id" of the
// profile folder (owner-only), which is read first at every start from then on.
// Only a keychain that says it has no such item leads to a new id: an error or a
// time-out gives no id (the caller tells the user) and replaces nothing, and the
// next request asks again. Answers come later, to the owner (dropped once it is gone).
class UUIDTool
{
public:
    static inline const QString KeychainKey = QStringLiteral("com.plv.uuid");
    static inline const QString FileName = QStringLiteral("device-id");
    // The id, or an empty text when it cannot be read now.
    using Id = std::function<void(const QString &id)>;

    // `profileFolder`: the program's data folder, where the file goes when needed.
    UUIDTool(KeychainTool &keychain, const QString &profileFolder);

    void getUUIDInKeychain(const QObject *owner, Id answer);

    QString filePath() const;
    // What a sign-in without a device id tells the user.
    static QString unreadableText();

private:
    void lookUp();
    void settle(const QString &id);
    void makeNew();
    QString readFile() const;
    bool writeFile(const QString &id) const;

    KeychainTool &m_keychain;
    QString m_folder;
    QObject m_steps; // context of the steps between the keychain's answers
    QString m_id;    // known for the rest of the process once found or made
    bool m_lookingUp = false;
    QList<std::pair<QPointer<QObject>, Id>> m_waiting;
};
