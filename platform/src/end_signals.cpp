// SIGINT and SIGTERM as a request to close the window. The handler only records the signal
// and wakes a pipe; the event pump turns it into a close, and a watcher thread takes down a
// message box that would otherwise keep the game from reaching the pump.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "core.h"

namespace platform_detail {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM};

std::atomic<int> gCaught{0};
static_assert(std::atomic<int>::is_always_lock_free, "read and written by the handler");
std::atomic<bool> gOn{false};
int gWake[2] = {-1, -1};  // the handler writes a byte to [1]
struct sigaction gPrevious[2];

void OnEndSignal(int sig) {
    const int savedErrno = errno;
    int none = 0;
    if (!gCaught.compare_exchange_strong(none, sig)) {
        // Asked again while the first is on its way: the signal's own way out, at once.
        struct sigaction plain {};
        plain.sa_handler = SIG_DFL;
        sigaction(sig, &plain, nullptr);
        raise(sig);
    }
    const char byte = 1;
    if (gWake[1] >= 0) {
        const ssize_t ignored = write(gWake[1], &byte, 1);
        (void)ignored;
    }
    errno = savedErrno;
}

// A process forked to show a message box ends on these signals as any other would.
void PlainSignalsInChild() {
    if (!gOn.load()) return;
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    for (int sig : kSignals) sigaction(sig, &plain, nullptr);
}

// Sends SIGTERM to every child process of this one.
void EndChildren() {
    DIR* proc = opendir("/proc");
    if (!proc) return;
    const pid_t self = getpid();
    while (dirent* entry = readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end) continue;
        char path[64], stat[512];
        std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
        const int fd = open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        const ssize_t n = read(fd, stat, sizeof stat - 1);
        close(fd);
        if (n <= 0) continue;
        stat[n] = '\0';
        // "pid (name) state ppid ...": the name may hold anything, so read after its last ')'.
        char* nameEnd = nullptr;
        for (char* p = stat; *p; ++p)
            if (*p == ')') nameEnd = p;
        char state = 0;
        long ppid = 0;
        if (nameEnd && std::sscanf(nameEnd + 1, " %c %ld", &state, &ppid) == 2 && ppid == self)
            kill(static_cast<pid_t>(pid), SIGTERM);
    }
    closedir(proc);
}

}  // namespace

int EndSignalCaught() { return gCaught.load(); }

bool ShowUntilEndSignal(const std::function<void()>& show) {
    if (!gOn.load()) {
        show();
        return true;
    }
    if (gCaught.load()) return false;
    int stop[2];
    if (pipe2(stop, O_CLOEXEC) != 0) {
        show();
        return true;
    }
    std::thread watcher([stopRead = stop[0]] {
        bool signalled = false;
        for (;;) {
            pollfd fds[2] = {{stopRead, POLLIN, 0}, {gWake[0], POLLIN, 0}};
            // Once signalled, the children are ended again and again until the box is down:
            // the signal may have come just before the box's process was started.
            const int n = poll(fds, signalled ? 1 : 2, signalled ? 20 : -1);
            if (n > 0 && fds[0].revents) return;
            if (gCaught.load()) signalled = true;
            if (signalled) EndChildren();
        }
    });
    show();
    const char byte = 1;
    const ssize_t ignored = write(stop[1], &byte, 1);
    (void)ignored;
    watcher.join();
    close(stop[0]);
    close(stop[1]);
    return true;
}

}  // namespace platform_detail

using namespace platform_detail;

void PlatformEndOnSignals(bool on) {
    if (on == gOn.load()) return;
    if (on) {
        static const bool atfork = pthread_atfork(nullptr, nullptr, &PlainSignalsInChild) == 0;
        (void)atfork;
        if (pipe2(gWake, O_CLOEXEC | O_NONBLOCK) != 0) gWake[0] = gWake[1] = -1;
        gCaught = 0;
        gOn = true;
        struct sigaction action {};
        action.sa_handler = &OnEndSignal;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &action, &gPrevious[i]);
        return;
    }
    for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &gPrevious[i], nullptr);
    gOn = false;
    gCaught = 0;
    for (int& fd : gWake) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
}
