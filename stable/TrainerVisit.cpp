// The visit of a trainer's stable from the home screen: the training centre's picture, the
// trainer's greeting and events, and the two talks about the player's horses in his stable:
// retiring one of the older ones and changing a regular jockey.
#include "MessageIds.h"
#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/GroupPictureFile.h"
#include "engine/Random.h"
#include "engine/SoundManager.h"
#include "engine/WindowCommands.h"
#include "events/Services.h"
#include "game/world/GameState.h"
#include "programme/world/ResultHistory.h"
#include "screens/Services.h"
#include "stable/HomeScreen.h"
#include "stable/VisitWindow.h"
#include "ui/Button.h"
#include "ui/InputWaits.h"
#include "ui/MessageWindow.h"
#include "ui/Popup.h"
#include "ui/views/GameMessageReader.h"
#include "world/CareerChain.h"
#include "world/Finders.h"
#include "world/HorseRecords.h"
#include "world/Jockeys.h"
#include "world/PlayerRecord.h"
#include "world/Trainers.h"

namespace qv {

namespace {

// Used only as a second, narrower search after one with flags 0, so that an empty stable and a
// stable without older horses get different answers.
constexpr FindFlags kAgedFourAndOver = 0x600000;
// Jockey ids below this count as main jockeys, so 115 is the last one hasActiveMainJockeyRide
// accepts.
constexpr std::uint32_t kMainJockeyCount = 116;

enum class TrainerVisitCommand : std::uint16_t { RetirementTalk = 256, RegularJockeyTalk = 257, GoHome = 258 };

// The tops are 32 apart and a button is 24 high, which leaves a gap of 8 between buttons; the last
// one ends at 488, inside the window's 512.
constexpr VisitButton kTrainerVisitButtons[3] = {
    {TrainerVisitCommand::RetirementTalk, 400, pic::RetirementTalkButton, pic::RetirementTalkButtonPressed},
    {TrainerVisitCommand::RegularJockeyTalk, 432, pic::RegularJockeyTalkButton, pic::RegularJockeyTalkButtonPressed},
    {TrainerVisitCommand::GoHome, 464, pic::GoHomeButton, pic::GoHomeButtonPressed},
};

std::uint32_t talkTrainer = kNoTrainer;

void showWithFace(FaceKey face, MessageNumber message) {
    showMessageOnce(face, messageText(message).c_str(), mainWindowHandle());
}

// Passed through talkPicker to the horse cards, which give it the horse on show. The trainer and
// horse are set before the text is fetched, as they are what the message speaks about.
void retirementComment(std::uint32_t horse) {
    setMessageTrainer(horseTrainer(horse), 0);
    setMessageHorse(horse, 0);
    showWithFace(trainerFaceId(horseTrainer(horse)), msg::TrainerVisitRetirementComment);
}

// The counterpart of retirementComment for the jockey talk. Ids below 240 name a jockey and get
// the message about him; 240 and above mean that the horse has no regular jockey.
void jockeyComment(std::uint32_t horse) {
    setMessageTrainer(horseTrainer(horse), 0);
    setMessageHorse(horse, 0);
    const std::uint32_t jockey = horseJockey(horse);
    if (jockey < 240) {
        setMessageJockey(jockey, 0);
        showWithFace(trainerFaceId(horseTrainer(horse)), msg::TrainerVisitRegularJockey);
    } else {
        showWithFace(trainerFaceId(horseTrainer(horse)), msg::TrainerVisitNoRegularJockey);
    }
}

// The talks' picker: a horse, its card with the one command of the talk, until the player
// cancels or the command is carried out on the card (result 2).
void talkPicker(std::uint16_t* list, std::uint32_t count, std::uint32_t cardFlags, void (*comment)(std::uint32_t)) {
    // 0xFFFF asks for no particular scroll row.
    std::uint32_t start = 0xFFFF;
    for (;;) {
        // The chooser gives an index into list, not a horse id. The cast turns a negative cancel
        // result into a huge number, so the single test against count below catches it too.
        const auto g = static_cast<std::uint32_t>(chooseHorseIndex({.ids = list,
                                                                    .columnMask = kHorseColumnsOfOneTrainer,
                                                                    .flags = kListChooseOnPress | kListCancelOutside,
                                                                    .sortColumn = kHorseColumnClass,
                                                                    .scrollRow = start}));
        if (g >= count) return;
        std::uint32_t i = g;
        // The card gets the whole list and the address of i, so the player can leave it on another
        // horse than the one he picked.
        if (browseHorses(count, &i, list, cardFlags, comment) == kCardDone) {
            closeHorsePicker();
            return;
        }
        // Reopens the picker where the browsing ended: picked at index 3 and left at 5, it scrolls
        // to row 5; left at 3, it gets 0xFFFF again.
        start = i == g ? 0xFFFF : i;
    }
}

// A horse qualifies when at least one ride found in its career was by a main jockey who is still
// active. The result is 1 or 0 because the function serves as a filter for
// findTrainerStableHorses.
std::uint32_t hasActiveMainJockeyRide(std::uint32_t horse) {
    bool found = false;
    walkCareerChain(horse, false, [&found](const CareerResult& r) {
        // Returning false ends the walk. The place is tested first because it is used to look up
        // the jockey on the next line.
        if (r.place >= 16) return false;
        const std::uint32_t jockey = resultJockeyAt(r.key, r.place, r.yearsAgo);
        if (jockey < kMainJockeyCount && isJockeyRetired(jockey) == 0) {
            found = true;
            return false;
        }
        return true;
    });
    return found ? 1 : 0;
}

}  // namespace

// The window keeps only the trainer and its buttons; a command runs its talk on top of it, and
// leaving merely asks visitTrainer's modal loop to end.
class TrainerVisitWindow : public Window {
public:
    // Closing twice does no harm, since closeTrainerVisit returns at once when the window is not
    // open; visitTrainer has already closed it when it deletes it.
    ~TrainerVisitWindow() override { closeTrainerVisit(*this); }
    void hide() override { closeTrainerVisit(*this); }
    int onRightButton(EventRecord&) override {
        // The press has to end before the question opens, or the same press could answer it.
        waitRelease(mainWindowHandle());
        if (askYesNoOnce(currentSecretaryPortrait(), messageText(msg::AskLeaveVisit).c_str(), mainWindowHandle()) ==
            1) {
            requestModalExit();
        }
        return 1;
    }
    void onEvent(EventRecord& event) override {
        if (event.type != kEventLeftButton) return;
        switch (commandOf<TrainerVisitCommand>(event.code)) {
            case TrainerVisitCommand::RetirementTalk: consultTrainerHorses(trainer); break;
            case TrainerVisitCommand::RegularJockeyTalk: consultTrainerJockeys(trainer); break;
            case TrainerVisitCommand::GoHome: requestModalExit(); break;
            default: break;
        }
    }
    void onTick(EventRecord&) override {
        // A tick has a chance of 1 in 300 to start a sound, 25 or 26 with equal odds, and none
        // starts while effect channel 4 is still busy.
        if (randomBelow(300) == 0 && isEffectPlaying(4) == 0) playEffect(chancePercent(50) != 0 ? 25 : 26, 0, 4, 0);
    }
    void paint() override {
        mainWindowGroup.drawGroupPicture(
            trainerRegion(trainer) == 0 ? pic::mainwin::EastTrainingCentre : pic::mainwin::WestTrainingCentre, 0, 0,
            kRasterCopy, *this);
    }

    // Filled by openVisitWindow and owned here until closeVisitWindow; the entries stay null when
    // the visit has no buttons.
    std::array<PushButton*, 3> buttons{};
    std::uint32_t trainer = kNoTrainer;
};

TrainerVisitWindow* constructTrainerVisitWindow() { return new TrainerVisitWindow(); }
void destroyTrainerVisitWindow(TrainerVisitWindow* window) { delete window; }

int openTrainerVisit(TrainerVisitWindow& window, std::uint32_t trainer) {
    if (window.isWindowOpen()) return 1;
    // Set before the window is shown, because paint picks the picture by this trainer's region.
    window.trainer = trainer;
    // In the first two weeks of the game the stable is only scenery.
    openVisitWindow(
        window, window.buttons,
        isEarlyWeek(2) ? std::span<const VisitButton>() : std::span<const VisitButton>(kTrainerVisitButtons));
    return 1;
}

void closeTrainerVisit(TrainerVisitWindow& window) {
    if (!window.isWindowOpen()) return;
    closeVisitWindow(window, window.buttons);
}

// The retirement talk. Both searches write to the same scratch list, so only the count of the
// first is used and the picker shows the result of the second.
void consultTrainerHorses(std::uint32_t trainer) {
    std::uint16_t* list = homeScratchIds();
    const std::uint32_t all = findStableHorsesOfTrainer(0, trainer, list);
    setMessageTrainer(trainer, 0);
    talkTrainer = trainer;
    if (all == 0) {
        showWithFace(trainerFaceId(trainer), msg::TrainerVisitNoHorse);
        return;
    }
    const std::uint32_t older = findStableHorsesOfTrainer(kAgedFourAndOver, trainer, list);
    if (older == 0) {
        showWithFace(trainerFaceId(trainer), msg::TrainerVisitOnlyYoungHorses);
        return;
    }
    showWithFace(trainerFaceId(trainer), msg::TrainerVisitPickHorseToRetire);
    talkPicker(list, older, kHorseCardViewing | kHorseCardRetire, retirementComment);
}

// The jockey talk. The first search passes no list, as only its count matters; the second keeps
// the horses that pass hasActiveMainJockeyRide, whether or not they have a regular jockey now.
void consultTrainerJockeys(std::uint32_t trainer) {
    std::uint16_t* list = homeScratchIds();
    const std::uint32_t all = findStableHorsesOfTrainer(0, trainer, nullptr);
    setMessageTrainer(trainer, 0);
    if (all == 0) {
        showWithFace(trainerFaceId(trainer), msg::TrainerVisitNoHorse);
        return;
    }
    const std::uint32_t ridden = findTrainerStableHorses(0, trainer, hasActiveMainJockeyRide, list);
    if (ridden == 0) {
        showWithFace(trainerFaceId(trainer), msg::TrainerVisitNoMainJockey);
        return;
    }
    showWithFace(trainerFaceId(trainer), msg::TrainerVisitPickHorseForJockey);
    talkPicker(list, ridden, kHorseCardViewing | kHorseCardRegularJockey, jockeyComment);
}

// Runs the whole visit and returns when the player leaves. The window opens first so that the
// greeting and the events appear over the stable's picture; the commands work only once runModal
// starts. An invalid id ends the call before anything is created.
void visitTrainer(std::uint32_t trainer) {
    if (!isValidTrainerId(trainer)) return;
    TrainerVisitWindow* window = constructTrainerVisitWindow();
    openTrainerVisit(*window, trainer);
    setMessageTrainer(trainer, 0);
    showWithFace(trainerFaceId(trainer), msg::TrainerVisitGreeting);
    runTrainerVisitEvents(trainer);
    runModal(mainWindowHandle());
    closeTrainerVisit(*window);
    destroyTrainerVisitWindow(window);
}

}  // namespace qv
