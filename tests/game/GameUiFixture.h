// A new game's world with the game's main window on the headless back end: the start-up's
// blocks and tables, the kit's world reset as for 最初から, the message store, the pictures and
// faces, the fonts and the window procedure, so that a script clicks, types and answers in the
// game's own lists, dialogs and dialogue window. The saves go to the test's own folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Application.h"
#include "engine/Fonts.h"
#include "engine/GlobalBlocks.h"
#include "engine/MainWindowHooks.h"
#include "engine/PictureCache.h"
#include "engine/ProcessStart.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/TextCanvas.h"
#include "game/NewGame.h"
#include "game/StartUp.h"
#include "honours/world/Chronicle.h"
#include "platform/Files.h"
#include "tests/support/HeadlessFixture.h"
#include "ui/InputWaits.h"
#include "ui/MessageWindow.h"
#include "ui/MessageWindowHooks.h"
#include "ui/Popup.h"
#include "ui/views/GameMessageReader.h"

namespace qvtest {

class GameUiFixture : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        savedProgram_ = plat::programFolder();
        plat::setProgramFolder(QV_PROGRAM_DIR);
        ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(QV_PROGRAM_DIR) / "MESSAGE.QVL"))
            << "the kit has not filled the program folder " << QV_PROGRAM_DIR;
    }

    void TearDown() override {
        qv::gameMessageWindow().closeMessageWindow();
        qv::setMessageWindowHooks({});
        qv::gameMessageReader.closeMessageFile();
        qv::releaseFaceCache();
        qv::releasePictureCache(qv::mainPictureCache);
        qv::deleteFonts();
        // The main canvas is left pointing at no surface: the one it drew on goes with the window.
        qv::MainCanvas.attachCanvas(0, nullptr);
        if (main_ != 0) qv::closeScreen(main_);
        main_ = 0;
        qv::freeAllMemoryBlocks();
        plat::setProgramFolder(savedProgram_);
        HeadlessFixture::TearDown();
    }

    // The back end with the script (frames written to outDir()), a fresh world and the window.
    void start(const std::string& script) {
        installHeadless(script, {}, true);
        qv::freeAllMemoryBlocks();
        const auto exit = runUntilExit([] {
            qv::allocateMemoryBlocks();
            qv::installTextColours();
            qv::loadStartupTables();
            qv::resetWorld();
        });
        ASSERT_FALSE(exit.has_value()) << "the start-up's tables did not load";
        qv::constructApplication();
        qv::installPrintWaits();
        qv::installMessageWindowHooks();
        qv::setChronicleMessageSource([](qv::MessageNumber message) { return qv::messageText(message); });
        plat::WindowSpec spec;
        spec.className = "Quorvel";
        spec.title = "Quorvel";
        spec.proc = qv::mainWindowProc;
        spec.hasMenu = true;
        main_ = plat::backend().createWindow(spec);
        ASSERT_EQ(qv::initApplication(main_, 800, 512, nullptr), 1);
        qv::MainCanvas.attachCanvas(main_, nullptr);
        qv::resetPopupSaveStack();
        qv::modalState = qv::ModalState{};
        qv::setRandomStir(0);
        ASSERT_EQ(qv::initPictureCache(qv::mainPictureCache, qv::GraphMem.data(), qv::GraphMem.size()), 1);
        qv::initFaceCache();
        qv::gameMessageReader.openMessageFile(0x8000);
        qv::createFonts();
    }

    // Runs f; false when the process ended inside it (the script ran out while it waited).
    template <class F>
    bool play(F f) {
        const auto exit = runUntilExit(f);
        if (exit.has_value()) {
            for (const std::string& line : log()) ADD_FAILURE() << line;
        }
        return !exit.has_value();
    }

    std::filesystem::path saveFolder() const { return std::filesystem::path(plat::userDataFolder()) / "SAVEDATA"; }

private:
    plat::WindowHandle main_ = 0;
    std::string savedProgram_;
};

}  // namespace qvtest
