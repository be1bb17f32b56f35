// The player's side of the new year's turnover of breeding stock and racehorses: the lists of
// his retiring mares, the stallions that left stud, his retiring horses and those he may
// retire now, the revalued fees and values, and his new broodmares and stallions with the
// farm's limits and the imports he may bid for. The rules live in game/rules. Without a
// screen (a run without a window) nobody could answer, so the player's choices keep what he
// has and the world's rules run on.
#include "game/BreedingStockTurnover.h"
#include "MessageIds.h"

#include <vector>

#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/Random.h"
#include "game/ChangeListWindow.h"
#include "game/rules/BreedingStockSurvey.h"
#include "game/rules/NewBreedingStock.h"
#include "game/rules/RacehorseRetirement.h"
#include "game/world/NewYearWorkAreas.h"
#include "platform/SjisLiteral.h"
#include "screens/Services.h"
#include "stable/Services.h"
#include "ui/ListWindow.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "world/Breeders.h"
#include "world/Finders.h"
#include "world/HorseRecords.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Sires.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;

namespace {

plat::WindowHandle turnoverScreen() { return mainWindowHandle(); }
// A main window handle of 0 counts as having no screen. The functions below test this before
// opening lists, so the world updates can still run while the dialogue is skipped.
bool hasTurnoverScreen() { return turnoverScreen() != 0; }
FaceKey turnoverSecretary() { return currentSecretaryPortrait(); }
FaceKey farmManager() { return breederFaceId(kPlayerFarm); }

// True when the player confirms that he is done with the list. The viewing loops call it once a
// list returns without a row, and a "no" sends them round to open the same list again.
bool askDone(const char* title) {
    return askYesNoOnce(turnoverSecretary(), formatMessage(msg::ConfirmCloseListOf, title).c_str(), turnoverScreen()) !=
           0;
}

// Copies the ids and ends them with the kind's "none" id. The list windows get a bare pointer, so
// this last entry marks the end. Counts must therefore come from the vector passed in and not from
// the result, which is one longer: three ids give a list of four.
template <class Id>
std::vector<std::uint16_t> terminatedTurnoverList(const std::vector<Id>& ids, std::uint16_t none) {
    std::vector<std::uint16_t> list(ids.begin(), ids.end());
    list.push_back(none);
    return list;
}

// How many a list opened by a count text holds (its N0: one reads as one).
std::uint32_t turnoverCount(const std::vector<std::uint16_t>& ids) { return static_cast<std::uint32_t>(ids.size()); }

// Carries the position for new stock from createNewBroodmares, which sets it with startNewStock,
// to createNewStallions, which goes on from it. The mares therefore have to be made first;
// otherwise the stallions would start from a cursor left over from an earlier turn or never set.
NewStockCursor stockCursor;

// --- Retiring broodmares and stallions ----------------------------------------------------------

void onShowRetiredBroodmare(std::uint32_t mare) {
    // The mare goes into message slot 0 before the text is built, because messageText is given
    // nothing but the message number. The other card callbacks follow the same order.
    setMessageBroodmare(mare, 0);
    showMessageOnce(farmManager(), messageText(msg::MareRetiredFromStud).c_str(), turnoverScreen());
}

// Shows the list again and again: a pressed row opens the cards from that animal on, and a
// negative result leads to the closing question. It changes no horse data. An empty list returns
// before the introduction, so nothing is announced when no mare retires.
void showRetiredBroodmares(const std::vector<std::uint16_t>& mares) {
    if (mares.empty() || !hasTurnoverScreen()) return;
    std::vector<std::uint16_t> list = terminatedTurnoverList(mares, kNoMare);
    showMessageOnce(turnoverSecretary(), countMessageText(msg::RetiringMaresIntro, turnoverCount(mares)).c_str(),
                    turnoverScreen());
    for (;;) {
        const std::int32_t row = chooseMareIndex({.ids = list.data(),
                                                  .columnMask = kMareColumnsAll,
                                                  .flags = kListChooseOnPress,
                                                  .sortColumn = kMareColumnFarm});
        if (row >= 0) {
            // The card browser takes the row by address, so it gets a local copy. Its final value
            // is dropped here, as the list is simply opened afresh.
            std::uint32_t index = static_cast<std::uint32_t>(row);
            browseMares(static_cast<std::uint32_t>(mares.size()), &index, list.data(), kStudCardViewing,
                        onShowRetiredBroodmare);
            continue;
        }
        if (askDone("引退繁殖牝馬"_sj.c_str())) return;
    }
}

// Picks one of four farewells from two tests: age 20 or more, and a valid successor son. A
// stallion of 20 with a son gets StallionRetiredOldWithSon; one of 19 without a son gets
// StallionRetiredUnpopular. The sire fills message slot 0 and the son slot 1, so the texts can
// name both.
void onShowRetiredStallion(std::uint32_t sire) {
    const std::uint32_t son = successorSon(sire);
    setMessageStallion(sire, 0);
    setMessageStallion(son, 1);
    const bool old = sireAge(sire) >= 20;
    const bool hasSon = isValidSireId(son);
    showMessageOnce(turnoverSecretary(),
                    messageText(old ? (hasSon ? msg::StallionRetiredOldWithSon : msg::StallionRetiredOld)
                                    : (hasSon ? msg::StallionRetiredUnpopularWithSon : msg::StallionRetiredUnpopular))
                        .c_str(),
                    turnoverScreen());
}

// The stallion twin of showRetiredBroodmares, with the same loop and the same early return on an
// empty list or a missing screen. The list shows the sires by farm with the plain fee columns.
void showRetiredStallions(const std::vector<std::uint16_t>& sires) {
    if (sires.empty() || !hasTurnoverScreen()) return;
    std::vector<std::uint16_t> list = terminatedTurnoverList(sires, kNoSire);
    showMessageOnce(turnoverSecretary(), countMessageText(msg::RetiringStallionsIntro, turnoverCount(sires)).c_str(),
                    turnoverScreen());
    for (;;) {
        const std::int32_t row = chooseSireIndex({.ids = list.data(),
                                                  .columnMask = kSireMaskPlainFee,
                                                  .flags = kListChooseOnPress,
                                                  .sortColumn = kSireColumnFarm});
        if (row >= 0) {
            std::uint32_t index = static_cast<std::uint32_t>(row);
            browseStallions(static_cast<std::uint32_t>(sires.size()), &index, list.data(), kStudCardViewing,
                            onShowRetiredStallion);
            continue;
        }
        if (askDone("引退種牡馬"_sj.c_str())) return;
    }
}

// --- The player's retiring racehorses -----------------------------------------------------------

void trainerSays(std::uint32_t horse, MessageNumber message) {
    // Horse and trainer are both placed in slot 0 of their own kind, and the face comes from the
    // same trainer, so the speaker and the names in the text agree.
    setMessageHorse(horse, 0);
    setMessageTrainer(horseTrainer(horse), 0);
    showMessageOnce(trainerFaceId(horseTrainer(horse)), messageText(message).c_str(), turnoverScreen());
}

// Needs a screen but does not test for one; retirePlayerHorses returns before calling it when
// there is none. Nothing is decided here, since these horses are already on the retiring list and
// the player only looks at them.
void showRetiringPlayerHorses(std::vector<std::uint16_t> horses) {
    if (horses.empty()) return;
    std::vector<std::uint16_t> list = terminatedTurnoverList(horses, kNoHorse);
    showMessageOnce(turnoverSecretary(), countMessageText(msg::RetiringHorsesIntro, turnoverCount(horses)).c_str(),
                    turnoverScreen());
    for (;;) {
        const std::int32_t row = chooseHorseIndex({.ids = list.data(),
                                                   .columnMask = kHorseColumnsAll,
                                                   .flags = kListChooseOnPress,
                                                   .sortColumn = kHorseColumnClass});
        // The upper bound keeps the closing kNoHorse entry, which sits at index horses.size(),
        // from being opened as a horse.
        if (row >= 0 && static_cast<std::size_t>(row) < horses.size()) {
            const std::uint32_t horse = list[static_cast<std::size_t>(row)];
            showHorseCard(horse, kHorseCardViewing, 0);
            trainerSays(horse, msg::RetiringHorseFarewell);
            continue;
        }
        if (askYesNoOnce(turnoverSecretary(), messageText(msg::AskRetirementsDone).c_str(), turnoverScreen()) != 0)
            return;
    }
}

// The horses the player marks in the picker; empty when he retires none.
std::vector<std::uint16_t> chooseHorsesToRetire(std::vector<std::uint16_t> horses) {
    // An empty result means that nobody retires, whether there were no candidates or the player
    // declined. The caller can loop over it without a special case.
    if (horses.empty()) return {};
    std::vector<std::uint16_t> list = terminatedTurnoverList(horses, kNoHorse);
    const std::uint32_t n = static_cast<std::uint32_t>(horses.size());
    showMessageOnce(turnoverSecretary(), messageText(msg::AskMoreRetirements).c_str(), turnoverScreen());
    // The first pass starts the picker fresh. Later passes add kListRestore, because the picker is
    // reopened after each card or refused question and the marks made so far must carry over.
    std::uint32_t flags = kListChooseOnPress;
    for (;;) {
        const int result = openHorsePicker({.ids = list.data(),
                                            .limit = n,
                                            .columnMask = kHorseColumnsAll,
                                            .flags = flags,
                                            .sortColumn = kHorseColumnClass});
        flags = kListChooseOnPress | kListRestore;
        // One number carries three outcomes. From kListResultRowBase upwards it is a pressed row,
        // with the row found by subtracting the base; base + 2 is the third horse. A smaller
        // positive number is how many are marked, and zero or less means none were chosen.
        if (result >= kListResultRowBase) {
            const std::uint32_t row = static_cast<std::uint32_t>(result - kListResultRowBase);
            if (row >= n) continue;
            // The mark is taken off while the card is open and set again afterwards, so a horse
            // whose card was viewed comes back marked for retirement. The player still has to
            // confirm the marked count before anything happens.
            ListMarks[row] = 0;
            showHorseCard(list[row],
                          kHorseCardViewing | kHorseCardRotation | kHorseCardNextRace | kHorseCardMemo |
                              kHorseCardSchedule | kHorseCardRetireCode,
                          0);
            trainerSays(list[row], msg::RetireCandidateView);
            ListMarks[row] = 1;
            continue;
        }
        // With nothing marked, "yes" ends the choice with an empty result. "No" returns to the
        // picker, so leaving it by mistake costs nothing.
        if (result <= 0) {
            if (askYesNoOnce(turnoverSecretary(), messageText(msg::AskNoMoreRetirements).c_str(), turnoverScreen()) !=
                0)
                return {};
            continue;
        }
        if (askYesNoOnce(turnoverSecretary(), formatMessage(msg::AskRetireMarked, result).c_str(), turnoverScreen()) !=
            0)
            break;
    }
    std::vector<std::uint16_t> marked;
    // ListMarks runs parallel to list, so mark i belongs to list[i]. It is shared with the list
    // windows, which is why the marks are turned into ids here, before another list can be opened.
    // Stopping at n leaves out the closing entry.
    for (std::uint32_t i = 0; i < n; ++i) {
        if (ListMarks[i] != 0) marked.push_back(list[i]);
    }
    return marked;
}

// --- New broodmares and stallions ---------------------------------------------------------------

void onShowNewBroodmare(std::uint32_t mare) {
    setMessageBroodmare(mare, 0);
    // The former owner is read from the new year's work area by the mare's new id. That area must
    // still hold this year's data when the card is shown. The owner decides who speaks: the
    // secretary for the player's own mare, the former owner for an entrusted one.
    const std::uint32_t owner = newYearAreaShort(new_year_areas::kFormerOwners, mare);
    if (owner == kPlayerOwner) {
        showMessageOnce(turnoverSecretary(), messageText(msg::MareReturnsToFarm).c_str(), turnoverScreen());
    } else {
        showMessageOnce(ownerFaceId(owner), messageText(msg::MareEntrusted).c_str(), turnoverScreen());
    }
}

void onShowNewStallion(std::uint32_t sire) {
    setMessageStallion(sire, 0);
    const std::uint32_t owner = newYearAreaShort(new_year_areas::kFormerOwners, sire);
    if (owner == kPlayerOwner) {
        showMessageOnce(turnoverSecretary(), messageText(msg::PlayerHorseToStud).c_str(), turnoverScreen());
    } else if (owner == kClubOwner) {
        showMessageOnce(ownerFaceId(kClubOwner), messageText(msg::ClubRunnerToStud).c_str(), turnoverScreen());
    } else {
        // The farm is put into the message only for a horse from another owner; the player's and
        // the club's texts are shown without setting it.
        setMessageBreeder(sireFarm(sire), 0);
        showMessageOnce(turnoverSecretary(), messageText(msg::HorseToStudElsewhere).c_str(), turnoverScreen());
    }
}

// Gathers what differs between mares and stallions, so that one set of functions serves both.
// mares selects the matching list, card and rule calls, limit is the number the player's farm may
// keep, and the rest are texts and the mode of the sale result window. A new difference belongs
// here or behind a test of mares.
struct StudKind {
    bool mares;
    std::uint32_t limit;
    MessageNumber newOpening;
    const char* newTitle;
    MessageNumber releaseOpening;
    std::uint32_t saleMode;
    MessageNumber saleMessage;
};
const StudKind kMareKind{true, kPlayerFarmMareLimit, msg::NewMaresIntro, "新繁殖牝馬"_sj.c_str(), msg::MaresToRelease,
                         1,    msg::MareSaleResult};
const StudKind kSireKind{
    false, kPlayerFarmStallionLimit, msg::NewStallionsIntro, "新種牡馬"_sj.c_str(), msg::StallionsToRelease,
    2,     msg::StallionSaleResult};

// The two kinds end their lists with different ids, so a list built for one must not be handed to
// the window of the other.
std::uint16_t noneOf(const StudKind& kind) { return static_cast<std::uint16_t>(kind.mares ? kNoMare : kNoSire); }

std::int32_t chooseStud(const StudKind& kind, std::uint16_t* list) {
    if (kind.mares) {
        return chooseMareIndex(
            {.ids = list, .columnMask = kMareColumnsAll, .flags = kListChooseOnPress, .sortColumn = kMareColumnFarm});
    }
    return chooseSireIndex(
        {.ids = list, .columnMask = kSireMaskPlainFee, .flags = kListChooseOnPress, .sortColumn = kSireColumnFarm});
}

// The list of up to limit marks, sorted by farm.
int runStudList(const StudKind& kind, std::uint16_t* list, std::uint32_t limit, std::uint32_t flags) {
    if (kind.mares) {
        return runMareList({.ids = list,
                            .limit = limit,
                            .columnMask = kMareColumnsAll,
                            .flags = flags,
                            .sortColumn = kMareColumnFarm});
    }
    return runSireList(
        {.ids = list, .limit = limit, .columnMask = kSireMaskPlainFee, .flags = flags, .sortColumn = kSireColumnFarm});
}

int browseStudForTurnover(const StudKind& kind, std::uint32_t count, std::uint32_t* index, const std::uint16_t* list,
                          std::uint32_t flags, StudCardComment comment) {
    return kind.mares ? browseMares(count, index, list, flags, comment)
                      : browseStallions(count, index, list, flags, comment);
}

// Shows the player the animals that have just come to stud. It only informs: the limit is applied
// later by enforcePlayerFarmLimit, so a list longer than the farm can hold is fine here.
void showNewStud(const StudKind& kind, const std::vector<std::uint16_t>& ids) {
    if (ids.empty() || !hasTurnoverScreen()) return;
    std::vector<std::uint16_t> list = terminatedTurnoverList(ids, noneOf(kind));
    showMessageOnce(turnoverSecretary(), countMessageText(kind.newOpening, turnoverCount(ids)).c_str(),
                    turnoverScreen());
    for (;;) {
        const std::int32_t row = chooseStud(kind, list.data());
        if (row >= 0) {
            std::uint32_t index = static_cast<std::uint32_t>(row);
            browseStudForTurnover(kind, static_cast<std::uint32_t>(ids.size()), &index, list.data(), kStudCardViewing,
                                  kind.mares ? onShowNewBroodmare : onShowNewStallion);
            continue;
        }
        if (askDone(kind.newTitle)) return;
    }
}

std::vector<std::uint16_t> playerFarmStock(const StudKind& kind) {
    // Sized for every record of the kind plus one entry, since the finder writes through a bare
    // pointer and cannot grow the buffer. resize then cuts it to the n ids found, so size() is the
    // real count.
    std::vector<std::uint16_t> ids(kind.mares ? kMareCount + 1 : kSireCount + 1);
    const std::uint32_t n = kind.mares ? findFarmMaresByFlags(0, kPlayerFarm, ids.data())
                                       : findFarmSiresByFlags(0, kPlayerFarm, ids.data());
    ids.resize(n);
    return ids;
}

void onShowMareToRelease(std::uint32_t mare) {
    setMessageBroodmare(mare, 0);
    const std::uint32_t sire = mareMatingSire(mare);
    // The in-foal text needs both a pregnancy value of 1 and a valid mating sire. Without a valid
    // sire the general text is used, and no stallion is placed in the message.
    const bool inFoal = marePregnancy(mare) == 1 && isValidSireId(sire);
    if (inFoal) setMessageStallion(sire, 0);
    showMessageOnce(farmManager(), messageText(inFoal ? msg::MareInFoalView : msg::MareKeepView).c_str(),
                    turnoverScreen());
}

void onShowStallionToRelease(std::uint32_t sire) {
    setMessageStallion(sire, 0);
    showMessageOnce(farmManager(), messageText(msg::StallionKeepView).c_str(), turnoverScreen());
}

// The player marks the animals to release until at most the limit stay; the marked ones.
std::vector<std::uint16_t> chooseStudToRelease(const StudKind& kind, std::vector<std::uint16_t> ids) {
    // Expects more animals than the limit, as enforcePlayerFarmLimit ensures. With 12 animals and
    // a limit of 10 the opening gives 12 and 2; with fewer than the limit the unsigned c -
    // kind.limit would wrap to a huge number.
    const std::uint32_t c = static_cast<std::uint32_t>(ids.size());
    std::vector<std::uint16_t> list = terminatedTurnoverList(ids, noneOf(kind));
    showMessageOnce(farmManager(), formatMessage(kind.releaseOpening, c, c - kind.limit).c_str(), turnoverScreen());
    // kListNoCancel is set on the first pass and kept on later ones, because the excess has to be
    // dealt with before the new year can go on.
    std::uint32_t flags = kListChooseOnPress | kListNoCancel;
    for (;;) {
        const int result = runStudList(kind, list.data(), c, flags);
        flags = kListChooseOnPress | kListRestore | kListNoCancel;
        if (result >= kListResultRowBase) {
            std::uint32_t row = static_cast<std::uint32_t>(result - kListResultRowBase);
            if (row >= c) continue;
            // The old row is unmarked before the card opens, and row is passed by address. The
            // mark afterwards therefore goes to the row the card browser leaves in it, which need
            // not be the one pressed. Closing the card leaves the pressed row unmarked.
            ListMarks[row] = 0;
            const int card = browseStudForTurnover(
                kind, c, &row, list.data(),
                kind.mares ? kStudCardViewing | kMareCardSell266 : kStudCardViewing | kStallionCardTalk265,
                kind.mares ? onShowMareToRelease : onShowStallionToRelease);
            if (card != kCardClosed && row < c) ListMarks[row] = 1;
            if (kind.mares) {
                reselectMareRow(static_cast<int>(row));
            } else {
                redrawSireListRow(static_cast<int>(row));
            }
            continue;
        }
        // A result of zero or less becomes 0 marks, so the check never sees a negative number
        // turned into a large unsigned one.
        const std::uint32_t k = result > 0 ? static_cast<std::uint32_t>(result) : 0;
        const ReleaseCheck check = releaseCheck(c, k, kind.limit);
        // Too few marks sends the player back to the list with his marks kept. This is what holds
        // the farm to its limit: the loop ends only on a "yes" after the check has passed.
        if (check == ReleaseCheck::TooFew) {
            showMessageOnce(turnoverSecretary(), formatMessage(msg::MaresOverLimit, kind.limit, c - kind.limit).c_str(),
                            turnoverScreen());
            continue;
        }
        openMessageWindow(turnoverSecretary(), nullptr, turnoverScreen());
        // Releasing the whole stock is allowed but asked in its own words, so the player notices
        // that no animal of the kind would stay.
        const bool all = check == ReleaseCheck::All;
        const bool yes =
            askInMessageWindow(
                (all ? messageText(msg::AskReleaseAllMares) : formatMessage(msg::AskReleaseMarkedMares, k)).c_str(),
                ClearFirst::Yes) != 0;
        if (yes)
            printMessage(
                (all ? messageText(msg::AllMaresReleased) : formatMessage(msg::MarkedMaresReleased, k)).c_str(),
                ClearFirst::Yes, WaitClick::Yes);
        // The window stays open across the question and the reply so that both appear in one box,
        // and is closed whichever answer is given, before the list can reopen.
        closeMessageWindow();
        if (yes) break;
    }
    std::vector<std::uint16_t> marked;
    for (std::uint32_t i = 0; i < c; ++i) {
        if (ListMarks[i] != 0) marked.push_back(list[i]);
    }
    return marked;
}

// Moves the released animals to other farms and pays the player. The value of each is taken before
// its farm changes, and values stays in the order of ids because the result window reads the two
// side by side.
void releaseStudToFarms(const StudKind& kind, const std::vector<std::uint16_t>& ids) {
    if (ids.empty()) return;
    std::vector<std::uint32_t> values;
    std::uint32_t total = 0;
    const std::vector<std::uint16_t> farms = listBreedingFarms(0, false);
    std::size_t next = 0;
    for (std::uint16_t id : ids) {
        const std::uint32_t value = kind.mares ? releasedMareValue(id) : releasedStallionValue(id);
        values.push_back(value);
        total += value;
        if (kind.mares) {
            const std::uint32_t farm = farms.empty() ? kNoBreeder : farms[next];
            // Deals the mares out to the farms in turn, starting again at the first. With three
            // farms, five mares go to farms 0, 1, 2, 0 and 1 of the list. With no farms at all
            // they get kNoBreeder, and the modulo by zero is avoided.
            if (!farms.empty()) next = (next + 1) % farms.size();
            setMareFarm(id, farm);
        } else {
            setSireFarm(id, releasedStallionFarm(id));
        }
    }
    // The total is credited in one sum before the header is redrawn, so the header already shows
    // the new money while the sale results are on screen.
    addPlayerMoney(total);
    drawStatusHeader();
    SaleResultWindow window;
    window.openSaleResults(ids.data(), values.data(), static_cast<std::uint32_t>(ids.size()), total, kind.saleMode);
    showMessageOnce(turnoverSecretary(), messageText(kind.saleMessage).c_str(), turnoverScreen());
    // The modal loop runs only if the window really opened; otherwise there would be no window to
    // end it. ids and values outlive the window, which was given pointers into them.
    if (window.isWindowOpen()) runModal(turnoverScreen());
    window.closeSaleResults();
}

// The player's count of the kind after the releases the limit called for.
std::uint32_t enforcePlayerFarmLimit(const StudKind& kind) {
    // The stock is read afresh on each call, so animals bought or added since the last check are
    // counted.
    const std::vector<std::uint16_t> ids = playerFarmStock(kind);
    const std::uint32_t c = static_cast<std::uint32_t>(ids.size());
    // Without a screen the full count is returned even when it is above the limit. Callers must
    // not take the result as proof that the limit holds.
    if (c <= kind.limit || !hasTurnoverScreen()) return c;
    const std::vector<std::uint16_t> released = chooseStudToRelease(kind, ids);
    releaseStudToFarms(kind, released);
    return c - static_cast<std::uint32_t>(released.size());
}

// --- Imports --------------------------------------------------------------------------------------

void describeImportedBroodmare(std::uint32_t mare) {
    openMessageWindow(turnoverSecretary(), nullptr, turnoverScreen());
    setMessageBroodmare(mare, 0);
    const std::uint32_t win = mareMainWinNameId(mare);
    // 0xFFFF stands for no main win. The race name is looked up only when there is one.
    if (win != 0xFFFF) {
        printMessage(formatMessage(msg::ImportMareWonRace, mareMainWinName(mare)).c_str(), ClearFirst::Yes,
                     WaitClick::Yes);
    } else {
        printMessage(messageText(msg::ImportMareForeign).c_str(), ClearFirst::Yes, WaitClick::Yes);
    }
    sayWithFace(farmManager(), messageText(msg::ImportMareManagerView).c_str(), ClearFirst::Yes, WaitClick::Yes);
    if (isClubActive())
        sayWithFace(ownerFaceId(kClubOwner), messageText(msg::ImportMareClubRemark).c_str(), ClearFirst::Yes,
                    WaitClick::Yes);
    closeMessageWindow();
}

void describeImportedStallion(std::uint32_t sire) {
    openMessageWindow(turnoverSecretary(), nullptr, turnoverScreen());
    setMessageStallion(sire, 0);
    // The first thing worth telling wins: notable offspring, then a main win of his own, then a
    // hopeful remark. A stallion with both offspring and a win is introduced by his offspring.
    if (sireNotableOffspringNameId(sire, 0) != 0xFFFF) {
        printMessage(messageText(msg::ImportSireOfWinners).c_str(), ClearFirst::Yes, WaitClick::Yes);
    } else if (sireMainWin(sire, 0) != 0xFFFF) {
        printMessage(formatMessage(msg::ImportSireWonRace, sireMainWinName(sire, 0)).c_str(), ClearFirst::Yes,
                     WaitClick::Yes);
    } else {
        printMessage(messageText(msg::ImportSireHopeful).c_str(), ClearFirst::Yes, WaitClick::Yes);
    }
    const std::uint32_t line = sireBloodLine(sire);
    // A line counts as rare with fewer than 7 stallions in the work area's count for Japan: 6
    // gives the rare text, 7 the common one. The counts must be filled before imports are offered.
    const bool rare = newYearAreaShort(new_year_areas::kJapanLineStallionCounts, line) < 7;
    sayWithFace(farmManager(), messageText(rare ? msg::ImportSireLineRare : msg::ImportSireLineCommon).c_str(),
                ClearFirst::Yes, WaitClick::Yes);
    if (isClubActive())
        sayWithFace(ownerFaceId(kClubOwner), messageText(msg::ImportSireClubRemark).c_str(), ClearFirst::Yes,
                    WaitClick::Yes);
    closeMessageWindow();
}

std::uint32_t importPrice(const StudKind& kind, std::uint32_t id) {
    return kind.mares ? importedBroodmarePrice(id) : importedStallionPrice(id);
}
// Holds back 50 of the player's money: with 120 he can meet a price of 70 but not 71. At 50 or
// less nothing is available, and the test before the subtraction keeps it from going below zero.
bool canAfford(std::uint32_t price) { return (playerMoney() > 50 ? playerMoney() - 50 : 0) >= price; }

// The card callback receives only an id, so the kind reaches describeImport through this pointer.
// It has to be set before cards with that callback are opened, as chooseImports and offerImports
// do. The StudKind must outlive the browsing; the two constants above do.
const StudKind* describedKind = nullptr;
void describeImport(std::uint32_t id) {
    if (describedKind != nullptr && describedKind->mares) {
        describeImportedBroodmare(id);
    } else {
        describeImportedStallion(id);
    }
}

// Lets the player mark the imports he will bid for; it buys nothing. owned is his present count of
// the kind and serves only to word the final question.
std::vector<std::uint16_t> chooseImports(const StudKind& kind, const std::vector<std::uint16_t>& ids,
                                         std::uint32_t owned) {
    const std::uint32_t c = static_cast<std::uint32_t>(ids.size());
    std::vector<std::uint16_t> list = terminatedTurnoverList(ids, noneOf(kind));
    describedKind = &kind;
    std::uint32_t flags = kListChooseOnPress;
    for (;;) {
        const int result = runStudList(kind, list.data(), c, flags);
        flags = kListChooseOnPress | kListRestore;
        if (result >= kListResultRowBase) {
            std::uint32_t row = static_cast<std::uint32_t>(result - kListResultRowBase);
            if (row >= c) continue;
            ListMarks[row] = 0;
            const int card =
                browseStudForTurnover(kind, c, &row, list.data(),
                                      kind.mares ? kStudCardViewing | kMareCardChoose267 | kMareCardTalk268
                                                 : kStudCardViewing | kStudCardChoose | kStallionCardTalk265,
                                      describeImport);
            // Leaving the card without choosing keeps the row unmarked. The range is tested again
            // because the browser may have changed row through the pointer.
            if (card == kCardClosed || row >= c) continue;
            const std::uint32_t price = importPrice(kind, list[row]);
            if (!canAfford(price)) {
                setMessageBreeder(kPlayerFarm, 0);
                showMessageOnce(turnoverSecretary(), messageText(msg::MareUnaffordable).c_str(), turnoverScreen());
                // The row may differ from the one cleared before the card opened, and may carry a
                // mark from an earlier pass, so it is cleared here as well.
                ListMarks[row] = 0;
            } else {
                showMessageOnce(turnoverSecretary(), formatMessage(msg::AuctionPriceIs, price).c_str(),
                                turnoverScreen());
                ListMarks[row] = 1;
            }
            continue;
        }
        if (result > 0) {
            const std::uint32_t k = static_cast<std::uint32_t>(result);
            // Going over the limit is pointed out but not refused. With a limit of 10, 8 owned and
            // 3 marked, the question speaks of 1 too many, and "yes" still goes on to the
            // auctions. enforcePlayerFarmLimit afterwards deals with any real excess, since not
            // every bid need win.
            const std::string question =
                owned + k <= kind.limit
                    ? formatMessage(msg::AskJoinAuctionOf, k)
                    : formatMessage(kind.mares ? msg::TooManyMares : msg::TooManyStallions, owned + k - kind.limit);
            if (askYesNoOnce(turnoverSecretary(), question.c_str(), turnoverScreen()) != 0) break;
            continue;
        }
        if (askYesNoOnce(turnoverSecretary(), messageText(msg::AskBuyNone).c_str(), turnoverScreen()) != 0) return {};
    }
    std::vector<std::uint16_t> marked;
    for (std::uint32_t i = 0; i < c; ++i) {
        if (ListMarks[i] != 0) marked.push_back(list[i]);
    }
    return marked;
}

// Stallions have a fixed set of bidders, whatever the id. For mares the number grows with ability.
std::vector<std::uint16_t> bidders(const StudKind& kind, std::uint32_t id) {
    if (!kind.mares) return {kStallionImportBidders.begin(), kStallionImportBidders.end()};
    std::vector<std::uint16_t> farms = listBreedingFarms(0, true);
    // A mare of ability 60 gives a bound of 60 / 20 + 2 = 5; if 3 is drawn, the first 3 + 4 = 7
    // farms bid. The minimum with farms.size() matters because resize would otherwise add entries
    // of 0, which would be taken for breeder ids.
    const std::uint32_t r = randomBelow(mareAbility(id) / 20 + 2);
    farms.resize(std::min<std::size_t>(r + 4, farms.size()));
    return farms;
}

// Runs the auctions for the chosen imports, then places the rest. Without a screen chosen is
// empty, so no auction is held, but the placing still happens and no import is left without a
// home.
void buyImports(const StudKind& kind, const std::vector<std::uint16_t>& imports,
                const std::vector<std::uint16_t>& chosen) {
    for (std::uint16_t id : chosen) {
        const std::uint32_t price = importPrice(kind, id);
        // Checked again for each animal because the choice tested one price at a time, not their
        // sum. An animal the player cannot pay for now is skipped, and the later ones still get
        // their turn.
        if (!canAfford(price)) {
            showMessageOnce(turnoverSecretary(), messageText(msg::HorseUnaffordable).c_str(), turnoverScreen());
            continue;
        }
        if (kind.mares) {
            setMessageBroodmare(id, 0);
        } else {
            setMessageStallion(id, 0);
        }
        showMessageOnce(turnoverSecretary(),
                        messageText(kind.mares ? msg::MareAuctionStarts : msg::StallionAuctionStarts).c_str(),
                        turnoverScreen());
        std::vector<std::uint16_t> farms = bidders(kind, id);
        // The bidders are passed as a bare pointer, so kNoBreeder closes the list.
        farms.push_back(kNoBreeder);
        const std::uint32_t won =
            kind.mares ? bidForMare(id, price, farms.data(), 1) : bidForStallion(id, price, farms.data());
        // The farm is read after the auction, so the count goes to the farm the mare belongs to
        // once the bid is won. A lost bid adds nothing here.
        if (won != 0 && kind.mares) countFarmMare(mareFarm(id));
    }
    if (kind.mares) {
        placeUnboughtBroodmareImports(imports);
    } else {
        placeUnboughtStallionImports(imports);
    }
    if (hasTurnoverScreen()) drawStatusHeader();
}

// Takes one year's imports of a kind from announcement through auction to the final limit check.
// With no imports it returns at once, as the caller has already applied the limit to the stock he
// has.
void offerImports(const StudKind& kind, const std::vector<std::uint16_t>& imports, std::uint32_t owned) {
    if (imports.empty()) return;
    std::vector<std::uint16_t> chosen;
    if (hasTurnoverScreen()) {
        const char* what = kind.mares ? "繁殖牝馬"_sj.c_str() : "種牡馬"_sj.c_str();
        const bool small = breederSizeClass(kPlayerFarm) == 0;
        // The list that follows may hold one import: the opening reads as one then.
        setMessageNumber(turnoverCount(imports), 0);
        showMessageOnce(turnoverSecretary(),
                        formatMessage(small ? msg::ImportArrivedStallion : msg::ImportArrivedMare, what).c_str(),
                        turnoverScreen());
        // A farm of size class 0 may look at the imports but not bid: its card flags have no
        // choosing option and chosen stays empty. buyImports then places all of them elsewhere.
        if (small) {
            describedKind = &kind;
            std::vector<std::uint16_t> list = terminatedTurnoverList(imports, noneOf(kind));
            const char* title = kind.mares ? "輸入繁殖牝馬"_sj.c_str() : "輸入種牡馬"_sj.c_str();
            for (;;) {
                const std::int32_t row = chooseStud(kind, list.data());
                if (row >= 0) {
                    std::uint32_t index = static_cast<std::uint32_t>(row);
                    browseStudForTurnover(
                        kind, static_cast<std::uint32_t>(imports.size()), &index, list.data(),
                        kind.mares ? kStudCardViewing | kMareCardTalk268 : kStudCardViewing | kStallionCardTalk265,
                        describeImport);
                    continue;
                }
                if (askDone(title)) break;
            }
        } else {
            chosen = chooseImports(kind, imports, owned);
        }
    }
    buyImports(kind, imports, chosen);
    // Must follow the purchases, since these can lift the farm above its limit again. The first
    // check, made by the caller, covered only the stock before the imports.
    enforcePlayerFarmLimit(kind);
}

}  // namespace

void retireBroodmares() {
    // The survey decides who retires, the list shows the player's mares while their records are
    // still intact, and only then are they retired. Retiring them first could leave the cards with
    // nothing to show.
    const std::vector<std::uint16_t> players = surveyBroodmares();
    showRetiredBroodmares(players);
    retireListedMares(players);
}

std::uint32_t retireStallions(std::array<std::uint32_t, 3>& slotCounts) {
    const StallionSurvey survey = surveyStallions();
    // slotCounts is handed back for createNewStallions, so this has to run earlier in the same
    // turnover. The return value is the survey's free slots, a separate figure.
    slotCounts = survey.slotCounts;
    rebranchSireLines();
    showRetiredStallions(survey.retiredInJapan);
    forgetRetiredStallionsOnWatchList();
    return survey.freeSlots;
}

void retirePlayerHorses() {
    // Last year's marks are cleared first, so the horses retired at the end of this function are
    // the only ones marked for this year.
    clearRetiredByPlayer();
    const std::vector<std::uint16_t> retiring = retireSevenYearOldPlayerHorses();
    if (!hasTurnoverScreen()) return;
    showRetiringPlayerHorses(retiring);
    // The candidates are gathered after the seven-year-olds have been retired and shown. Without a
    // screen this line is not reached, and no horse beyond those is retired.
    for (std::uint16_t horse : chooseHorsesToRetire(playerRetirementCandidates())) retireByPlayer(horse);
}

void revalueBreedingStock() {
    // The revaluation itself runs with or without a screen; only the two lists of changes are
    // skipped. Each old value sits at the same index as its animal, so the arrays must be kept in
    // the same order.
    const RevaluationLists lists = revaluePlayerVisibleStock();
    if (!hasTurnoverScreen()) return;
    showStudFeeChanges(static_cast<std::uint32_t>(lists.sires.size()), lists.sires.data(), lists.oldFeeUnits.data());
    showValuationChanges(static_cast<std::uint32_t>(lists.mares.size()), lists.mares.data(), lists.oldValues.data());
}

void createNewBroodmares() {
    // Resets the cursor that createNewStallions goes on using, so this has to be called before it
    // each year.
    stockCursor = startNewStock();
    const NewBroodmares made = createBroodmaresFromRetired(stockCursor);
    showNewStud(kMareKind, made.players);
    // The limit is applied between the player's own new mares and the imports, so owned is his
    // count after any releases when the auction question is worded.
    const std::uint32_t owned = enforcePlayerFarmLimit(kMareKind);
    offerImports(kMareKind, made.imports, owned);
}

void createNewStallions(const std::array<std::uint32_t, 3>& slotCounts) {
    // Works on a copy because the parameter is const: whatever the steps below do to counts, the
    // caller's array stays as it was.
    std::array<std::uint32_t, 3> counts = slotCounts;
    RetirementGroups groups;
    // The groups are filled once and then shared by the Japanese, imported and foreign stallions.
    // The three steps also share stockCursor, so changing their order would change which stock
    // each of them takes.
    groupRetiredHorses(groups);
    const JapaneseStallions japan = createJapaneseStallions(counts[0], groups, stockCursor);
    showNewStud(kSireKind, japan.made);
    const std::uint32_t owned = enforcePlayerFarmLimit(kSireKind);
    // Imports are drawn up only after the player has brought his own stallions within the limit,
    // and they depend on the Japanese stallions just made.
    const std::vector<std::uint16_t> imports = importStallionsForJapan(japan, groups, stockCursor);
    offerImports(kSireKind, imports, owned);
    createForeignStallions(counts, groups, stockCursor);
}

}  // namespace qv
