#pragma once
// TSingleInstance: the program runs once per user. The first instance claims
// a lock file beside a local socket in a private folder and then listens on
// the socket; a later start connects to it, asks it to raise its window
// ("raise\n") or to open a file ("file ", a 4-byte little-endian length and
// the name's bytes, so any name passes) and ends. Starts at the same moment
// agree through the lock: one becomes the instance, the others wait for it
// to listen. A socket file or lock left behind by an instance that died is
// taken over. The instance serves a few connections at once (a new one
// closes the oldest) and closes each after a few seconds, so connections
// that send nothing cannot pile up.

#include <functional>
#include <memory>
#include <QLocalSocket>
#include <QPointer>
#include <QString>
#include <vector>

class QLocalServer;
class QLockFile;

namespace qm {

class TSingleInstance
{
public:
    TSingleInstance();
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;

    // True: this is the only instance and now listens for later starts.
    // False: another instance is running and was told to raise its window
    // and, when FileToOpen (an absolute path) is given, to open that file.
    bool TryBecomePrimary(const QString& FileToOpen = QString());

    // Runs in the primary instance when a later start asks for its window.
    std::function<void()> OnRaiseRequest;
    // Runs in the primary instance when a later start hands it a file.
    std::function<void(const QString& FileName)> OnOpenRequest;

    // The socket's full path: "<QUILLMARK_HOME>/quillmark.instance", else
    // "$XDG_RUNTIME_DIR/quillmark-<uid>.instance", else a folder of the
    // user's own (mode 0700) in the temporary folder.
    static QString SocketPath();

private:
    std::vector<QPointer<QLocalSocket>> m_connections; // being served, oldest first
    std::unique_ptr<QLockFile> m_lock;      // held while the server listens
    std::unique_ptr<QLocalServer> m_server; // goes first, then the lock
};

} // namespace qm
