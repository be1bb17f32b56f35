// However the game ends, the windows open on its Screens are closed, each as its owner closes
// it, while the back end still stands. A window kept beyond the end (the memo card the jockey's
// talk keeps at file level) was otherwise closed by the process's own end, after the back end
// had gone, and the release build ended with a fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/FatalError.h"
#include "platform/ExitCodes.h"
#include "tests/ui/ToolkitFixture.h"

namespace {

using qvtest::RecordingPopup;

// A popup that notes how it was closed: how often, whether a back end stood then, and how many
// lines the back end's log held.
class EndNotingPopup : public RecordingPopup {
public:
    void hide() override {
        if (isWindowOpen()) {
            ++closes;
            closedWithBackEnd = plat::hasBackend();
            plat::HeadlessBackend* headless = plat::installedHeadless();
            logLinesAtClose = headless != nullptr ? headless->logLines().size() : 0;
        }
        RecordingPopup::hide();
    }

    int closes = 0;
    bool closedWithBackEnd = false;
    std::size_t logLinesAtClose = 0;
};

class ApplicationEndTest : public qvtest::ToolkitFixture {
protected:
    // The line of the log at which the back end ended the process.
    std::size_t exitLine() const {
        const auto& lines = log();
        const auto at = std::find_if(lines.begin(), lines.end(),
                                     [](const std::string& line) { return line.find("exit ") != std::string::npos; });
        return static_cast<std::size_t>(at - lines.begin());
    }
};

TEST_F(ApplicationEndTest, EveryEndClosesTheOpenWindowsWhileTheBackEndStands) {
    const struct {
        const char* what;
        void (*end)();
        int code;
    } ends[] = {
        {"the back end ends the process (the driver's quit, a script run out)",
         [] { plat::backend().exitProcess(plat::kExitQuit); }, plat::kExitQuit},
        {"the game ends (終了, the window's close)", [] { qv::exitApplication(plat::kExitQuit); }, plat::kExitQuit},
        {"a fatal error", [] { qv::fatalError("fatal"); }, plat::kExitFailure},
    };
    for (const auto& e : ends) {
        SCOPED_TRACE(e.what);
        startScreen("answer ok");
        // Kept beyond the end, as the game keeps a card at file level.
        auto kept = std::make_unique<EndNotingPopup>();
        EndNotingPopup below;
        below.placePopup(mainWindow(), 1, 10, 10, 100, 50);
        below.show();
        kept->placePopup(mainWindow(), 2, 50, 30, 200, 80);
        kept->show();
        const int paintsBefore = below.paints;

        const std::optional<int> code = runUntilExit(e.end);
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(*code, e.code);
        for (const EndNotingPopup* w : {kept.get(), &below}) {
            EXPECT_FALSE(w->isWindowOpen());
            EXPECT_EQ(w->closes, 1);
            EXPECT_TRUE(w->closedWithBackEnd);
            EXPECT_LE(w->logLinesAtClose, exitLine()) << "closed before the back end ended the process";
        }
        EXPECT_EQ(below.paints, paintsBefore) << "nothing is painted again on the way out";
        if (qv::Screen* s = qv::screenOfWindow(mainWindow())) {
            EXPECT_EQ(s->topWindow, nullptr);
        }
        // What the process's own end destroys then has nothing left to close.
        kept.reset();
        EXPECT_EQ(below.closes, 1);
    }
}

}  // namespace
