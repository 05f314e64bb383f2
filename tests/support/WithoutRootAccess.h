// Takes away, for one scope of this thread, root's way past file permissions, so that a
// test of a folder or file the game may not write also runs as root (as CI does). Root's
// file accesses then count as those of "nobody" (the file-system user id, which only this
// thread's permission checks read); for another user nothing changes. Work that another
// thread does (a journal's writer) is not covered.
#pragma once

#include <sys/fsuid.h>
#include <unistd.h>

class WithoutRootAccess {
public:
    WithoutRootAccess() {
        if (geteuid() == 0) previous_ = setfsuid(kNobody);
    }
    ~WithoutRootAccess() {
        if (previous_ >= 0) setfsuid(static_cast<uid_t>(previous_));
    }
    WithoutRootAccess(const WithoutRootAccess&) = delete;
    WithoutRootAccess& operator=(const WithoutRootAccess&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    int previous_ = -1;
};
