#pragma once

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QUrl>

class ApiNetWorking;
class QNetworkAccessManager;
class QNetworkReply;

// Fetches avatar images for a window: one request at a time (a new address
// drops the answer of the previous one), from the service's own hosts only,
// at most a few megabytes, decoded as PNG or JPEG only. Failures keep the
// placeholder.
class AvatarLoader : public QObject
{
    Q_OBJECT
public:
    // The service's hosts are those `api` is configured with (not owned; it outlives the loader).
    explicit AvatarLoader(const ApiNetWorking &api, QObject *parent = nullptr);
    ~AvatarLoader() override;

    static constexpr qint64 MaxBytes = 4 * 1024 * 1024;
    // Larger pictures are refused before they are decoded.
    static constexpr int MaxSide = 4096;

    // Starts loading; an empty or refused address ends at once with no image.
    void load(const QString &address);
    QString address() const { return m_address; }

    // The service base addresses configured now (API and web site).
    QList<QUrl> serviceBases() const;
    // Whether `url` lies on one of `bases`: the same scheme, host and port.
    // Only usable bases count (https, or http on this machine).
    static bool isAllowed(const QUrl &url, const QList<QUrl> &bases);
    // PNG or JPEG bytes (told by their first bytes, never guessed by a
    // plugin) as an image; null for anything else or a broken one.
    static QImage decode(const QByteArray &bytes);
    // The image as a circle `side` pixels across (the centre square of it),
    // for a display of this pixel ratio.
    static QPixmap round(const QPixmap &image, int side, qreal devicePixelRatio);

signals:
    // The image of the address last asked for; null when it could not be had.
    void loaded(const QString &address, const QPixmap &image);

private:
    const ApiNetWorking &m_api;
    void finished(QNetworkReply *reply);

    QNetworkAccessManager *m_manager = nullptr;
    QPointer<QNetworkReply> m_reply;
    QString m_address;
};
