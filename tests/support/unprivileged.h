#pragma once
// Tests of files a user may not read or write: CI runs as root, who may read
// and write everything, so such a test runs its checks in a child process
// that has become the unprivileged user "nobody".
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testenv {
// Makes this process an ordinary user: nothing to do unless it is root, who
// becomes nobody. False when that is refused.
inline bool BecomeUnprivileged()
{
    if (geteuid() != 0)
        return true;
    constexpr uid_t nobody = 65534;
    return setgroups(0, nullptr) == 0 && setresgid(nobody, nobody, nobody) == 0 &&
           setresuid(nobody, nobody, nobody) == 0;
}

// Whether a child process can become an ordinary user (tried in a child).
inline bool CanBecomeUnprivileged()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(BecomeUnprivileged() ? 0 : 1);
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
} // namespace testenv
