#include "app/uikit/AvatarLoader.h"

#include "service/api/ApiNetWorking.h"

#include <QBuffer>
#include <QHostAddress>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>

AvatarLoader::AvatarLoader(const ApiNetWorking &api, QObject *parent) : QObject(parent), m_api(api) {}

AvatarLoader::~AvatarLoader()
{
    if (QNetworkReply *reply = m_reply.data()) {
        m_reply = nullptr;
        reply->abort();
    }
}

QList<QUrl> AvatarLoader::serviceBases() const
{
    QList<QUrl> bases;
    if (const QUrl api = m_api.apiBaseUrl(); api.isValid() && !api.isEmpty())
        bases << api;
    if (const QString web = m_api.webBaseUrl(); !web.isEmpty())
        bases << QUrl(web);
    return bases;
}

namespace {

bool isLoopback(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

int effectivePort(const QUrl &url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

} // namespace

bool AvatarLoader::isAllowed(const QUrl &url, const QList<QUrl> &bases)
{
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return false;
    for (const QUrl &base : bases) {
        const QString baseScheme = base.scheme().toLower();
        // Plain http only where the service itself is on this machine (the stand-in).
        const bool usable = baseScheme == QLatin1String("https") ||
                            (baseScheme == QLatin1String("http") && isLoopback(base.host()));
        if (usable && scheme == baseScheme && url.host().compare(base.host(), Qt::CaseInsensitive) == 0 &&
            effectivePort(url) == effectivePort(base))
            return true;
    }
    return false;
}

QImage AvatarLoader::decode(const QByteArray &bytes)
{
    QByteArray format;
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        format = "png";
    else if (bytes.startsWith("\xff\xd8\xff"))
        format = "jpeg";
    else
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The named plugin or nothing: no other decoder is tried on these bytes.
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > MaxSide || size.height() > MaxSide)
        return {};
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

void AvatarLoader::load(const QString &address)
{
    if (QNetworkReply *old = m_reply.data()) {
        m_reply = nullptr; // its abort answers at once: as a stale one
        old->abort();
    }
    m_address = address;
    const QUrl url(address);
    if (address.isEmpty() || !isAllowed(url, serviceBases())) {
        emit loaded(address, QPixmap());
        return;
    }
    if (!m_manager)
        m_manager = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    // A redirect could lead anywhere; the service's own address serves the picture.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(15000);
    QNetworkReply *reply = m_manager->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > MaxBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
}

void AvatarLoader::finished(QNetworkReply *reply)
{
    reply->deleteLater();
    if (reply != m_reply)
        return; // the answer for an address no longer wanted
    m_reply = nullptr;
    QPixmap image;
    if (reply->error() == QNetworkReply::NoError &&
        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200)
        image = QPixmap::fromImage(decode(reply->read(MaxBytes)));
    emit loaded(m_address, image);
}

QPixmap AvatarLoader::round(const QPixmap &image, int side, qreal devicePixelRatio)
{
    const int pixels = qMax(1, qRound(side * devicePixelRatio));
    QPixmap out(pixels, pixels);
    out.setDevicePixelRatio(devicePixelRatio);
    out.fill(Qt::transparent);
    if (image.isNull())
        return out;
    const int square = qMin(image.width(), image.height());
    const QRect source((image.width() - square) / 2, (image.height() - square) / 2, square, square);
    // Scaled down first with filtering: a painter's own scaling of a large
    // picture (up to 4096 px a side) to a few dozen pixels aliases.
    const QPixmap centre =
        image.copy(source).scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addEllipse(QRectF(0, 0, side, side));
    p.setClipPath(clip);
    p.drawPixmap(QRectF(0, 0, side, side), centre, QRectF(centre.rect()));
    return out;
}
