#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {

constexpr int kConnectMs = 1000;
const QByteArray kRaise = QByteArrayLiteral("raise\n");
const QByteArray kOpen = QByteArrayLiteral("open ");
// The longest request line: "open " and a path of up to 4096 bytes.
constexpr qint64 kMaxLine = 4096 + 6;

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
    if (!home.isEmpty()) {
        QDir().mkpath(home);
        return QDir::cleanPath(home) + QStringLiteral("/quillmark.instance");
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir::cleanPath(runtime) + QStringLiteral("/quillmark-") + uidText() +
               QStringLiteral(".instance");
    const QString folder = privateTempFolder();
    if (folder.isEmpty())
        return QString();
    return folder + QStringLiteral("/quillmark.instance");
}

bool TSingleInstance::TryBecomePrimary(const QString& FileToOpen)
{
    if (m_server && m_server->isListening())
        return true;
    const QString path = SocketPath();
    if (path.isEmpty())
        return true; // no private place for the socket: run without the check

    {
        QLocalSocket socket;
        socket.connectToServer(path);
        if (socket.waitForConnected(kConnectMs)) {
            const QByteArray path = QFile::encodeName(FileToOpen);
            if (!FileToOpen.isEmpty() && !path.contains('\n') && path.size() <= kMaxLine - 6)
                socket.write(kOpen + path + '\n');
            else
                socket.write(kRaise);
            socket.waitForBytesWritten(kConnectMs);
            socket.disconnectFromServer();
            if (socket.state() != QLocalSocket::UnconnectedState)
                socket.waitForDisconnected(kConnectMs);
            return false;
        }
    }

    // Nobody answers: whatever is at the path was left by an instance that
    // ended without cleaning up.
    QLocalServer::removeServer(path);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        qWarning("Quillmark: cannot listen on %s: %s", qPrintable(path),
                 qPrintable(m_server->errorString()));
        m_server.reset();
        return true;
    }
    QLocalServer* server = m_server.get();
    QObject::connect(server, &QLocalServer::newConnection, server, [this, server] {
        while (QLocalSocket* client = server->nextPendingConnection()) {
            QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            const auto readRequests = [this, client] {
                // A request is one line ("raise" or "open PATH"); anything
                // else is dropped, and an endless line ends the connection.
                while (client->canReadLine()) {
                    const QByteArray line = client->readLine(kMaxLine + 1);
                    if (line == kRaise) {
                        if (OnRaiseRequest)
                            OnRaiseRequest();
                    } else if (line.startsWith(kOpen) && line.endsWith('\n') && line.size() > kOpen.size() + 1) {
                        if (OnRaiseRequest)
                            OnRaiseRequest();
                        if (OnOpenRequest)
                            OnOpenRequest(QFile::decodeName(line.mid(kOpen.size(), line.size() - kOpen.size() - 1)));
                    }
                }
                if (client->bytesAvailable() > kMaxLine)
                    client->abort();
            };
            QObject::connect(client, &QLocalSocket::readyRead, client, readRequests);
            readRequests(); // what arrived before the connection was taken
        }
    });
    return true;
}

} // namespace qm
