#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QObject;

// What a read found. An error or a time-out is not "none": only NotFound says
// that the keychain holds no item of the key.
struct KeychainRead
{
    enum class Status
    {
        Found,
        NotFound,
        Failed,     // the keychain answered with an error, or not in time
        Unavailable // no keychain on this desktop can hold items (no Secret Service)
    };
    Status status = Status::NotFound;
    QByteArray data; // Found only
    QString error;   // Failed, Unavailable

    static KeychainRead found(const QByteArray &bytes) { return {Status::Found, bytes, {}}; }
    static KeychainRead notFound() { return {}; }
    static KeychainRead failed(const QString &why) { return {Status::Failed, {}, why}; }
    static KeychainRead unavailable(const QString &why) { return {Status::Unavailable, {}, why}; }
    bool isFound() const { return status == Status::Found; }
    // The data when found (the form most readers want).
    std::optional<QByteArray> item() const { return isFound() ? std::optional(data) : std::nullopt; }
};

// Secret storage for small items: one item per key (service = account = the
// key). Asynchronous: each request names an owner and answers it once, later,
// from the event loop (never inside the call), in the order the requests were
// made; an answer whose owner is gone by then is dropped (the request itself
// is still carried out). Without an owner nothing is answered. Main thread
// only. Implementations refuse an empty key and empty data.
class KeychainBackend
{
public:
    using Done = std::function<void(bool ok)>;
    using Read = std::function<void(const KeychainRead &read)>;

    virtual ~KeychainBackend();

    // Replaces the item of `key`; false when it could not be stored.
    virtual void writeItem(const QString &key, const QByteArray &data, const QObject *owner, Done done) = 0;
    // The item's data, or why there is none.
    virtual void readItem(const QString &key, const QObject *owner, Read answer) = 0;
    // True when no item of `key` remains.
    virtual void deleteItem(const QString &key, const QObject *owner, Done done) = 0;

    // Runs `answer` from the event loop unless `owner` is gone first (or null).
    static void answerLater(const QObject *owner, std::function<void()> answer);
};
