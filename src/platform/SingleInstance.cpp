#include "platform/SingleInstance.h"

#include "platform/Directories.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {

constexpr int kConnectMs = 1000;
const QByteArray kRaise = QByteArrayLiteral("raise\n");
const QByteArray kOpenFile = QByteArrayLiteral("file ");
// The longest file name handed over, in bytes (far beyond any path the
// system opens; a bound so a request cannot make the instance allocate).
constexpr qsizetype kMaxName = 1 << 20;
// A connection gets this long to send its request (a start sends it at
// once and goes), and this many are served at once, so idle connections
// cannot hold the descriptors.
constexpr int kRequestMs = 3000;
constexpr int kMaxConnections = 16;
// How long a start waits for an instance that claimed the socket first to
// listen, and how often it asks.
constexpr int kClaimMs = 10000;
constexpr int kRetryMs = 20;

QString uidText()
{
    return QString::number(::getuid());
}

// A folder only this user can enter, for the socket when there is no runtime
// folder. A folder of that name owned by someone else is not used.
QString privateTempFolder()
{
    const QString path = QDir::tempPath() + QStringLiteral("/quillmark-") + uidText();
    QDir().mkpath(path);
    const QByteArray native = QFile::encodeName(path);
    struct stat info
    {
    };
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid())
        return QString();
    ::chmod(native.constData(), 0700);
    return path;
}

} // namespace

TSingleInstance::TSingleInstance() = default;
TSingleInstance::~TSingleInstance() = default; // closing the server removes the socket file

QString TSingleInstance::SocketPath()
{
    const QString home = qEnvironmentVariable("QUILLMARK_HOME");
    if (!home.isEmpty())
        return UserDirectory() + QStringLiteral("quillmark.instance"); // made for the user alone
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir::cleanPath(runtime) + QStringLiteral("/quillmark-") + uidText() +
               QStringLiteral(".instance");
    const QString folder = privateTempFolder();
    if (folder.isEmpty())
        return QString();
    return folder + QStringLiteral("/quillmark.instance");
}

namespace {

// Hands the request to a running instance; false when none answers at path.
bool HandOver(const QString& path, const QString& fileToOpen)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(kConnectMs))
        return false;
    // The name as the file system's bytes, after its length: a newline, any
    // length up to kMaxName and bytes that are not UTF-8 all pass. Without a
    // name (or with one no system could open) the window is only raised.
    const QByteArray name = QFile::encodeName(fileToOpen);
    if (name.isEmpty() || name.size() > kMaxName) {
        socket.write(kRaise);
    } else {
        QByteArray request = kOpenFile;
        const auto n = quint32(name.size());
        for (int shift = 0; shift < 32; shift += 8)
            request += char((n >> shift) & 0xFF);
        request += name;
        socket.write(request);
    }
    socket.waitForBytesWritten(kConnectMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kConnectMs);
    return true;
}

} // namespace

bool TSingleInstance::TryBecomePrimary(const QString& FileToOpen)
{
    if (m_server && m_server->isListening())
        return true;
    const QString path = SocketPath();
    if (path.isEmpty())
        return true; // no private place for the socket: run without the check

    // The claim is the lock file beside the socket, held for the instance's
    // life: of starts at the same moment exactly one takes it, and the
    // others hand their request over once its server listens. A lock left
    // by a process that died is taken over (QLockFile checks the process).
    auto lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    lock->setStaleLockTime(0);
    QDeadlineTimer deadline(kClaimMs);
    for (;;) {
        if (HandOver(path, FileToOpen))
            return false;
        if (lock->tryLock(0))
            break;
        if (lock->error() != QLockFile::LockFailedError) {
            qWarning("Quillmark: cannot claim %s", qPrintable(lock->fileName()));
            return true; // no claim can be made there: run without the check
        }
        if (deadline.hasExpired()) {
            // The holder never answered (hung at its start): this start runs
            // on its own rather than not at all.
            qWarning("Quillmark: the running instance does not answer at %s", qPrintable(path));
            return true;
        }
        QThread::msleep(kRetryMs);
    }

    // Nobody answers and the claim is ours: whatever is at the path was left
    // by an instance that ended without cleaning up.
    QLocalServer::removeServer(path);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        qWarning("Quillmark: cannot listen on %s: %s", qPrintable(path),
                 qPrintable(m_server->errorString()));
        m_server.reset();
        return true;
    }
    m_lock = std::move(lock);
    QLocalServer* server = m_server.get();
    QObject::connect(server, &QLocalServer::newConnection, server, [this, server] {
        while (QLocalSocket* client = server->nextPendingConnection()) {
            // At the bound the oldest connection makes room: a start that
            // comes now is served whatever waits idle.
            m_connections.erase(
                std::remove_if(m_connections.begin(), m_connections.end(),
                               [](const QPointer<QLocalSocket>& c) { return c.isNull(); }),
                m_connections.end());
            if (m_connections.size() >= std::size_t(kMaxConnections)) {
                QLocalSocket* oldest = m_connections.front();
                m_connections.erase(m_connections.begin());
                oldest->abort();
                oldest->deleteLater();
            }
            m_connections.emplace_back(client);
            QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            // Whatever has not come by then is not coming: the connection goes.
            QTimer::singleShot(kRequestMs, client, [client] {
                client->abort();
                client->deleteLater();
            });
            const auto readRequests = [this, client] {
                // A request is "raise\n", or "file " with a 4-byte length
                // (little-endian) and that many bytes of file name. Anything
                // else, or a name longer than kMaxName, ends the connection.
                for (;;) {
                    const QByteArray head = client->peek(kOpenFile.size() + 4);
                    if (head.startsWith(kRaise)) {
                        client->read(kRaise.size());
                        if (OnRaiseRequest)
                            OnRaiseRequest();
                        continue;
                    }
                    if (head.size() < kOpenFile.size() + 4) {
                        if (!kRaise.startsWith(head) &&
                            !kOpenFile.startsWith(head.left(kOpenFile.size())))
                            client->abort();
                        return;
                    }
                    if (!head.startsWith(kOpenFile)) {
                        client->abort();
                        return;
                    }
                    quint32 n = 0;
                    for (int i = 0; i < 4; ++i)
                        n |= quint32(quint8(head[kOpenFile.size() + i])) << (8 * i);
                    if (n == 0 || n > quint32(kMaxName)) {
                        client->abort();
                        return;
                    }
                    if (client->bytesAvailable() < head.size() + qint64(n))
                        return; // the rest is still coming
                    client->read(head.size());
                    const QByteArray name = client->read(n);
                    if (OnRaiseRequest)
                        OnRaiseRequest();
                    if (OnOpenRequest)
                        OnOpenRequest(QFile::decodeName(name));
                }
            };
            QObject::connect(client, &QLocalSocket::readyRead, client, readRequests);
            readRequests(); // what arrived before the connection was taken
        }
    });
    return true;
}

} // namespace qm
