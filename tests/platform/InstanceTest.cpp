/*
 * Checks that only one instance holds the lock of a name and that later starts reach it. The call
 * anotherInstanceRuns both asks and takes: when it answers false in the test process, that process
 * normally becomes the holder. Forked children then play the later starts, and the requests they
 * leave are read back with takeRaiseRequest, or with pollRaiseRequest where the timing matters.
 * The fixture gives each test a runtime folder of its own and puts the former one back afterwards.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "platform/Instance.h"

namespace {

namespace fs = std::filesystem;

class InstanceTest : public testing::Test {
protected:
    // The process id and the test's name keep runs side by side out of each other's folders, and
    // the removal clears what an earlier process with the same id may have left. The runtime
    // folder itself is not created here, so taking the lock has to make both of its levels.
    void SetUp() override {
        saved_ = plat::runtimeFolder();
        base_ = fs::temp_directory_path() / ("qv-instance-" + std::to_string(::getpid()) + "-" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base_);
        plat::setRuntimeFolder((base_ / "run" / "quorvel").string());
    }
    // The lock is released first, while the runtime folder is still the one it was taken in. Some
    // tests have already released it, or never got it, so the release must bear being called
    // without a lock.
    void TearDown() override {
        plat::releaseInstanceLock();
        plat::setRuntimeFolder(saved_);
        fs::remove_all(base_);
    }

    // Runs anotherInstanceRuns in a child process, as a second start of the game would;
    // the child's exit code is 1 when it found another instance.
    static int secondStartInChild(const char* name) {
        const pid_t pid = ::fork();
        // Leaves with _exit so that the child runs no exit handlers and does not write out the
        // parent's buffered output a second time. It also never reaches TearDown, which would
        // delete the folder under the parent.
        if (pid == 0) _exit(plat::anotherInstanceRuns(name) ? 1 : 0);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child ended by a signal gives -1, which matches neither answer.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string saved_;
    fs::path base_;
};

TEST_F(InstanceTest, ASecondStartFindsTheFirstAndAsksItToRaise) {
    ASSERT_FALSE(plat::anotherInstanceRuns("Quorvel"));
    struct stat st{};
    ASSERT_EQ(::stat(plat::runtimeFolder().c_str(), &st), 0);
    // The mask drops the file type bits of st_mode and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "the lock's folder is the user's alone";
    EXPECT_TRUE(fs::exists(plat::runtimeFolder() + "/Quorvel.lock"));
    EXPECT_FALSE(plat::takeRaiseRequest());

    // Returns only once the child has ended, so its request is already there to be taken.
    EXPECT_EQ(secondStartInChild("Quorvel"), 1);
    EXPECT_TRUE(plat::takeRaiseRequest());
    EXPECT_FALSE(plat::takeRaiseRequest()) << "one request, one raise";

    // Requests are counted, not merged: two starts give two raises and the third look finds none.
    EXPECT_EQ(secondStartInChild("Quorvel"), 1);
    EXPECT_EQ(secondStartInChild("Quorvel"), 1);
    EXPECT_TRUE(plat::takeRaiseRequest());
    EXPECT_TRUE(plat::takeRaiseRequest());
    EXPECT_FALSE(plat::takeRaiseRequest());

    EXPECT_EQ(secondStartInChild("Other"), 0) << "another name is another lock";
}

TEST_F(InstanceTest, PumpingLooksAtTheSocketOncePerIntervalOfItsClock) {
    constexpr std::uint32_t kEvery = plat::kRaiseCheckInterval;
    struct Case {
        const char* what;
        std::uint32_t start;
    };
    // In the second case the times below pass zero once 51 or more is added to the start. Elapsed
    // time then has to be an unsigned difference, as comparing the times themselves would go
    // wrong.
    const Case cases[] = {{"a clock in the middle of its range", 5000}, {"a clock about to wrap", 0xFFFFFFFFu - 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(plat::anotherInstanceRuns("Quorvel"));
        EXPECT_FALSE(plat::pollRaiseRequest(c.start)) << "the first poll looks at once";
        EXPECT_EQ(secondStartInChild("Quorvel"), 1);
        // The request is already waiting, but the first poll has begun an interval, so it is seen
        // at kEvery and not at kEvery - 1.
        EXPECT_FALSE(plat::pollRaiseRequest(c.start + 1));
        EXPECT_FALSE(plat::pollRaiseRequest(c.start + kEvery - 1)) << "not looked at again so soon";
        EXPECT_TRUE(plat::pollRaiseRequest(c.start + kEvery));
        EXPECT_EQ(secondStartInChild("Quorvel"), 1);
        EXPECT_EQ(secondStartInChild("Quorvel"), 1);
        EXPECT_FALSE(plat::pollRaiseRequest(c.start + kEvery + 1));
        // The look at kEvery began the next interval, which is over at 2 * kEvery; a poll that
        // comes 3 later finds both requests. It hands out one, and the poll right after it hands
        // out the other.
        EXPECT_TRUE(plat::pollRaiseRequest(c.start + 2 * kEvery + 3));
        EXPECT_TRUE(plat::pollRaiseRequest(c.start + 2 * kEvery + 4)) << "requests found together wait no longer";
        EXPECT_FALSE(plat::pollRaiseRequest(c.start + 2 * kEvery + 5));
        // Asks without regard to the interval, which shows that nothing is left rather than merely
        // not looked at yet.
        EXPECT_FALSE(plat::takeRaiseRequest());
        plat::releaseInstanceLock();
    }
}

TEST_F(InstanceTest, TheLockGoesWithItsHolder) {
    ASSERT_FALSE(plat::anotherInstanceRuns("Quorvel"));
    plat::releaseInstanceLock();
    EXPECT_FALSE(fs::exists(plat::runtimeFolder() + "/Quorvel.sock"));
    // The answer 0 means that the child took the lock itself, and it then ended without releasing
    // it.
    EXPECT_EQ(secondStartInChild("Quorvel"), 0);
    // A holder that died (the child above) leaves its socket file behind; the next start
    // takes the lock over and listens again.
    EXPECT_TRUE(fs::exists(plat::runtimeFolder() + "/Quorvel.sock"));
    ASSERT_FALSE(plat::anotherInstanceRuns("Quorvel"));
    EXPECT_EQ(secondStartInChild("Quorvel"), 1);
    EXPECT_TRUE(plat::takeRaiseRequest());
}

// The holder hears of connections through SIGIO while it listens; the process's own way with
// that signal is given back with the lock.
TEST_F(InstanceTest, TheProcessHandlingOfTheSignalComesBackWithTheLock) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction before {};
    // Keeps the handling found at the start, so that it can be put back at the end of the test.
    ASSERT_EQ(::sigaction(SIGIO, &ignore, &before), 0);
    ASSERT_FALSE(plat::anotherInstanceRuns("Quorvel"));
    EXPECT_FALSE(plat::pollRaiseRequest(0));
    EXPECT_EQ(secondStartInChild("Quorvel"), 1);
    EXPECT_TRUE(plat::pollRaiseRequest(plat::kRaiseCheckInterval)) << "a request while the signal was ignored";
    plat::releaseInstanceLock();
    struct sigaction after {};
    // One call does two things: it restores the handling from before the test and reads out what
    // the release had left in place.
    ASSERT_EQ(::sigaction(SIGIO, &before, &after), 0);
    EXPECT_EQ(after.sa_handler, SIG_IGN);
}

TEST_F(InstanceTest, AStaleSocketFileIsReplaced) {
    fs::create_directories(plat::runtimeFolder());
    // Owner-only access, the same 0700 that the lock gives a folder it makes itself.
    fs::permissions(plat::runtimeFolder(), fs::perms::owner_all);
    // A socket bound and abandoned, as a crashed run leaves it.
    const std::string path = plat::runtimeFolder() + "/Quorvel.sock";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts out zeroed and the last byte is never written, so the path stays
    // terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    // Binding creates the file, and closing the descriptor does not remove it. What stays is a
    // path with nobody listening, on which a new bind would fail unless the file is removed first.
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_FALSE(plat::anotherInstanceRuns("Quorvel"));
    EXPECT_EQ(secondStartInChild("Quorvel"), 1);
    EXPECT_TRUE(plat::takeRaiseRequest());
}

TEST_F(InstanceTest, AFolderThatCannotBeMadeLetsTheGameRun) {
    // Only the base folder is made, so that "run" can be a plain file and the runtime folder below
    // it cannot be created.
    fs::create_directories(base_);
    std::FILE* blocker = std::fopen((base_ / "run").c_str(), "w");  // a file where a folder should be
    ASSERT_NE(blocker, nullptr);
    std::fclose(blocker);
    // False here means only that no other instance was found; the game starts, but no request can
    // reach it.
    EXPECT_FALSE(plat::anotherInstanceRuns("Quorvel"));
    EXPECT_FALSE(plat::takeRaiseRequest());
}

}  // namespace
