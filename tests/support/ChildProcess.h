#pragma once
// Runs a piece of a test in a child process, for what would end or block the test process itself: a signal
// death, a hang on a file, a resource limit. A watchdog ends a child that blocks for good, which then counts
// as killed by SIGALRM.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

struct ChildEnd {
    bool exited = false; // ended by _exit (not by a signal)
    int code = -1;       // its exit status when it exited
    int signal = 0;      // the signal that ended it otherwise
    bool Succeeded() const { return exited && code == 0; }
};

// `body` returns true for success (exit status 0). `fileSizeLimit` sets RLIMIT_FSIZE in the child.
inline ChildEnd RunInChild(const std::function<bool()>& body, rlim_t fileSizeLimit = RLIM_INFINITY) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(20);
        if (fileSizeLimit != RLIM_INFINITY) {
            rlimit limit{fileSizeLimit, fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        const bool ok = body();
        std::fflush(nullptr);
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ChildEnd end;
    end.exited = WIFEXITED(status);
    end.code = end.exited ? WEXITSTATUS(status) : -1;
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return end;
}
