// The visit of a farm from the home screen: the farm's picture of the season, the manager's
// greeting and talk, the farm's events, and the buttons that list its stallions, broodmares
// and foals. The window also serves other scenes as the farm's scenery.
#include "MessageIds.h"
#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/GroupPictureFile.h"
#include "engine/WindowCommands.h"
#include "events/Services.h"
#include "game/world/GameState.h"
#include "platform/SjisLiteral.h"
#include "stable/HomeScreen.h"
#include "stable/VisitWindow.h"
#include "stable/rules/FarmTalk.h"
#include "ui/Button.h"
#include "ui/InputWaits.h"
#include "ui/MessageWindow.h"
#include "ui/Popup.h"
#include "ui/views/GameMessageReader.h"
#include "world/Breeders.h"
#include "world/Finders.h"
#include "world/PlayerRecord.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint32_t kFarmVisitRow = 8;

// The visit's commands: the farm's three kinds of animals in the order showAnimals takes them,
// then going home.
enum class FarmVisitCommand : std::uint16_t { Stallions = 256, Broodmares = 257, Foals = 258, GoHome = 259 };

// One entry for each slot of FarmVisitWindow::buttons, as openVisitWindow is handed both together.
constexpr VisitButton kFarmVisitButtons[4] = {
    {FarmVisitCommand::Stallions, 368, pic::StallionsButton, pic::StallionsButtonPressed},
    {FarmVisitCommand::Broodmares, 400, pic::BroodmaresButton, pic::BroodmaresButtonPressed},
    {FarmVisitCommand::Foals, 432, pic::FoalsButton, pic::FoalsButtonPressed},
    {FarmVisitCommand::GoHome, 464, pic::GoHomeButton, pic::GoHomeButtonPressed},
};

}  // namespace

// The window of one visit. Its clicks arrive in onEvent, which opens an animal list or asks about
// leaving; closing goes through closeFarmVisit, so that the visited farm and the season portraits
// are put back together with the window.
class FarmVisitWindow : public Window {
public:
    // closeFarmVisit returns at once when the window is closed, so hiding, destroying and an
    // explicit close may follow one another in any order.
    ~FarmVisitWindow() override { closeFarmVisit(*this); }
    void hide() override { closeFarmVisit(*this); }
    int onRightButton(EventRecord& event) override {
        event.code = id;
        return 1;
    }
    void onEvent(EventRecord& event) override;
    void paint() override {
        // The scenes of a size lie in season order from its first key, so the shifted season is
        // simply added: season 2 takes the key two after the first.
        const MainWindowKey large =
            breederSizeClass(farm) > 1 ? pic::mainwin::LargeFarmScenes : pic::mainwin::SmallFarmScenes;
        mainWindowGroup.drawGroupPicture(large + currentSeasonShifted(), 0, 0, kRasterCopy, *this);
    }

    void showAnimals(std::uint32_t which);
    void askLeaveFarm();

    std::array<PushButton*, 4> buttons{};
    std::uint32_t farm = kNoBreeder;
};

// The class is defined in this source file, so code that only knows its name creates and frees the
// window through this pair. The caller owns the result.
FarmVisitWindow* constructFarmVisitWindow() { return new FarmVisitWindow(); }
void destroyFarmVisitWindow(FarmVisitWindow* window) { delete window; }

namespace {

// The farm of the visit under way; the broodmare card's purchase asks for it.
std::uint32_t visitingFarm = kNoBreeder;

}  // namespace

// Gives kNoBreeder outside a visit, because closeFarmVisit clears the value.
std::uint32_t visitedFarm() { return visitingFarm; }

// A window that is already open keeps its farm. Otherwise the farm is stored before the window
// opens, since paint picks the scene by it.
int openFarmVisit(FarmVisitWindow& window, std::uint32_t farm) {
    setShiftedSeasonPortraits(1);
    if (window.isWindowOpen()) return 1;
    window.farm = farm;
    visitingFarm = farm;
    openVisitWindow(window, window.buttons, kFarmVisitButtons);
    return 1;
}

void closeFarmVisit(FarmVisitWindow& window) {
    if (!window.isWindowOpen()) return;
    visitingFarm = kNoBreeder;
    closeVisitWindow(window, window.buttons);
    setShiftedSeasonPortraits(0);
}

void FarmVisitWindow::onEvent(EventRecord& event) {
    if (event.type == kEventRightButton) {
        askLeaveFarm();
        return;
    }
    if (event.type != kEventLeftButton) return;
    switch (const FarmVisitCommand command = commandOf<FarmVisitCommand>(event.code)) {
        case FarmVisitCommand::Stallions:
        case FarmVisitCommand::Broodmares:
        case FarmVisitCommand::Foals:
            // The offset from Stallions is the kind of animal: Foals is 258 - 256 = 2.
            showAnimals(static_cast<std::uint32_t>(commandOffset(command, FarmVisitCommand::Stallions)));
            break;
        case FarmVisitCommand::GoHome: askLeaveFarm(); break;
        default: break;
    }
}

void FarmVisitWindow::showAnimals(std::uint32_t which) {
    static const char* const kKinds[3] = {"種牡馬"_sj.c_str(), "繁殖牝馬"_sj.c_str(), "幼駒"_sj.c_str()};
    // The list goes into the home screen's shared id buffer, so it lasts only until the next user
    // of that buffer fills it.
    std::uint16_t* ids = homeScratchIds();
    const std::uint32_t n = which == 0   ? findFarmSiresByFlags(0, farm, ids)
                            : which == 1 ? findFarmMaresByFlags(0, farm, ids)
                                         : findFarmPoniesByFlags(0, farm, ids);
    // With no animal of the kind the manager says so, naming the kind, and the pickers below are
    // not opened on an empty list.
    if (n == 0) {
        char text[600];
        formatString(text, sizeof text, messageText(msg::FarmVisitNoAnimals).c_str(), kKinds[which]);
        showMessageOnce(breederFaceId(farm), text, mainWindowHandle());
        return;
    }
    if (which == 0) pickAndBrowseSires(n, ids, 90);
    if (which == 1) pickAndBrowseMares(n, ids, 346);
    if (which == 2) pickAndBrowseFoals(n, ids, 174);
}

// A yes ends the runModal call in visitFarm, which then closes and destroys the window. The button
// is waited out first, so that the click that asked does not also answer.
void FarmVisitWindow::askLeaveFarm() {
    waitRelease(mainWindowHandle());
    if (askYesNoOnce(currentSecretaryPortrait(), messageText(msg::AskLeaveVisit).c_str(), mainWindowHandle()) == 1) {
        requestModalExit();
    }
}

// Opens with the greeting, then adds one piece of talk if the farm has any. The subjects of a
// message are set before messageText fetches it.
void greetAtFarm(std::uint32_t farm) {
    setMessageBreeder(farm, 0);
    openMessageWindow(breederFaceId(farm), messageText(msg::FarmVisitGreeting).c_str(), mainWindowHandle());
    waitForClick(mainWindowHandle());
    const FarmTalk talk = isStallionFarmKind(breederKind(farm)) ? stallionFarmTalk(farm) : breedingFarmTalk(farm);
    if (talk.message != kNoMessage) {
        setMessageBreeder(farm, 0);
        setMessageHorse(talk.horse, 0);
        setMessageRace(talk.race, 0);
        setMessageStallion(talk.sire, 0);
        char text[600];
        // The ranking messages are formats of the rank.
        if (talk.number != 0) {
            // With number 3 the message itself is the format and receives the 3. With 0 the text
            // goes through "%s", so a percent sign in it is printed and not read as a format.
            formatString(text, sizeof text, messageText(talk.message).c_str(), talk.number);
        } else {
            formatString(text, sizeof text, "%s", messageText(talk.message).c_str());
        }
        printMessage(text, ClearFirst::Yes, WaitClick::Yes);
    }
    closeMessageWindow();
}

// The farm is the events' subject only while the row runs.
void runFarmVisitEvents(std::uint32_t farm) {
    setEventFarmSubject(farm);
    runEventRow(kFarmVisitRow, 0);
    clearEventFarmSubject();
}

// Runs a whole visit and returns when the player leaves. The window opens first so that greeting
// and events appear over the farm's picture; the buttons are served only afterwards, in runModal.
void visitFarm(std::uint32_t farm) {
    if (!isValidBreederId(farm)) return;
    FarmVisitWindow* window = constructFarmVisitWindow();
    openFarmVisit(*window, farm);
    greetAtFarm(farm);
    runFarmVisitEvents(farm);
    runModal(mainWindowHandle());
    closeFarmVisit(*window);
    destroyFarmVisitWindow(window);
}

}  // namespace qv
