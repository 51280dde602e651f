// Avatar loading: only from the service's own hosts, PNG and JPEG only, an
// image from this machine, and an earlier answer dropped when a newer address
// was asked for.

#include "app/uikit/AvatarLoader.h"
#include "platform/base/UserDefaults.h"
#include "service/account/AccountState.h"
#include "service/api/ApiNetWorking.h"
#include "tests/support/TestEnv.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage redSquare(int side = 8)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

// Answers every GET with the same bytes after `delayMs`.
class ImageServer : public QTcpServer
{
public:
    explicit ImageServer(int delayMs = 0, QByteArray body = encoded(redSquare(), "PNG"))
        : m_delay(delayMs), m_body(std::move(body))
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *s = nextPendingConnection();
            connect(s, &QTcpSocket::readyRead, s, [this, s] {
                s->readAll();
                ++requests;
                QTimer::singleShot(m_delay, s, [this, s] {
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: "
                             "close\r\nContent-Length: " +
                             QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body);
                    s->disconnectFromHost();
                });
            });
        });
        listen(QHostAddress::LocalHost);
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(serverPort()); }
    QString url(const char *path) const { return base() + QLatin1String(path); }

    int requests = 0;

private:
    int m_delay;
    QByteArray m_body;
};

} // namespace

class TestAvatarLoader : public QObject
{
    Q_OBJECT
    // The service's addresses the loader allows are this client's.
    AccountState account{TestEnv::defaults()};
    ApiNetWorking api{account};

private slots:
    void init()
    {
        TestEnv::defaults().remove(ApiNetWorking::ApiBaseUrlKey);
        TestEnv::defaults().remove(ApiNetWorking::WebBaseUrlKey);
    }

    void allowedAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("bases");
        QTest::addColumn<bool>("allowed");
        const QStringList service{"https://api.example.com/app/", "https://www.example.com"};
        const QStringList standin{"http://127.0.0.1:8600/"};
        QTest::newRow("the service's api host") << "https://api.example.com/img/a.png" << service << true;
        QTest::newRow("the service's web host") << "https://WWW.example.com/a.png" << service << true;
        QTest::newRow("another host") << "https://img.elsewhere.net/a.png" << service << false;
        QTest::newRow("a look-alike host") << "https://api.example.com.evil.net/a.png" << service << false;
        QTest::newRow("another port of the host") << "https://api.example.com:8443/a.png" << service << false;
        QTest::newRow("plain http to the host") << "http://api.example.com/a.png" << service << false;
        QTest::newRow("loopback while the service is remote")
            << "http://127.0.0.1:8600/a.png" << service << false;
        QTest::newRow("the stand-in on loopback") << "http://127.0.0.1:8600/img/1.png" << standin << true;
        QTest::newRow("another port of this machine") << "http://127.0.0.1:631/a.png" << standin << false;
        QTest::newRow("with a user") << "http://me@127.0.0.1:8600/a.png" << standin << false;
        QTest::newRow("a plain-http remote base counts for nothing")
            << "http://img.example.com/a.png" << QStringList{"http://img.example.com/"} << false;
        QTest::newRow("local file") << "file:///etc/passwd" << standin << false;
        QTest::newRow("no host") << "https:///a.png" << service << false;
        QTest::newRow("not an address") << "头像" << service << false;
        QTest::newRow("no service configured") << "https://api.example.com/a.png" << QStringList{} << false;
    }
    void allowedAddresses()
    {
        QFETCH(QString, address);
        QFETCH(QStringList, bases);
        QFETCH(bool, allowed);
        QList<QUrl> urls;
        for (const QString &base : bases)
            urls << QUrl(base);
        QCOMPARE(AvatarLoader::isAllowed(QUrl(address), urls), allowed);
    }

    void onlyPngAndJpegAreDecoded_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("decoded");
        QTest::newRow("png") << encoded(redSquare(), "PNG") << true;
        QTest::newRow("jpeg") << encoded(redSquare(), "JPEG") << true;
        QTest::newRow("gif") << encoded(redSquare(), "GIF") << false;
        QTest::newRow("bmp") << encoded(redSquare(), "BMP") << false;
        QTest::newRow("svg") << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'/>")
                             << false;
        QTest::newRow("png signature, jpeg inside")
            << QByteArray("\x89PNG\r\n\x1a\n") + encoded(redSquare(), "JPEG").mid(8) << false;
        QTest::newRow("cut png") << encoded(redSquare(), "PNG").left(40) << false;
        QTest::newRow("huge png") << encoded(redSquare(AvatarLoader::MaxSide + 1), "PNG") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void onlyPngAndJpegAreDecoded()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, decoded);
        const QImage image = AvatarLoader::decode(bytes);
        QCOMPARE(!image.isNull(), decoded);
        if (decoded) { // JPEG is lossy: near red
            const QColor centre = image.pixelColor(4, 4);
            QVERIFY(centre.red() > 240 && centre.green() < 16 && centre.blue() < 16);
        }
    }

    void refusedAddressEndsAtOnceWithoutImage()
    {
        ImageServer other;
        TestEnv::defaults().setValue(ApiNetWorking::ApiBaseUrlKey, QStringLiteral("http://127.0.0.1:9/"));
        AvatarLoader loader(api);
        QSignalSpy loaded(&loader, &AvatarLoader::loaded);
        loader.load(QStringLiteral("file:///etc/passwd"));
        QCOMPARE(loaded.count(), 1);
        QVERIFY(loaded.first().at(1).value<QPixmap>().isNull());
        // A port of this machine that is not the service's is not even asked.
        loader.load(other.url("a.png"));
        QCOMPARE(loaded.count(), 2);
        QVERIFY(loaded.last().at(1).value<QPixmap>().isNull());
        QTest::qWait(100);
        QCOMPARE(other.requests, 0);
    }

    void anImageInAnotherFormatIsNotShown()
    {
        ImageServer gif(0, encoded(redSquare(), "GIF"));
        TestEnv::defaults().setValue(ApiNetWorking::ApiBaseUrlKey, gif.base());
        AvatarLoader loader(api);
        QSignalSpy loaded(&loader, &AvatarLoader::loaded);
        loader.load(gif.url("a.png"));
        QTRY_COMPARE(loaded.count(), 1);
        QCOMPARE(gif.requests, 1);
        QVERIFY(loaded.first().at(1).value<QPixmap>().isNull());
    }

    void loadsAnImageAndDropsAStaleAnswer()
    {
        ImageServer slow(300), fast;
        // Both are the service: the API and the web site.
        TestEnv::defaults().setValue(ApiNetWorking::ApiBaseUrlKey, slow.base());
        TestEnv::defaults().setValue(ApiNetWorking::WebBaseUrlKey, fast.base());
        AvatarLoader loader(api);
        QSignalSpy loaded(&loader, &AvatarLoader::loaded);
        loader.load(slow.url("old.png"));
        loader.load(fast.url("new.png"));
        QTRY_COMPARE(loaded.count(), 1);
        QTest::qWait(500);
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(loaded.first().at(0).toString(), fast.url("new.png"));
        const QPixmap image = loaded.first().at(1).value<QPixmap>();
        QCOMPARE(image.size(), QSize(8, 8));
    }
};

PRELVANE_TEST_MAIN(TestAvatarLoader)
#include "tst_avatarloader.moc"
