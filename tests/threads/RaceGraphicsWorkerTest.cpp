// The race's pictures loaded by the real worker thread, as in the game's window: the main thread
// pumps, paints and looks at the archive entries it keeps meanwhile, and the worker only reads
// RACEGRP.QVL into the scene's blocks. Every tree runs it; build-tsan runs it under
// ThreadSanitizer, which reports whatever the two threads touch without an order between them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/GlobalBlocks.h"
#include "engine/PackFile.h"
#include "game/GameMain.h"
#include "platform/ExitCodes.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "race/RaceGraphics.h"
#include "race/RaceGraphicsThread.h"
#include "race/rules/CourseLayout.h"
#include "race/rules/ScrollLayer.h"
#include "tests/support/BlocksAsFound.h"
#include "tests/support/RaceIds.h"
#include "tests/support/ThreadCheckingBackend.h"

namespace {
namespace QV_UNITY_ID {

using qvtest::ThreadCheckingBackend;

// The entries of RACEGRP.QVL the main thread keeps and looks at while the worker loads.
constexpr int kMainThreadEntries[] = {qv::race_pictures::kMarkerIcons, qv::race_pictures::kPanelEntry};
// The title card and the background under it, which the main thread reveals meanwhile: the
// part of GraphMem below the pictures the worker loads.
constexpr std::uint32_t kCardBytes = qv::race_pictures::kTurn;

std::intptr_t workerTestWindowProc(plat::WindowHandle w, std::uint32_t m, std::uintptr_t wp, std::intptr_t lp) {
    return qv::handleMainWindowMessage(w, m, wp, lp);
}

// What the main thread does while the worker loads, and what it saw.
struct MainThreadWork {
    qv::PackFile* archive = nullptr;
    std::vector<std::vector<std::uint8_t>> keptBytes;  // as first read, by kMainThreadEntries
    std::vector<std::uint8_t> card;
    int rounds = 0;
    int changedEntries = 0;
    int changedCards = 0;
};
MainThreadWork* gWork = nullptr;

// As the title card does: the window repainted, the card drawn again from GraphMem, the
// archives' kept pictures looked at again.
void pumpPaintAndLook() {
    MainThreadWork& work = *gWork;
    for (int round = 0; round < work.rounds; ++round) {
        plat::postMessage(qv::mainWindowHandle(), plat::WM_PAINT, 0, 0);
        qv::pumpOneMessage();
        const std::uint8_t* card = qv::memoryBlockPointer(qv::GraphMem, 0);
        if (!std::equal(work.card.begin(), work.card.end(), card)) ++work.changedCards;
        for (std::size_t k = 0; k < std::size(kMainThreadEntries); ++k) {
            const std::span<const std::uint8_t> kept = work.archive->keptPackEntryIfKept(kMainThreadEntries[k]);
            if (!std::equal(kept.begin(), kept.end(), work.keptBytes[k].begin(), work.keptBytes[k].end())) {
                ++work.changedEntries;
            }
        }
    }
}

void failFatally() { qv::fatalError("test"); }

void closeTheWindow() {
    plat::postMessage(qv::mainWindowHandle(), plat::WM_CLOSE, 0, 0);
    qv::pumpOneMessage();
}

class RaceGraphicsWorkerTest : public testing::Test {
protected:
    void SetUp() override {
        savedProgram_ = plat::programFolder();
        plat::setProgramFolder(QV_PROGRAM_DIR);
        auto owned = std::make_unique<ThreadCheckingBackend>();
        backend_ = owned.get();
        plat::setBackend(std::move(owned));
        qv::constructApplication();
        plat::WindowSpec spec;
        spec.proc = workerTestWindowProc;
        ASSERT_EQ(qv::initApplication(backend_->createWindow(spec), 800, 512, nullptr), 1);
        ASSERT_EQ(qv::GraphMem.allocate(qv::kGraphMemSize), 1);
        ASSERT_EQ(qv::WindowMem.allocate(qv::kWindowMemSize), 1);
        ASSERT_EQ(qv::TempMem.allocate(qv::kTempMemSize), 1);
    }
    void TearDown() override {
        qv::stopGraphicsThread();
        qv::requestGraphicsThreadStop(0);
        if (qv::mainWindowHandle() != 0) qv::closeScreen(qv::mainWindowHandle());
        qv::setCloseHandler(nullptr);
        blocks_.restore();
        plat::setBackend(nullptr);
        plat::setProgramFolder(savedProgram_);
    }

    // Five runners of every coat group, in every paddock mood, on the side and surface given.
    static void planFiveRunners(std::uint32_t sideA, std::uint32_t turf) {
        qv::RaceGraphicsPlan& plan = qv::raceGraphicsPlan();
        plan = qv::RaceGraphicsPlan{};
        plan.runners = 5;
        for (std::uint32_t i = 0; i < plan.runners; ++i) {
            plan.coat[i] = i;
            plan.mood[i] = i % 4;
            plan.colour1[i] = 1 + i;
            plan.colour2[i] = 7 + i;
            plan.bracket[i] = 1 + i;
        }
        plan.sideA = sideA;
        plan.turf = turf;
        plan.going = 1;
        plan.track = 0;
        plan.sceneKind = qv::sceneryKind(plan.track, plan.turf, qvtest::raceNumbered(0));
        plan.commentator = 0;
    }

    static void clearSceneBlocks() {
        for (qv::MemoryBlock* block : {&qv::GraphMem, &qv::WindowMem, &qv::TempMem}) {
            std::memset(block->data(), 0, block->size());
        }
        std::fill_n(qv::turnEndPartPixels(), qv::kTurnEndPartBytes, std::uint8_t{0});
    }

    // Everything the loader writes.
    static std::vector<std::uint8_t> sceneBytes() {
        std::vector<std::uint8_t> bytes;
        for (const qv::MemoryBlock* block : {&qv::GraphMem, &qv::WindowMem, &qv::TempMem}) {
            bytes.insert(bytes.end(), block->data(), block->data() + block->size());
        }
        bytes.insert(bytes.end(), qv::turnEndPartPixels(), qv::turnEndPartPixels() + qv::kTurnEndPartBytes);
        return bytes;
    }

    ThreadCheckingBackend* backend_ = nullptr;

private:
    qvtest::BlocksAsFound blocks_;
    std::string savedProgram_;
};

TEST_F(RaceGraphicsWorkerTest, TheWorkerLoadsWhileOnlyTheMainThreadPumpsPaintsAndKeepsEntries) {
    struct Case {
        std::uint32_t sideA, turf;
        const char* what;
    };
    const Case cases[] = {
        {1, 1, "side A on turf"},
        {0, 0, "side B on dirt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        planFiveRunners(c.sideA, c.turf);
        clearSceneBlocks();
        MainThreadWork work;
        work.rounds = 200;
        // The title card's pixels, and the entries the main thread keeps from before the race.
        std::uint8_t* card = qv::memoryBlockPointer(qv::GraphMem, 0);
        for (std::uint32_t i = 0; i < kCardBytes; ++i) card[i] = static_cast<std::uint8_t>(i * 7 + 1);
        work.card.assign(card, card + kCardBytes);
        qv::PackFile archive;
        ASSERT_TRUE(archive.openPackFile("RACEGRP.QVL"));
        archive.keepUnpackedEntries(std::size_t{1} << 20);
        for (const int entry : kMainThreadEntries) {
            const std::span<const std::uint8_t> kept = archive.keptPackEntry(entry);
            ASSERT_FALSE(kept.empty());
            work.keptBytes.emplace_back(kept.begin(), kept.end());
        }
        const std::size_t keptBefore = archive.keptEntryBytes();
        work.archive = &archive;
        gWork = &work;

        qv::loadRaceGraphicsWhilePumping(&pumpPaintAndLook);
        gWork = nullptr;

        EXPECT_EQ(backend_->offThreadCalls(), 0)
            << "the worker called the back end, first " << backend_->firstOffThreadCall();
        EXPECT_EQ(qv::raceGraphicsThreadHandle(), nullptr) << "joined";
        EXPECT_GT(backend_->presents, 0) << "the main thread painted meanwhile";
        EXPECT_EQ(work.changedCards, 0) << "the worker wrote into the title card";
        EXPECT_EQ(work.changedEntries, 0) << "the main thread's kept entries went or changed under it";
        EXPECT_EQ(archive.keptEntryBytes(), keptBefore) << "the worker put out the main thread's kept entries";
        // The worker's pictures are those the main thread loads by itself.
        const std::vector<std::uint8_t> loaded = sceneBytes();
        clearSceneBlocks();
        std::copy(work.card.begin(), work.card.end(), card);
        // The join asked the finished worker to stop; the scene clears that before it loads.
        qv::requestGraphicsThreadStop(0);
        ASSERT_EQ(qv::loadRaceGraphics(), 1);
        EXPECT_TRUE(loaded == sceneBytes()) << "the worker's pictures differ from the main thread's";
        archive.closePackFile();
    }
}

// The ends of the game that can come while the worker loads, each from the main thread's pump.
struct LoadEndCase {
    void (*meanwhile)();
    int exitCode;
    const char* name;
};
const LoadEndCase kLoadEnds[] = {
    {&closeTheWindow, plat::kExitQuit, "WindowClosed"},
    {&failFatally, plat::kExitFailure, "FatalErrorOnTheMainThread"},
};

class RaceGraphicsWorkerEndTest : public RaceGraphicsWorkerTest, public testing::WithParamInterface<LoadEndCase> {};

TEST_P(RaceGraphicsWorkerEndTest, AnEndWhileTheWorkerLoadsStopsAndJoinsItBeforeTheBlocksGo) {
    planFiveRunners(1, 1);
    qv::setCloseHandler([] { qv::shutdownGame(); });
    std::optional<int> code;
    try {
        qv::loadRaceGraphicsWhilePumping(GetParam().meanwhile);
    } catch (const ThreadCheckingBackend::Exit& exit) {
        code = exit.code;
    }
    EXPECT_EQ(code, GetParam().exitCode);
    EXPECT_EQ(qv::raceGraphicsThreadHandle(), nullptr) << "joined";
    EXPECT_FALSE(qv::GraphMem.isAllocated());
    EXPECT_EQ(backend_->offThreadCalls(), 0)
        << "the worker called the back end, first " << backend_->firstOffThreadCall();
}

INSTANTIATE_TEST_SUITE_P(Ends, RaceGraphicsWorkerEndTest, testing::ValuesIn(kLoadEnds),
                         [](const testing::TestParamInfo<LoadEndCase>& end) { return std::string(end.param.name); });

}  // namespace QV_UNITY_ID
}  // namespace
