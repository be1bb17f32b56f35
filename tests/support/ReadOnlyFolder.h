// A folder made read-only, or unreadable, while the guard lives, for a test run as root too: the
// process's thread gives up its power to pass over the modes, and takes it back with the
// folder's modes when the guard goes.
#pragma once

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <utility>

namespace qvtest {

// The thread's powers to write, read and search where the modes forbid it, given up while the
// guard lives.
class ModesEnforced {
public:
    ModesEnforced() {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        if (::syscall(SYS_capget, &header, held_) != 0) return;
        __user_cap_data_struct lowered[2] = {held_[0], held_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        lowered_ = ::syscall(SYS_capset, &header, lowered) == 0;
    }
    ~ModesEnforced() {
        if (!lowered_) return;
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        ::syscall(SYS_capset, &header, held_);
    }
    ModesEnforced(const ModesEnforced&) = delete;
    ModesEnforced& operator=(const ModesEnforced&) = delete;

private:
    __user_cap_data_struct held_[2] = {};
    bool lowered_ = false;
};

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
        namespace fs = std::filesystem;
        fs::permissions(folder_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    // The owner gives the folder its modes back with or without the powers.
    ~ReadOnlyFolder() {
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
    ModesEnforced enforced_;
};

// The folder with the given modes (no right to read it: 000, or only to write and search it:
// 333) while the guard lives; then its former modes.
class FolderWithModes {
public:
    FolderWithModes(std::filesystem::path folder, std::filesystem::perms modes)
        : folder_(std::move(folder)), former_(std::filesystem::status(folder_).permissions()) {
        std::filesystem::permissions(folder_, modes);
    }
    ~FolderWithModes() { std::filesystem::permissions(folder_, former_); }
    FolderWithModes(const FolderWithModes&) = delete;
    FolderWithModes& operator=(const FolderWithModes&) = delete;

    // Whether the folder's names can no longer be listed (a test that needs it skips otherwise).
    bool holds() const {
        const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return true;
        ::close(fd);
        return false;
    }

private:
    std::filesystem::path folder_;
    std::filesystem::perms former_;
    ModesEnforced enforced_;
};

}  // namespace qvtest
