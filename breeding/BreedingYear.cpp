// The breeding year as the player lives it: the April foaling and its report, the computer
// farms' matings of May with the stud-fee report, the computer owners' foal purchases, the
// farm manager's mating by policy, and the settlement of the matings at the May and June
// month ends with its results window. The rules themselves are breeding/rules.
#include <algorithm>
#include <vector>

#include "MessageIds.h"
#include "PictureIds.h"
#include "breeding/MatingResultsWindow.h"
#include "breeding/Services.h"
#include "breeding/rules/AutoMating.h"
#include "breeding/rules/FoalOwners.h"
#include "breeding/rules/Foaling.h"
#include "breeding/rules/MatingSettlement.h"
#include "breeding/rules/MatingTests.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/GroupPictureFile.h"
#include "game/world/GameState.h"
#include "honours/world/Chronicle.h"
#include "platform/Platform.h"
#include "platform/SjisLiteral.h"
#include "stable/Services.h"
#include "ui/ChoiceList.h"
#include "ui/MessageWindow.h"
#include "ui/Panel.h"
#include "ui/views/GameMessageReader.h"
#include "world/Breeders.h"
#include "world/EnumerationNames.h"
#include "world/IdTests.h"
#include "world/Mares.h"
#include "world/PlayerRecord.h"
#include "world/Ponies.h"
#include "world/Sires.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint32_t kFoalCardFlags = 1550;
constexpr MainWindowKey kFoalReportPicture = pic::mainwin::FoalReport;

// A handle of 0 means that there is no main window, which hasBreedingYearScreen tests.
plat::WindowHandle breedingYearScreen() { return mainWindowHandle(); }
// Questions and lists wait for the player; a run without a window keeps what he has.
bool hasBreedingYearScreen() { return breedingYearScreen() != 0; }
FaceKey breedingYearManager() { return breederFaceId(kPlayerFarm); }

// The full-screen backdrop of the foaling report.
class FoalReportPanel : public PanelWindow {
public:
    void paint() override {
        PanelWindow::paint();
        mainWindowGroup.drawGroupPicture(kFoalReportPicture, 0, 0, kRasterCopy, *this);
    }
};

// Announces each white foal of a list in an already open message window. Kind 0 is the player's
// own foals, 1 names the breeder's farm, and any other kind names the region of that farm. The
// foal, its parents and the breeder are set before the text is fetched, because the text is made
// for the ones currently set.
void announceFoalList(const std::vector<std::uint16_t>& list, std::uint32_t kind) {
    for (std::uint16_t pony : list) {
        setMessageFoal(pony, 0);
        setMessageStallion(ponySire(pony), 0);
        setMessageBroodmare(ponyDam(pony), 0);
        if (kind == 0) {
            printMessage(messageText(msg::WhiteFoalBornHome).c_str(), ClearFirst::Yes, WaitClick::Yes);
            continue;
        }
        setMessageBreeder(ponyBreeder(pony), 0);
        if (kind == 1) {
            printMessage(messageText(msg::WhiteFoalBornFarm).c_str(), ClearFirst::Yes, WaitClick::Yes);
        } else {
            printMessage(
                formatMessage(msg::WhiteFoalBornRegion, farmRegionLongName(breederRegion(ponyBreeder(pony)))).c_str(),
                ClearFirst::Yes, WaitClick::Yes);
        }
    }
}

void announceNewFoals(const FoalCrop& crop) {
    // The headless runs follow the foaling: each foal of the player's farm with its dam.
    if (plat::hasBackend()) {
        for (std::uint16_t pony : crop.ownFoals) {
            char line[64];
            formatString(line, sizeof line, "foal %u born to mare %u", pony, ponyDam(pony));
            plat::backend().log(line);
        }
    }
    // A year without own foals ends with this one message, before the panel and the lists of white
    // foals are reached.
    if (crop.ownFoals.empty()) {
        showMessageOnce(currentSecretaryPortrait(), messageText(msg::NoFoalsBorn).c_str(), breedingYearScreen());
        return;
    }
    std::uint16_t best = crop.ownFoals.front();
    for (std::uint16_t pony : crop.ownFoals) {
        // With equal values the later foal wins: for values 40, 55 and 55 the third one is the
        // best.
        if (ponyValue(pony) >= ponyValue(best)) best = pony;
    }
    FoalReportPanel panel;
    // The backdrop opens first and is hidden last, so the message windows and the foal list all
    // appear over it.
    panel.openPanel(0, 0, 800, 512, 1, 0, breedingYearScreen());
    openMessageWindow(breedingYearManager(), nullptr, breedingYearScreen());
    printMessage(countMessageText(msg::FoalsBornCount, static_cast<std::uint32_t>(crop.ownFoals.size())).c_str(),
                 ClearFirst::Yes, WaitClick::Yes);
    announceFoalList(crop.whiteOwn, 0);
    closeMessageWindow();
    // The lists read their ids up to the end mark.
    std::vector<std::uint16_t> listed = crop.ownFoals;
    // The end mark is added to a copy, and the count passed on leaves it out: three foals give a
    // count of 3 and four entries.
    listed.push_back(static_cast<std::uint16_t>(kNoPony));
    pickAndBrowseFoals(static_cast<std::uint32_t>(crop.ownFoals.size()), listed.data(), kFoalCardFlags);
    openMessageWindow(currentSecretaryPortrait(), nullptr, breedingYearScreen());
    // The best foal is set only now, because announcing the white foals above changes the foal
    // that messages refer to.
    setMessageFoal(best, 0);
    printMessage(messageText(crop.ownFoals.size() == 1 ? msg::FoalOfLineBorn : msg::BestFoalOfYear).c_str(),
                 ClearFirst::Yes, WaitClick::Yes);
    announceFoalList(crop.whiteDomestic, 1);
    announceFoalList(crop.whiteAbroad, 2);
    closeMessageWindow();
    panel.hide();
}

// Says nothing for a farm without sires. A sum of 0 keeps the message about no outside matings;
// otherwise the first visiting mare and the sire she was mated to are set before the text is
// formatted.
void reportStudFeeIncome(std::uint32_t sum) {
    if (!playerFarmHasSires()) return;
    std::string text = messageText(msg::NoOutsideMatings);
    if (sum != 0) {
        const std::vector<std::uint16_t> mares = visitingMaresOfPlayerSires();
        if (!mares.empty()) {
            setMessageBroodmare(mares.front(), 0);
            setMessageStallion(mareMatingSire(mares.front()), 0);
        }
        text = formatMessage(msg::OutsideMatingsCount, sum);
    }
    showMessageOnce(breedingYearManager(), text.c_str(), breedingYearScreen());
}

// The farm manager asks whether someone should mate the mares, and who: 0 the secretary, 1
// the farm manager, -1 nobody.
int askMatingPolicy() {
    openMessageWindow(breedingYearManager(), nullptr, breedingYearScreen());
    // An answer of 0 is a refusal; the mares are then left as they are and -1 goes back to the
    // caller.
    if (askInMessageWindow(messageText(msg::MaresStillUnmated).c_str(), ClearFirst::Yes) == 0) {
        printMessage(messageText(msg::UnmatedLeftAlone).c_str(), ClearFirst::Yes, WaitClick::Yes);
        closeMessageWindow();
        return -1;
    }
    printMessage(messageText(msg::AskWhoChoosesSires).c_str(), ClearFirst::Yes, WaitClick::Yes);
    closeMessageWindow();
    // Static storage keeps the captions alive for the pointers in items.
    static constexpr auto kSecretary = "秘書にお任せ"_sj;
    static constexpr auto kManager = "牧場長にお任せ"_sj;
    const char* items[2] = {kSecretary.c_str(), kManager.c_str()};
    // Refusing the confirmation leads back to the list, so the player can pick the other person.
    // Only a confirmed choice or leaving the list ends the loop.
    for (;;) {
        const int item = askChoice(2, items, 1, breedingYearScreen(), 0, 10, 0);
        // Leaving the list without a choice gives a value outside 0 and 1 and counts as nobody.
        if (item < 0 || item > 1) return -1;
        openMessageWindow(item == 0 ? currentSecretaryPortrait() : breedingYearManager(), nullptr,
                          breedingYearScreen());
        if (askInMessageWindow(
                messageText(item == 0 ? msg::AskSecretaryChoosesSires : msg::AskManagerChoosesSires).c_str(),
                ClearFirst::Yes) != 0) {
            printMessage(messageText(item == 0 ? msg::ManagerChoosesSires : msg::TrainerChoosesSires).c_str(),
                         ClearFirst::Yes, WaitClick::Yes);
            closeMessageWindow();
            return item;
        }
        closeMessageWindow();
    }
}

// Shows the results window when there is a screen, then sums up the outcome in one message.
// Nothing is shown when none of the player's matings were settled.
void showPlayerMatingResults(const SettlementLists& lists) {
    const auto k = static_cast<std::uint32_t>(lists.player.size());
    if (k == 0) return;
    if (hasBreedingYearScreen()) {
        MatingResultsWindow window;
        // The table is put up before the farm manager speaks, so it is already there behind his
        // message; the modal loop starts after the message and only if the window is still open.
        window.showMatingResults(k, lists.player.data());
        showMessageOnce(breedingYearManager(), messageText(msg::MatingResultsIntro).c_str(), breedingYearScreen());
        if (window.isWindowOpen()) runModal(breedingYearScreen());
        window.destroyMatingResultsWindow();
    }
    const std::uint32_t inFoal = lists.playerInFoal;
    std::string text;
    // Several mares get the text for all, none or some: 3 in foal out of 5 takes the last, with
    // the number 3 filled in. A single mare has texts of her own.
    if (k >= 2) {
        text = inFoal == k   ? messageText(msg::MatingAllInFoal)
               : inFoal == 0 ? messageText(msg::MatingNoneInFoal)
                             : formatMessage(msg::MatingSomeInFoal, inFoal);
    } else {
        text = messageText(inFoal == 1 ? msg::MatingOneInFoal : msg::MatingOneBarren);
    }
    showMessageOnce(breedingYearManager(), text.c_str(), breedingYearScreen());
}

}  // namespace

// Creates the year's foals first, then enters the player's white foals and his first own foal in
// the chronicle, and only then reports to the player. The report reads sires and dams from the
// pony records, so the foals must exist by then.
void createFoals() {
    const FoalCrop crop = createFoalCrop();
    for (std::uint16_t pony : crop.whiteOwn) {
        addChronicleEntry(
            formatMessage(msg::ChronicleWhiteFoal, breederName(kPlayerFarm), sireName(ponySire(pony))).data());
    }
    if (crop.firstOwnFoal) addChronicleEntry(formatMessage(msg::ChronicleFirstFoal, breederName(kPlayerFarm)).data());
    announceNewFoals(crop);
}

// The computer farms mate first, since the report needs their result; the player is offered the
// mating trip after it. The status header is redrawn last, so it shows the state after all of
// these steps.
void runAutomaticMating() {
    const ComputerMatingResult result = mateComputerFarms();
    reportStudFeeIncome(result.studFees);
    offerMatingTrip();
    drawStatusHeader();
}

void sellFoalsToComputerOwners() { sellFoalsToOwners(); }

// Asks for a policy only when mares are open, the player can afford it for all n of them, and
// there is a window to ask in. Otherwise, or when he wants nobody, the mares stay unmated and only
// the header is redrawn.
void runMatingPolicyEvent() {
    // The buffer has one entry more than there are mares, so a full list of them cannot overrun
    // it.
    std::vector<std::uint16_t> open(kMareCount + 1);
    const std::uint32_t n = countOpenPlayerMares(open.data(), static_cast<std::uint32_t>(open.size()));
    if (n > 0 && canAffordPolicy(n) && hasBreedingYearScreen()) {
        const int policy = askMatingPolicy();
        if (policy >= 0) matePlayerMaresWithPolicy(static_cast<std::uint32_t>(policy));
    }
    drawStatusHeader();
}

// Settles and reports the player's matings before those of the computer farms; the lists filled by
// the first step are handed on to the last one.
void settleMatingResults() {
    SettlementLists lists = settlePlayerMatings(currentMonth() == 5);
    showPlayerMatingResults(lists);
    settleComputerMatings(lists);
}

// Clears the mark of a full book for every sire id, whoever owns the sire.
void clearStallionBookFullBits() {
    for (std::uint32_t s = 0; s < kSireCount; ++s) setSireBookFull(s, 0);
}

}  // namespace qv
