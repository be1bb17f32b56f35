// A folder made read-only while the guard lives, for a test run as root too: the process's
// thread gives up its power to write where the modes forbid it, and takes it back with the
// folder's modes when the guard goes.
#pragma once

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <utility>

namespace qvtest {

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
        namespace fs = std::filesystem;
        fs::permissions(folder_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        if (::syscall(SYS_capget, &header, held_) != 0) return;
        __user_cap_data_struct lowered[2] = {held_[0], held_[1]};
        lowered[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        lowered_ = ::syscall(SYS_capset, &header, lowered) == 0;
    }
    ~ReadOnlyFolder() {
        if (lowered_) {
            __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
            ::syscall(SYS_capset, &header, held_);
        }
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // Whether a file can no longer be made in the folder (a test that needs it skips otherwise).
    bool holds() const {
        const std::filesystem::path probe = folder_ / "probe";
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) return true;
        ::close(fd);
        std::filesystem::remove(probe);
        return false;
    }

private:
    std::filesystem::path folder_;
    __user_cap_data_struct held_[2] = {};
    bool lowered_ = false;
};

}  // namespace qvtest
