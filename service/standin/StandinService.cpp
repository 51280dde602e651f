#include "service/standin/StandinService.h"

#include "service/standin/AuthorisationPage.h"
#include "service/standin/NoteFallbackHandlers.h"
#include "service/standin/ProfileHandlers.h"
#include "service/standin/SettingsHandlers.h"
#include "service/standin/SignInHandlers.h"
#include "service/standin/SnapshotHandlers.h"
#include "service/standin/StandinCrypto.h"
#include "service/standin/WifiHandlers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

#include <sys/socket.h>

struct StandinService::Connection
{
    QPointer<QTcpSocket> socket;
    QByteArray buffer;
    bool done = false;
    QByteArray trickleLeft; // the body of a Trickle reply not sent yet
};

namespace {

// JSON text of any value (objects, arrays and scalars alike).
QByteArray jsonText(const QJsonValue &value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

// The contents of the multipart parts named "FileName".
QList<QByteArray> imagePartsOf(const QByteArray &body, const QByteArray &contentType)
{
    QList<QByteArray> parts;
    const qsizetype at = contentType.indexOf("boundary=");
    if (at < 0)
        return parts;
    QByteArray boundary = contentType.mid(at + 9).trimmed();
    if (boundary.startsWith('"') && boundary.endsWith('"') && boundary.size() >= 2)
        boundary = boundary.mid(1, boundary.size() - 2);
    if (boundary.isEmpty())
        return parts;
    const QByteArray delimiter = "--" + boundary;
    qsizetype from = body.indexOf(delimiter);
    while (from >= 0) {
        const qsizetype headStart = from + delimiter.size();
        if (body.mid(headStart, 2) == "--")
            break;
        const qsizetype next = body.indexOf("\r\n" + delimiter, headStart);
        if (next < 0)
            break;
        const qsizetype headEnd = body.indexOf("\r\n\r\n", headStart);
        if (headEnd >= 0 && headEnd < next) {
            const QByteArray head = body.mid(headStart, headEnd - headStart);
            if (head.contains("name=\"FileName\""))
                parts.append(body.mid(headEnd + 4, next - headEnd - 4));
        }
        from = next + 2;
    }
    return parts;
}

// The request's parameters: the query for GET, only the decrypted body for
// POST (an image upload's parts instead). False for a body that does not
// decrypt to a JSON object with the key.
bool readParams(StandinRequest &req, const QString &key)
{
    if (req.method == "GET") {
        const QList<std::pair<QString, QString>> items = req.query.queryItems(QUrl::FullyDecoded);
        for (const auto &item : items)
            req.params.insert(item.first, item.second);
    }
    if (req.header("content-type").startsWith("multipart/form-data")) {
        req.images = imagePartsOf(req.body, req.header("content-type"));
        req.imageParts = int(req.images.size());
        return true;
    }
    if (req.body.isEmpty())
        return true;
    // Plain Base64: a line break or any other character outside its alphabet is refused.
    const QByteArray::FromBase64Result cipher =
        QByteArray::fromBase64Encoding(req.body, QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray plain =
        key.isEmpty() || !cipher ? QByteArray() : StandinCrypto::decrypt(cipher.decoded, key.toLatin1());
    const QJsonDocument doc = QJsonDocument::fromJson(plain);
    if (!doc.isObject())
        return false;
    req.bodyDecrypted = true;
    req.decryptedBody = plain;
    const QJsonObject body = doc.object();
    for (auto it = body.begin(); it != body.end(); ++it)
        req.params.insert(it.key(), it.value());
    return true;
}

} // namespace

StandinReply StandinReply::ok(const QJsonValue &data, Form form)
{
    StandinReply r;
    r.data = data;
    r.form = form;
    return r;
}

StandinReply StandinReply::error(qint64 code, const QString &msg)
{
    StandinReply r;
    r.code = code;
    r.msg = msg;
    return r;
}

bool StandinService::Route::takes(const QByteArray &httpMethod) const
{
    switch (method) {
    case Method::Any:
        return true;
    case Method::Get:
        return httpMethod == "GET";
    case Method::Post:
        return httpMethod == "POST";
    case Method::GetOrPost:
        return httpMethod == "GET" || httpMethod == "POST";
    }
    return false;
}

StandinService::StandinService(QObject *parent) : QObject(parent), m_state(StandinState::seeded())
{
    addRoutes(SignInHandlers::routes());
    addRoutes(ProfileHandlers::routes(*this));
    addRoutes(SettingsHandlers::routes(*this));
    addRoutes(SnapshotHandlers::routes());
    addRoutes(WifiHandlers::routes());
    addRoutes(NoteFallbackHandlers::routes());
}

StandinService::~StandinService()
{
    for (const auto &conn : std::as_const(m_connections))
        if (conn->socket)
            conn->socket->abort();
}

bool StandinService::listen(quint16 port)
{
    m_tls = false;
    m_server = std::make_unique<QTcpServer>();
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket *s = m_server->nextPendingConnection())
            accept(s);
    });
    return m_server->listen(QHostAddress::LocalHost, port);
}

bool StandinService::listenTls(const QSslCertificate &certificate, const QSslKey &key,
                               const QList<QSslCertificate> &chain, quint16 port)
{
    m_tls = true;
    auto server = std::make_unique<QSslServer>();
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(certificate);
    config.setLocalCertificateChain(QList<QSslCertificate>{certificate} + chain);
    config.setPrivateKey(key);
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    server->setSslConfiguration(config);
    server->setHandshakeTimeout(5000);
    m_server = std::move(server);
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket *s = m_server->nextPendingConnection())
            accept(s);
    });
    return m_server->listen(QHostAddress::LocalHost, port);
}

quint16 StandinService::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

QUrl StandinService::baseUrl() const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2/").arg(m_tls ? "https" : "http").arg(port()));
}

QString StandinService::requestBase(const StandinRequest &request) const
{
    static const QRegularExpression loopback(
        QStringLiteral("^(127\\.0\\.0\\.1|localhost|\\[::1\\])(:\\d{1,5})?$"));
    const QString host = QString::fromLatin1(request.header("host")).trimmed();
    if (!loopback.match(host).hasMatch())
        return baseUrl().toString();
    return QStringLiteral("%1://%2/").arg(m_tls ? "https" : "http", host);
}

QJsonObject StandinService::servedProfile(const StandinAccount &account, const StandinRequest &request) const
{
    QJsonObject info = account.userInfo;
    const QString avatar = info.value("avatar").toString();
    if (avatar.startsWith(QLatin1String("img/")))
        info.insert("avatar", requestBase(request) + avatar);
    return info;
}

void StandinService::addRoutes(const QList<Route> &routes)
{
    for (const Route &route : routes)
        m_routes.insert(route.path, route);
}

void StandinService::registerHandler(const QString &path, Handler handler)
{
    const auto route = m_routes.find(path);
    if (route != m_routes.end())
        route->handler = std::move(handler);
    else
        m_routes.insert(path, Route{path, Route::Method::Any, std::move(handler)});
}

void StandinService::setFault(const QString &path, const StandinFault &fault)
{
    m_faults.insert(path, fault);
}

void StandinService::clearFault(const QString &path)
{
    m_faults.remove(path);
}

void StandinService::clearFaults()
{
    m_faults.clear();
}

StandinRequest StandinService::lastRequest(const QString &path) const
{
    for (auto it = m_requests.crbegin(); it != m_requests.crend(); ++it)
        if (it->path == path)
            return *it;
    return {};
}

int StandinService::requestCount(const QString &path) const
{
    int n = 0;
    for (const StandinRequest &r : m_requests)
        n += r.path == path ? 1 : 0;
    return n;
}

int StandinService::heldConnections() const
{
    int n = 0;
    for (const auto &conn : m_connections)
        n += (conn->done && conn->trickleLeft.isEmpty() && conn->socket &&
              conn->socket->state() == QAbstractSocket::ConnectedState)
                 ? 1
                 : 0;
    return n;
}

int StandinService::trickle(int bytes)
{
    int fed = 0;
    const QList<std::shared_ptr<Connection>> connections = m_connections;
    for (const auto &conn : connections) {
        if (conn->trickleLeft.isEmpty() || !conn->socket)
            continue;
        conn->socket->write(conn->trickleLeft.left(bytes));
        conn->trickleLeft.remove(0, qMin<qsizetype>(bytes, conn->trickleLeft.size()));
        if (conn->trickleLeft.isEmpty())
            conn->socket->disconnectFromHost();
        ++fed;
    }
    return fed;
}

int StandinService::tricklingConnections() const
{
    int n = 0;
    for (const auto &conn : m_connections)
        n += (!conn->trickleLeft.isEmpty() && conn->socket &&
              conn->socket->state() == QAbstractSocket::ConnectedState)
                 ? 1
                 : 0;
    return n;
}

QByteArray StandinService::envelope(const StandinReply &reply, const QString &keyText)
{
    QJsonObject obj{{"code", reply.code}, {"msg", reply.msg}};
    if (!reply.data.isUndefined()) {
        switch (reply.form) {
        case StandinReply::Form::Plain:
            obj.insert("data", reply.data);
            break;
        case StandinReply::Form::Encrypted:
        case StandinReply::Form::EncryptedText: {
            const QByteArray plain = reply.form == StandinReply::Form::EncryptedText
                                         ? reply.data.toString().toUtf8()
                                         : jsonText(reply.data);
            obj.insert("data",
                       QString::fromLatin1(StandinCrypto::encrypt(plain, keyText.toLatin1()).toBase64()));
            break;
        }
        }
    }
    return QJsonDocument(obj).toJson(QJsonDocument::Compact);
}

void StandinService::accept(QTcpSocket *socket)
{
    auto conn = std::make_shared<Connection>();
    conn->socket = socket;
    m_connections.append(conn);
    connect(socket, &QTcpSocket::readyRead, this, [this, conn] { onReadable(conn); });
    connect(socket, &QTcpSocket::disconnected, this, [this, conn] {
        m_connections.removeAll(conn);
        if (conn->socket)
            conn->socket->deleteLater();
    });
    if (socket->bytesAvailable() > 0)
        onReadable(conn);
}

void StandinService::onReadable(const std::shared_ptr<Connection> &conn)
{
    if (!conn->socket || conn->done)
        return;
    conn->buffer += conn->socket->readAll();
    const qsizetype headerEnd = conn->buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;

    StandinRequest req;
    const QList<QByteArray> lines = conn->buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    req.method = requestLine.value(0);
    const QByteArray target = requestLine.value(1);
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            req.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    const qsizetype length = req.headers.value("content-length").toLongLong();
    if (conn->buffer.size() < headerEnd + 4 + length)
        return;
    req.body = conn->buffer.mid(headerEnd + 4, length);
    conn->done = true;

    const qsizetype q = target.indexOf('?');
    req.path = QUrl::fromPercentEncoding(target.left(q < 0 ? target.size() : q)).mid(1);
    if (q >= 0)
        req.query.setQuery(QString::fromLatin1(target.mid(q + 1)));
    handle(conn, std::move(req));
}

void StandinService::respond(QTcpSocket *socket, int status, const QByteArray &body,
                             const QByteArray &contentType, const QByteArray &location)
{
    if (!socket)
        return;
    const QByteArray reason = status == 200   ? "OK"
                              : status == 302 ? "Found"
                              : status == 400 ? "Bad Request"
                              : status == 403 ? "Forbidden"
                              : status == 404 ? "Not Found"
                              : status == 405 ? "Method Not Allowed"
                                              : "Internal Server Error";
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    head += "Content-Type: " + contentType + "\r\n";
    if (!location.isEmpty())
        head += "Location: " + location + "\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head + body);
    socket->disconnectFromHost();
}

void StandinService::handle(const std::shared_ptr<Connection> &conn, StandinRequest req)
{
    QTcpSocket *socket = conn->socket;
    StandinAccount *user = m_state.accountByToken(QString::fromUtf8(req.header("accessToken")));
    const bool isPublic = StandinCrypto::isPublicPath(req.path);
    const QString key = StandinCrypto::keyText(isPublic ? QString::fromLatin1(StandinCrypto::PublicKeySource)
                                                        : (user ? user->userKey : QString()));
    const bool undecryptable = !readParams(req, key);
    m_requests.append(req);
    emit requestReceived(req.path);

    if (answerFault(*conn, req, key) || serveWeb(socket, req))
        return;
    dispatch(socket, req, user, key, undecryptable);
}

bool StandinService::answerFault(Connection &conn, const StandinRequest &req, const QString &key)
{
    QTcpSocket *socket = conn.socket;
    auto fault = m_faults.find(req.path);
    if (fault == m_faults.end() || fault->kind == StandinFault::Kind::None)
        return false;
    const StandinFault f = *fault;
    if (fault->times > 0 && --fault->times == 0)
        m_faults.erase(fault);
    switch (f.kind) {
    case StandinFault::Kind::ReplyCode:
        respond(socket, 200, envelope(StandinReply::error(f.code, f.msg), key));
        return true;
    case StandinFault::Kind::NotJson:
        respond(socket, 200, "<html><body>502 Bad Gateway</body></html>", "text/html");
        return true;
    case StandinFault::Kind::BadPayload:
        respond(socket, 200,
                QJsonDocument(QJsonObject{{"code", 200}, {"msg", "success"}, {"data", "bm90IGEgY2lwaGVy"}})
                    .toJson(QJsonDocument::Compact));
        return true;
    case StandinFault::Kind::Http500:
        respond(socket, 500, "Internal Server Error", "text/plain");
        return true;
    case StandinFault::Kind::Reset: {
        // Linger 0: the close sends a reset instead of an orderly end.
        struct linger lg
        {
            1, 0
        };
        ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
        socket->abort();
        return true;
    }
    case StandinFault::Kind::NoAnswer:
        return true; // held open until the client gives up
    case StandinFault::Kind::Trickle: {
        // A long body, so that a test feeding it byte by byte never ends it by accident.
        QByteArray body = envelope(
            StandinReply::error(f.code ? f.code : 503, f.msg.isEmpty() ? QStringLiteral("服务繁忙") : f.msg),
            key);
        body += QByteArray(qMax<qsizetype>(0, 4096 - body.size()), ' ');
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json;charset=UTF-8\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n");
        conn.trickleLeft = body;
        return true;
    }
    case StandinFault::Kind::None:
        break;
    }
    return false;
}

bool StandinService::serveWeb(QTcpSocket *socket, const StandinRequest &req)
{
    // A browser's request (no API headers) for one of the web pages.
    if (req.header("appId").isEmpty()) {
        if (const std::optional<StandinWebPages::Page> page = m_pages.answer(req, m_state)) {
            respond(socket, page->status, page->body, "text/html;charset=UTF-8", page->location);
            return true;
        }
    }
    if (req.method != "GET")
        return false;
    if (const std::optional<StandinWebPages::Page> page = AuthorisationPage::answer(req, m_state)) {
        respond(socket, page->status, page->body, "text/html;charset=utf-8");
        return true;
    }
    return serveImage(socket, req);
}

void StandinService::dispatch(QTcpSocket *socket, const StandinRequest &req, StandinAccount *user,
                              const QString &key, bool undecryptable)
{
    if (req.header("appId") != "plvmac" || req.header("signature") != "730518" ||
        req.header("timestamp").isEmpty()) {
        respond(socket, 200, envelope(StandinReply::error(403, QStringLiteral("非法请求")), key));
        return;
    }
    const auto route = m_routes.constFind(req.path);
    if (route == m_routes.constEnd()) {
        respond(socket, 404, "no such path", "text/plain");
        return;
    }
    if (!route->takes(req.method)) {
        respond(socket, 405, "method not allowed", "text/plain");
        return;
    }
    if (!StandinCrypto::isPublicPath(req.path) && !user) {
        respond(socket, 200,
                envelope(StandinReply::error(410, QStringLiteral("登录已失效，请重新登录")), key));
        return;
    }
    if (undecryptable) {
        respond(socket, 200, envelope(StandinReply::error(400, QStringLiteral("请求数据无法解密")), key));
        return;
    }
    Context ctx{req, m_state, user};
    const StandinReply reply = route->handler(ctx);
    respond(socket, 200, envelope(reply, key));
}

void StandinService::authorise(const QString &clientId, const QString &openId)
{
    m_state.authorise(clientId, openId);
}

bool StandinService::serveImage(QTcpSocket *socket, const StandinRequest &req)
{
    static const QRegularExpression path(QStringLiteral("^img/(\\d+)\\.png$"));
    const QRegularExpressionMatch m = path.match(req.path);
    if (!m.hasMatch())
        return false;
    const auto image = m_state.images.constFind(m.captured(1));
    if (image == m_state.images.constEnd())
        respond(socket, 404, "no such image", "text/plain");
    else
        respond(socket, 200, *image, image->startsWith("\xff\xd8\xff") ? "image/jpeg" : "image/png");
    return true;
}
