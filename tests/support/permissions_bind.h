// SPDX-License-Identifier: GPL-3.0-or-later
// Root reads and writes any file whatever its permissions say, so a test of
// an unreadable or read-only settings file would check nothing there, and CI
// runs as root. While a PermissionsBind lives, the calling thread works
// without the capabilities that override file permissions: root then meets
// the permissions of the files it made as their owner, like any user.
// Capabilities belong to a thread, and the settings are read and written on
// the thread that runs the test. access(), which asks with the real user id,
// would give root its permitted capabilities back; the NO_SETUID_FIXUP
// security bit keeps them dropped there too.
#pragma once

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/securebits.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace quorvane::testing {

class PermissionsBind {
public:
    PermissionsBind() {
        if (::syscall(SYS_capget, &header_, saved_) != 0) {
            failure_ = std::string("capget: ") + std::strerror(errno);
            return;
        }
        savedBits_ = ::prctl(PR_GET_SECUREBITS);
        if (::getuid() == 0 && (savedBits_ & SECBIT_NO_SETUID_FIXUP) == 0) {
            if (savedBits_ < 0 || ::prctl(PR_SET_SECUREBITS, savedBits_ | SECBIT_NO_SETUID_FIXUP) != 0) {
                failure_ = std::string("PR_SET_SECUREBITS: ") + std::strerror(errno);
                return;
            }
            bitsSet_ = true;
        }
        __user_cap_data_struct dropped[2] = {saved_[0], saved_[1]};
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
            dropped[CAP_TO_INDEX(capability)].effective &= ~CAP_TO_MASK(capability);
        }
        if (::syscall(SYS_capset, &header_, dropped) != 0) {
            failure_ = std::string("capset: ") + std::strerror(errno);
            restore();
            return;
        }
        dropped_ = true;
        failure_ = probe();
    }

    ~PermissionsBind() { restore(); }

    PermissionsBind(const PermissionsBind&) = delete;
    PermissionsBind& operator=(const PermissionsBind&) = delete;

    // Empty when a read-only file of this thread's own refuses to be written;
    // else why permissions do not bind here, for the test to fail with.
    const std::string& failure() const { return failure_; }

private:
    // Capabilities first: changing the security bits takes CAP_SETPCAP.
    void restore() {
        if (dropped_) ::syscall(SYS_capset, &header_, saved_);
        if (bitsSet_) ::prctl(PR_SET_SECUREBITS, savedBits_);
        dropped_ = bitsSet_ = false;
    }

    static std::string probe() {
        std::string path = "/tmp/quorvane-permissions-probe-XXXXXX";
        const int made = ::mkstemp(path.data());
        if (made < 0) return std::string("mkstemp: ") + std::strerror(errno);
        ::fchmod(made, 0400);
        ::close(made);
        const int written = ::open(path.c_str(), O_WRONLY);
        const bool allowed = ::access(path.c_str(), W_OK) == 0;
        ::unlink(path.c_str());
        if (written >= 0) ::close(written);
        if (written < 0 && !allowed) return {};
        return "a read-only file can still be written (open " + std::string(written >= 0 ? "yes" : "no") + ", access " +
               (allowed ? "yes" : "no") + "), as uid " + std::to_string(::geteuid());
    }

    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    int savedBits_ = 0;
    bool bitsSet_ = false;
    bool dropped_ = false;
    std::string failure_;
};

}  // namespace quorvane::testing
