// One running game per user. The holder keeps an flock on <runtime>/<name>.lock for its
// whole life and listens on <runtime>/<name>.sock; a second start finds the lock taken,
// connects to the socket (which asks the holder to come to the front) and gives up. The
// socket is looked at from the message pump, a few times a second, so no thread is needed;
// the kernel signals (SIGIO) each connection that comes, so that a look finds a flag set
// instead of asking the kernel: a failing accept at every look cost a headless game year
// thousands of system calls.
#include "platform/Instance.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat {
namespace {

struct InstanceState {
    int lockFd = -1;
    int listenFd = -1;
    std::string socketPath;
    int pendingRaises = 0;
    bool looked = false;          // whether pollRaiseRequest has looked at the socket yet
    std::uint32_t lookedAt = 0;   // and when, on the caller's clock
    // Whether the kernel signals connections to listenFd; without, every look accepts.
    bool signalled = false;
    struct sigaction previousAction {};  // of SIGIO, given back with the lock
};

// Set by the SIGIO handler when a connection may wait, cleared before the socket is drained.
// Lock-free, so a handler may store it.
std::atomic<bool> gConnectionCame{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void noteConnection(int) { gConnectionCame.store(true, std::memory_order_relaxed); }

// A plain global, made before main (no guard to test), as the pump looks at it for every
// message.
InstanceState gState;

InstanceState& state() { return gState; }

std::string defaultRuntimeFolder() {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/quorvel";
    return "/tmp/quorvel-" + std::to_string(::getuid());
}

std::string& runtimeFolderStorage() {
    static std::string folder = defaultRuntimeFolder();
    return folder;
}

// Makes the folder (and missing parents); the last one is private to the user. A folder
// that someone else owns is refused, so nobody can plant a socket or a lock for us.
bool makePrivateFolder(const std::string& path) {
    if (path.empty()) return false;
    for (std::size_t i = 1; i < path.size(); ++i) {
        if (path[i] == '/') {
            const std::string parent = path.substr(0, i);
            if (::mkdir(parent.c_str(), 0700) != 0 && errno != EEXIST) return false;
        }
    }
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
    return true;
}

bool fillAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

void askHolderToRaise(const std::string& socketPath) {
    sockaddr_un address{};
    if (!fillAddress(socketPath, address)) return;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        static const char kRequest[] = "raise\n";
        [[maybe_unused]] const ssize_t n = ::send(fd, kRequest, sizeof kRequest - 1, MSG_NOSIGNAL);
    }
    ::close(fd);
}

// Asks the kernel to signal this process when a connection comes to fd. False (and nothing
// changed) where it cannot: the looks then accept every time.
bool signalConnections(InstanceState& s, int fd) {
    struct sigaction action {};
    action.sa_handler = noteConnection;
    // Restarted: a request coming in the middle of the game's own reads and waits goes unseen
    // by them.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    if (::sigaction(SIGIO, &action, &s.previousAction) != 0) return false;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETOWN, ::getpid()) != 0 || ::fcntl(fd, F_SETFL, flags | O_ASYNC) != 0) {
        ::sigaction(SIGIO, &s.previousAction, nullptr);
        return false;
    }
    return true;
}

void listenForRaises(InstanceState& s, const std::string& socketPath) {
    sockaddr_un address{};
    if (!fillAddress(socketPath, address)) {
        std::fprintf(stderr, "quorvel: the runtime folder's path is too long for %s\n", socketPath.c_str());
        return;
    }
    // Holding the lock makes any socket file there a leftover of a run that died.
    ::unlink(socketPath.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    // Signalled before it listens, so that no connection comes unsignalled.
    gConnectionCame.store(false);
    const bool signalled = signalConnections(s, fd);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        if (signalled) ::sigaction(SIGIO, &s.previousAction, nullptr);
        return;
    }
    s.signalled = signalled;
    s.listenFd = fd;
    s.socketPath = socketPath;
}

}  // namespace

const std::string& runtimeFolder() { return runtimeFolderStorage(); }
void setRuntimeFolder(const std::string& folder) { runtimeFolderStorage() = folder; }

bool anotherInstanceRuns(const std::string& name) {
    const std::string folder = runtimeFolder();
    if (!makePrivateFolder(folder)) {
        // Without a lock the game still runs; only the second-start check is lost.
        std::fprintf(stderr, "quorvel: cannot use the runtime folder %s\n", folder.c_str());
        return false;
    }
    const std::string lockPath = folder + "/" + name + ".lock";
    const std::string socketPath = folder + "/" + name + ".sock";
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        std::fprintf(stderr, "quorvel: cannot open the lock %s\n", lockPath.c_str());
        return false;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        if (!held) return false;
        askHolderToRaise(socketPath);
        return true;
    }
    InstanceState& s = state();
    if (s.lockFd >= 0) {
        // A lock of another name was held before: this one replaces it.
        releaseInstanceLock();
    }
    s.lockFd = fd;
    listenForRaises(s, socketPath);
    return false;
}

namespace {

void acceptRaises(InstanceState& s) {
    if (s.listenFd < 0) return;
    // Cleared first: a connection coming while the socket is drained sets it again, and the
    // next look accepts once more rather than missing it.
    gConnectionCame.store(false);
    for (;;) {
        const int client = ::accept4(s.listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0) break;
        // Any connection is a request; what it says does not matter.
        char scratch[16];
        [[maybe_unused]] const ssize_t n = ::recv(client, scratch, sizeof scratch, MSG_DONTWAIT);
        ::close(client);
        ++s.pendingRaises;
    }
}

bool takePendingRaise(InstanceState& s) {
    if (s.pendingRaises == 0) return false;
    --s.pendingRaises;
    return true;
}

}  // namespace

bool takeRaiseRequest() {
    InstanceState& s = state();
    acceptRaises(s);
    return takePendingRaise(s);
}

bool pollRaiseRequest(std::uint32_t now) {
    InstanceState& s = state();
    // Unsigned difference: the clock may wrap.
    if (s.pendingRaises == 0 && (!s.looked || now - s.lookedAt >= kRaiseCheckInterval)) {
        s.looked = true;
        s.lookedAt = now;
        if (!s.signalled || gConnectionCame.load(std::memory_order_relaxed)) acceptRaises(s);
    }
    return takePendingRaise(s);
}

void releaseInstanceLock() {
    InstanceState& s = state();
    if (s.listenFd >= 0) {
        ::close(s.listenFd);
        ::unlink(s.socketPath.c_str());
        if (s.signalled) ::sigaction(SIGIO, &s.previousAction, nullptr);
        s.signalled = false;
        s.listenFd = -1;
        s.socketPath.clear();
    }
    if (s.lockFd >= 0) {
        ::close(s.lockFd);
        s.lockFd = -1;
    }
    s.pendingRaises = 0;
    s.looked = false;
}

}  // namespace plat
