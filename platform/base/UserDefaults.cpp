#include "platform/base/UserDefaults.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

// The file holds "accessToken" and "userKey": readable by its owner only. An
// existing file is tightened; the settings' atomic rewrites keep the mode.
void keepPrivate(const QString &path)
{
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    // The folder holds the sign-in keys: the owner's only, also when an older start made it open.
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFile::setPermissions(folder, ownerOnly | QFile::ExeOwner))
        qWarning() << "user defaults: cannot restrict the permissions of" << folder;
    QFile file(path);
    if (!file.exists() && !file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly))
        qWarning() << "user defaults: cannot create" << path;
    file.close();
    if (!QFile::setPermissions(path, ownerOnly))
        qWarning() << "user defaults: cannot restrict the permissions of" << path;
}

using Values = QMap<QString, QVariant>;

// Replaces the file with exactly these values (QSettings writes a temporary
// file and renames it over the old one).
void writeFile(const QString &path, const Values &values)
{
    QSettings file(path, QSettings::IniFormat);
    file.clear();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        file.setValue(it.key(), it.value());
    file.sync();
    if (file.status() != QSettings::NoError)
        qWarning() << "user defaults: cannot write" << path;
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    return a.metaType() == b.metaType() && a == b;
}

struct Waiter
{
    quint64 generation;
    QPointer<const QObject> context;
    std::function<void()> done;
};

} // namespace

namespace {
// The flush of every object alive at exit(), hooked in by the first write.
void flushAtExit();
} // namespace

struct UserDefaults::State
{
    std::mutex mutex;
    std::condition_variable changedCondition;
    std::condition_variable writtenCondition;
    QString path; // of the values in memory
    bool loaded = false;
    Values values;
    quint64 changed = 0; // generation of the last change
    quint64 written = 0; // generation on disk
    bool stopping = false;
    std::thread writer; // started by the first change
    std::vector<Waiter> waiters;
    // Lives on the thread that made the object (the main thread); runs the waiters and hears the quit.
    std::unique_ptr<QObject> notifier = std::make_unique<QObject>();

    void ensureLoaded()
    {
        if (loaded)
            return;
        QDir().mkpath(QFileInfo(path).absolutePath());
        keepPrivate(path);
        QSettings file(path, QSettings::IniFormat);
        values.clear();
        for (const QString &key : file.allKeys())
            values.insert(key, file.value(key));
        loaded = true;
    }

    void waitWritten(std::unique_lock<std::mutex> &lock)
    {
        const quint64 target = changed;
        writtenCondition.wait(lock, [&] { return written >= target; });
    }

    void changedNow()
    {
        ++changed;
        if (!writer.joinable()) {
            flushAtExit();
            writer = std::thread([this] { writerLoop(); });
        }
        changedCondition.notify_one();
    }

    void sync()
    {
        std::unique_lock lock(mutex);
        waitWritten(lock);
    }

    void writerLoop();
    void runReadyWaiters();
};

namespace {

// Every object alive, for the flush at exit() and at the application's end, where no owner is left to
// destroy them. Never destroyed: the exit handlers may run after static destructors.
struct Alive
{
    std::mutex mutex;
    std::set<UserDefaults::State *> states;
};

Alive &alive()
{
    static Alive *a = new Alive;
    return *a;
}

void flushAlive()
{
    Alive &a = alive();
    std::lock_guard lock(a.mutex);
    for (UserDefaults::State *s : a.states)
        s->sync();
}

// At the first write, after the file was read: what reading it set up is torn down after this runs.
void flushAtExit()
{
    static std::once_flag hook;
    std::call_once(hook, [] { std::atexit(flushAlive); });
}

void registerState(UserDefaults::State *state)
{
    Alive &a = alive();
    std::lock_guard lock(a.mutex);
    a.states.insert(state);
}

void unregisterState(UserDefaults::State *state)
{
    Alive &a = alive();
    std::lock_guard lock(a.mutex);
    a.states.erase(state);
}

} // namespace

void UserDefaults::State::writerLoop()
{
    std::unique_lock lock(mutex);
    for (;;) {
        changedCondition.wait(lock, [this] { return changed > written || stopping; });
        if (changed == written)
            return; // stopping, with everything on disk
        // Every change up to now goes into one write.
        const quint64 generation = changed;
        const QString target = path;
        const Values snapshot = values;
        lock.unlock();
        writeFile(target, snapshot);
        lock.lock();
        written = generation;
        writtenCondition.notify_all();
        if (!waiters.empty())
            QMetaObject::invokeMethod(
                notifier.get(), [this] { runReadyWaiters(); }, Qt::QueuedConnection);
    }
}

void UserDefaults::State::runReadyWaiters()
{
    std::vector<Waiter> ready;
    {
        std::lock_guard lock(mutex);
        for (auto it = waiters.begin(); it != waiters.end();) {
            if (it->generation <= written) {
                ready.push_back(std::move(*it));
                it = waiters.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const Waiter &w : ready)
        if (w.context && w.done)
            w.done();
}

QString UserDefaults::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/userdefaults.ini";
}

UserDefaults::UserDefaults(const QString &path) : m_state(std::make_unique<State>())
{
    m_state->path = path;
    registerState(m_state.get());
    // Everything set is on disk before the program ends.
    if (QCoreApplication *app = QCoreApplication::instance()) {
        QObject::connect(app, &QCoreApplication::aboutToQuit, m_state->notifier.get(),
                         [state = m_state.get()] { state->sync(); });
        QObject::connect(app, &QObject::destroyed, m_state->notifier.get(),
                         [state = m_state.get()] { state->sync(); });
    }
}

UserDefaults::~UserDefaults()
{
    unregisterState(m_state.get());
    {
        std::unique_lock lock(m_state->mutex);
        m_state->waitWritten(lock);
        m_state->stopping = true;
    }
    m_state->changedCondition.notify_one();
    if (m_state->writer.joinable())
        m_state->writer.join();
}

QVariant UserDefaults::value(const QString &key, const QVariant &fallback) const
{
    State &s = *m_state;
    std::lock_guard lock(s.mutex);
    s.ensureLoaded();
    return s.values.value(key, fallback);
}

QString UserDefaults::string(const QString &key) const
{
    return value(key).toString();
}

bool UserDefaults::boolValue(const QString &key) const
{
    const QVariant v = value(key);
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        return s == "true" || s == "yes" || s.toLongLong() != 0;
    }
    return v.toBool();
}

qint64 UserDefaults::integer(const QString &key) const
{
    return value(key).toLongLong();
}

bool UserDefaults::contains(const QString &key) const
{
    State &s = *m_state;
    std::lock_guard lock(s.mutex);
    s.ensureLoaded();
    return s.values.contains(key);
}

void UserDefaults::setValue(const QString &key, const QVariant &value)
{
    if (!value.isValid()) {
        remove(key);
        return;
    }
    State &s = *m_state;
    std::lock_guard lock(s.mutex);
    s.ensureLoaded();
    const auto it = s.values.constFind(key);
    if (it != s.values.constEnd() && sameValue(it.value(), value))
        return;
    s.values.insert(key, value);
    s.changedNow();
}

void UserDefaults::remove(const QString &key)
{
    State &s = *m_state;
    std::lock_guard lock(s.mutex);
    s.ensureLoaded();
    if (s.values.remove(key) == 0)
        return;
    s.changedNow();
}

void UserDefaults::sync()
{
    m_state->sync();
}

void UserDefaults::whenWritten(const QObject *context, std::function<void()> done)
{
    if (!context)
        return;
    State &s = *m_state;
    std::unique_lock lock(s.mutex);
    if (s.written >= s.changed) {
        lock.unlock();
        QMetaObject::invokeMethod(
            const_cast<QObject *>(context), [done = std::move(done)] { done(); }, Qt::QueuedConnection);
        return;
    }
    s.waiters.push_back({s.changed, context, std::move(done)});
}

QString UserDefaults::storagePath() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->path;
}

void UserDefaults::setStoragePath(const QString &path)
{
    State &s = *m_state;
    std::unique_lock lock(s.mutex);
    // The values set so far belong to the old file.
    s.waitWritten(lock);
    s.path = path;
    s.loaded = false;
    s.values.clear();
}
