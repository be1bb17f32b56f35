// A test fixture that runs code on the real headless back end: installHeadless() installs it
// with a script, TearDown takes it away. Each test has its own folder for the instance lock,
// the saves and (when asked) the frames and log.txt, so tests never meet each other or a
// running game. The process ends of the game (exitProcess) come back to the test as an exit
// code through runUntilExit instead of ending the test program.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/Files.h"
#include "platform/Headless.h"
#include "platform/Instance.h"
#include "platform/Platform.h"

namespace qvtest {

class HeadlessFixture : public testing::Test {
protected:
    void SetUp() override {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        // Short enough that the instance socket's path fits a socket address.
        folder_ = std::filesystem::temp_directory_path() /
                  ("qv-h" + std::to_string(::getpid()) + "-" +
                   std::to_string(std::hash<std::string>{}(name) % 1000000007u));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        savedRuntime_ = plat::runtimeFolder();
        savedUserData_ = plat::userDataFolder();
        plat::setRuntimeFolder((folder_ / "runtime").string());
        plat::setUserDataFolder((folder_ / "userdata").string());
    }

    void TearDown() override {
        // Every message the game asked for has a text of its own (the message reader logs one
        // that has none).
        if (headless_ != nullptr && plat::hasBackend() && &plat::backend() == headless_) {
            for (const std::string& line : headless_->logLines()) {
                if (line.starts_with("message ") && line.ends_with(" has no text")) ADD_FAILURE() << line;
            }
        }
        plat::setBackend(nullptr);
        plat::releaseInstanceLock();
        plat::setRuntimeFolder(savedRuntime_);
        plat::setUserDataFolder(savedUserData_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // Installs a headless back end with the script. With writeFiles the frames and log.txt
    // go to outDir(); otherwise the log is only kept in memory.
    plat::HeadlessBackend& installHeadless(std::string_view script = "", plat::HeadlessOptions options = {},
                                           bool writeFiles = false) {
        options.script = std::string(script);
        options.throwOnExit = true;
        if (writeFiles) options.outDir = outDir();
        std::string error;
        std::unique_ptr<plat::HeadlessBackend> made = plat::makeHeadlessBackend(options, error);
        if (!made) {
            ADD_FAILURE() << "headless back end not made: " << error;
            options.script.clear();
            made = plat::makeHeadlessBackend(options, error);
        }
        headless_ = made.get();
        plat::setBackend(std::move(made));
        return *headless_;
    }

    plat::HeadlessBackend& headless() { return *headless_; }
    const std::vector<std::string>& log() const { return headless_->logLines(); }
    // Whether a log line contains text.
    bool logHas(std::string_view text) const {
        const auto& lines = headless_->logLines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    std::string outDir() const { return (folder_ / "out").string(); }
    const std::filesystem::path& folder() const { return folder_; }

    // Runs f; the exit code when the game ended the process inside it, nothing when f returned.
    template <class F>
    std::optional<int> runUntilExit(F&& f) {
        try {
            std::forward<F>(f)();
        } catch (const plat::HeadlessExit& exit) {
            return exit.code;
        }
        return std::nullopt;
    }

    // Pumps messages (dispatching them) until the virtual clock reaches time. lookAtPointer asks
    // for the pointer after each message, as the game's queries of its buttons do (a press is
    // held for the game until it has looked).
    void pumpUntil(std::uint64_t time, bool lookAtPointer = false) {
        plat::Message message;
        while (headless_->now() < time) {
            if (headless_->peekMessage(message)) plat::dispatchMessage(message);
            int x = 0, y = 0;
            if (lookAtPointer) headless_->cursorClientPosition(message.window, x, y);
        }
    }

private:
    std::filesystem::path folder_;
    std::string savedRuntime_;
    std::string savedUserData_;
    plat::HeadlessBackend* headless_ = nullptr;
};

}  // namespace qvtest
