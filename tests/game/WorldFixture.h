// A running game's world without a window: the headless back end, the kit's program folder,
// every memory block allocated as the start-up does and the start-up tables read, and the
// saves in the test's own user data folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/GlobalBlocks.h"
#include "game/NewGame.h"
#include "game/StartUp.h"
#include "platform/Files.h"
#include "tests/support/HeadlessFixture.h"
#include "ui/views/GameMessageReader.h"

namespace qvtest {

class WorldFixture : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        savedProgram_ = plat::programFolder();
        plat::setProgramFolder(QV_PROGRAM_DIR);
        ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(QV_PROGRAM_DIR) / "HORSE.QVL"))
            << "the kit has not filled the program folder " << QV_PROGRAM_DIR;
        installHeadless();
        const auto exit = runUntilExit([] {
            qv::allocateMemoryBlocks();
            qv::loadStartupTables();
        });
        ASSERT_FALSE(exit.has_value()) << "the start-up's tables did not load";
    }

    void TearDown() override {
        qv::freeAllMemoryBlocks();
        plat::setProgramFolder(savedProgram_);
        HeadlessFixture::TearDown();
    }

    // The saves' folder of this test.
    std::filesystem::path saveFolder() const { return std::filesystem::path(plat::userDataFolder()) / "SAVEDATA"; }

    static std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        if (!in) return {};
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(in.tellg()));
        in.seekg(0);
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<std::size_t>(in.gcount()));
        return bytes;
    }
    static void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static std::vector<std::uint8_t> blockBytes(const qv::MemoryBlock& block) {
        return std::vector<std::uint8_t>(block.data(), block.data() + block.size());
    }

private:
    std::string savedProgram_;
};

// The world of a new game with the message file open, for tests of the texts the game formats.
class WorldWithMessagesFixture : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        qv::resetWorld();
        ASSERT_EQ(qv::gameMessageReader.openMessageFile(qv::kMessageBlockSize), 1);
    }
    void TearDown() override {
        qv::gameMessageReader.closeMessageFile();
        WorldFixture::TearDown();
    }
};

}  // namespace qvtest
