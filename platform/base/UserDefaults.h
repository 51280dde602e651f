#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QObject;

// The user defaults: small persisted key/value pairs (sign-in data, version,
// Wi-Fi state). Keys are the program's own, used exactly as named.
// Backed by an INI file; safe from any thread. The program object makes one
// and hands it to what uses it; tests make theirs in a temporary folder.
//
// Reads and writes work on the values in memory. A write is put on disk by a
// writer thread at once, never by the caller: writes that arrive while the file
// is being written join into the next one, which holds all of them, so the file
// always holds the values of one moment, in the order they were set. Each file
// write replaces the file atomically. sync() waits until everything set so far
// is on disk; so does quitting (the application's aboutToQuit, its end, exit())
// and the end of the object.
class UserDefaults
{
public:
    // <AppConfigLocation>/userdefaults.ini: where the program keeps them.
    static QString defaultPath();

    // The file is read at the first use.
    explicit UserDefaults(const QString &path = defaultPath());
    ~UserDefaults();
    UserDefaults(const UserDefaults &) = delete;
    UserDefaults &operator=(const UserDefaults &) = delete;

    QVariant value(const QString &key, const QVariant &fallback = {}) const;
    QString string(const QString &key) const;
    bool boolValue(const QString &key) const;
    qint64 integer(const QString &key) const;
    bool contains(const QString &key) const;

    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);
    // Blocks until every value set so far is on disk.
    void sync();
    // Calls `done` once every value set so far is on disk, without blocking
    // (never from within this call). Main thread only; nothing when `context` is gone.
    void whenWritten(const QObject *context, std::function<void()> done);

    // Where the values live. A new path puts the values set so far on disk
    // first and reads the new file.
    QString storagePath() const;
    void setStoragePath(const QString &path);

    struct State;

private:
    std::unique_ptr<State> m_state;
};
