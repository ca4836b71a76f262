#if !defined(_WIN32)
// The child's side of keeping it within bounds: its memory limit, and the
// guard that ends its process group.

#include "host/platform/ChildProcess.h"
#include "host/platform/Sanitizers.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <csignal>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/syscall.h>
#endif

bool LimitOwnMemory(std::uint64_t bytes) {
#if FLIPFIELD_SANITIZED
    (void)bytes;
    return false;
#else
    // RLIMIT_DATA, not RLIMIT_AS: since Linux 4.7 it counts every private
    // writable mapping (the heap, mmap'd blocks, thread stacks) but not the
    // address space that allocators and threads only reserve.
    const rlimit limit{rlim_t(bytes), rlim_t(bytes)};
    return setrlimit(RLIMIT_DATA, &limit) == 0;
#endif
}

int GuardProcessGroup(const std::string& child, const std::string& parent) {
#if defined(__linux__)
    const pid_t group = pid_t(std::atol(child.c_str()));
    // Only ever the group it was put in: the child's.
    if (group <= 0 || getpgrp() != group)
        return 3;
    // The parent's death arrives as SIGTERM, read from a signalfd, so that
    // nothing runs in a handler and nothing is lost before the poll.
    sigset_t terms;
    sigemptyset(&terms);
    sigaddset(&terms, SIGTERM);
    sigprocmask(SIG_BLOCK, &terms, nullptr);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (std::to_string(getppid()) == parent) {
        const int signals = signalfd(-1, &terms, SFD_CLOEXEC);
        int childEnd = -1;
#if defined(SYS_pidfd_open)
        childEnd = int(syscall(SYS_pidfd_open, group, 0));
#endif
        pollfd watched[2] = {{signals, POLLIN, 0}, {childEnd, POLLIN, 0}};
        // Without a pidfd only the parent's death is seen here; the parent
        // ends the group when it sees the child's.
        while (poll(watched, childEnd >= 0 ? 2 : 1, -1) < 0 && errno == EINTR) {
        }
    }
    kill(0, SIGKILL);
    return 0;
#else
    (void)child;
    (void)parent;
    return 2;
#endif
}

#endif
