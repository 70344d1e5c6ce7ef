/*
 * Forks a child that gives up root if it has it, runs the body there and maps the exit code: 0
 * passed, 77 skipped, others failed.
 */
#include "support/unprivileged.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace testsupport {

ChildResult RunUnprivileged(const std::function<bool()>& body) {
    uid_t uid = geteuid();
    gid_t gid = getegid();
    if (uid == 0) {
        const passwd* pw = getpwnam("nobody");
        if (!pw) return ChildResult::Skipped;
        uid = pw->pw_uid;
        gid = pw->pw_gid;
    }
    // Otherwise output still buffered would be copied into the child and written twice.
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) return ChildResult::Skipped;
    if (pid == 0) {
        if (geteuid() == 0) {
            // Groups go first: after setuid the process may no longer change them.
            if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) _exit(77);
        }
        bool ok = false;
        try { ok = body(); } catch (...) { ok = false; }
        std::fflush(nullptr);
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status)) return ChildResult::Failed;
    if (WEXITSTATUS(status) == 77) return ChildResult::Skipped;
    return WEXITSTATUS(status) == 0 ? ChildResult::Passed : ChildResult::Failed;
}

}  // namespace testsupport
