/*
 * Carries the racing world over from one year to the next: old horses and jockeys leave, the
 * breeding stock is revalued and refilled, and the young horses are sold or become racehorses.
 * runNewYear fixes the order, and the steps hand on their work mainly through the shared world
 * tables, with a few results passed directly, such as the stallion slot counts and the jockey
 * lists. Dialogue steps first set the horse, person or foal a message is about, then show its
 * text. The search functions likewise leave their pick in shared variables that are read straight
 * after the search. The sale, the jockey lists and the placing of the player's yearlings are left
 * out without a main window.
 */
#include "game/NewYear.h"

#include <array>
#include <vector>

#include "MessageIds.h"
#include "breeding/rules/AncestorMarks.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "events/Services.h"
#include "game/BreedingStockTurnover.h"
#include "game/rules/FoalSale.h"
#include "game/rules/JockeyTurnover.h"
#include "game/rules/RacingWorldRenewal.h"
#include "game/rules/RecordsRenewal.h"
#include "game/rules/Yearlings.h"
#include "game/world/GameState.h"
#include "game/world/NewYearWorkAreas.h"
#include "honours/world/Chronicle.h"
#include "platform/SjisLiteral.h"
#include "programme/world/ResultHistory.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "screens/Services.h"
#include "stable/Services.h"
#include "stable/world/HorseMemo.h"
#include "ui/ListWindow.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "ui/views/NameEntryWindow.h"
#include "world/Breeders.h"
#include "world/Finders.h"
#include "world/FoalSlots.h"
#include "world/HorseNames.h"
#include "world/HorseRecords.h"
#include "world/Jockeys.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Ponies.h"
#include "world/StableSlots.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint32_t kOldestResultPlane = 4;
// The bound is inclusive: at a fame of 5000 the rookie speaks to the player himself, at 4999 the
// secretary brings the news instead.
constexpr std::uint32_t kFameToGreetRookies = 5000;

plat::WindowHandle newYearScreen() { return mainWindowHandle(); }
// The lists and questions wait for the player's answer; without a screen (a run without a
// window) nobody could give one, so those steps keep what the player has and go on.
bool hasNewYearScreen() { return newYearScreen() != 0; }
FaceKey newYearSecretary() { return currentSecretaryPortrait(); }

// The secretary's words in a window of their own, printed and waited on.
void sayAsSecretary(const char* text) {
    openMessageWindow(newYearSecretary(), nullptr, newYearScreen());
    printMessage(text, ClearFirst::Yes, WaitClick::Yes);
    closeMessageWindow();
}

// Stops at the first unused slot. placePlayerYearlings asks again for each yearling, because every
// horse it places takes a slot through addOwnHorse.
bool hasFreeStableSlot() {
    for (std::uint32_t slot = 0; slot < kStableSlotCount; ++slot) {
        if (!isOwnHorseSlotUsed(slot)) return true;
    }
    return false;
}

// The test lets runNewYear call this whether or not an earlier step left the message window open.
void closeNewYearMessageWindow() {
    if (gameMessageWindow().isMessageWindowOpen()) closeMessageWindow();
}

// --- The future of the retired horses, the prize-money record ---------------------------------

void showRetiredHorsesFuture() {
    // One review serves both halves of the method: the kind of future told for each of the
    // player's horses is worked out against the whole review, and the two featured places come
    // from it as well.
    const RetiredHorseReview review = reviewRetiredHorses();
    // Opening the window only for a non-empty list keeps an empty window off the screen. It then
    // stays open for all the horses, one click each.
    if (!review.playersHorses.empty()) {
        openMessageWindow(newYearSecretary(), nullptr, newYearScreen());
        for (std::uint16_t horse : review.playersHorses) {
            const std::uint32_t kind = retiredHorseFutureKind(horse, review);
            setMessageHorse(horse, 0);
            printMessage(formatMessage(retiredHorseFutureMessage(kind), horseRegionName(horse)).c_str(),
                         ClearFirst::Yes, WaitClick::Yes);
        }
        closeMessageWindow();
    }
    for (std::uint32_t slot = 0; slot < 2; ++slot) {
        const std::uint32_t horse = review.featured[slot];
        // An unfilled place holds no valid horse; skipping it here also keeps its id from being
        // stored as a featured horse.
        if (!isValidHorseId(horse)) continue;
        storeFeaturedHorse(slot, horse);
        // The player's own horse goes into the chronicle and the club's horse is announced by the
        // club owner. A featured horse of anybody else is stored without a word.
        if (isPlayersHorse(horse)) {
            addChronicleEntry(formatMessage(msg::ChronicleRetiredToStud, playerCrownName(0), horseName(horse)).data());
        } else if (horseOwner(horse) == kClubOwner) {
            setMessageHorse(horse, 0);
            showMessageOnce(ownerFaceId(kClubOwner),
                            formatMessage(msg::ClubHorseToStud, horseRegionName(horse)).c_str(), newYearScreen());
        }
    }
}

void updateRecordEarner() {
    // The comparison and the chronicle entry must come before setPrizeMoneyRecord, which replaces
    // the record being compared against. Name and prize money are read from the horse itself, so
    // renewPeopleAtNewYear calls this ahead of purgeRetiredHorses.
    const std::uint32_t best = bestRetiredEarner();
    noteLegendRetirement();
    if (!beatsPrizeMoneyRecord(best)) return;
    addChronicleEntry(formatMessage(msg::ChroniclePrizeRecord, horseName(best), horsePrizeMoney(best)).data());
    setPrizeMoneyRecord(best);
}

// --- The year-end sale of the young horses ----------------------------------------------------

void foalCardComment(std::uint32_t pony) {
    // Handed to browseYoungHorses as the talk for a foal's card. Foal, sire and dam are all set
    // before the window opens, since the texts that follow speak of them.
    setMessageFoal(pony, 0);
    setMessageStallion(ponySire(pony), 0);
    setMessageBroodmare(ponyDam(pony), 0);
    openMessageWindow(newYearSecretary(), nullptr, newYearScreen());
    // A foal on the player's own farm is also spoken of by the farm's manager; for a foal boarded
    // elsewhere the secretary does all the talking.
    if (isPlayerFarm(ponyFarm(pony))) {
        printMessage(messageText(msg::FoalHomeBredView).c_str(), ClearFirst::Yes, WaitClick::Yes);
        sayWithFace(breederFaceId(kPlayerFarm), messageText(msg::FoalManagerView).c_str(), ClearFirst::Yes,
                    WaitClick::Yes);
    } else {
        printMessage(messageText(msg::FoalParents).c_str(), ClearFirst::Yes, WaitClick::Yes);
        printMessage(messageText(msg::FoalBoardedView).c_str(), ClearFirst::Yes, WaitClick::Yes);
    }
    if (isClubActive())
        sayWithFace(ownerFaceId(kClubOwner), messageText(msg::FoalClubOffer).c_str(), ClearFirst::Yes, WaitClick::Yes);
    closeMessageWindow();
}

// The player's choice on the list: the young horses to sell moved to the front of the list;
// their number.
std::uint32_t chooseFoalsToSell(std::uint32_t count, std::uint16_t* list) {
    // The caller's list is reordered in place, and the returned number says how many entries from
    // the front are to be sold. The loop ends only on a confirmed answer: sell all, or keep the
    // marked ones.
    PonyListRun window(list, count, kPonyColumnsAll, kPonyColumnPrice);
    std::uint16_t options = kListChooseOnPress;
    for (;;) {
        const int result = window.run(options);
        // The first run goes without kListRestore; each later one asks for it, because the player
        // is coming back from a card, a question or a refusal.
        options = kListChooseOnPress | kListRestore;
        // One number carries several meanings: foalSaleStep sorts them, and the case then reads
        // the result either as a row or as the count of marked horses.
        switch (foalSaleStep(result)) {
            case FoalSaleStep::AskSellAll:
                if (askYesNoOnce(newYearSecretary(), countMessageText(msg::AskSellAll, count).c_str(),
                                 newYearScreen()) != 0) {
                    sayAsSecretary(countMessageText(msg::AllSold, count).c_str());
                    return count;
                }
                break;
            case FoalSaleStep::ShowCard: {
                // Rows are reported from kListResultRowBase upwards, so a result equal to the base
                // is row 0 and base + 3 is row 3.
                std::uint32_t row = static_cast<std::uint32_t>(result - kListResultRowBase);
                if (row >= count) break;
                // The mark means "keep". It is taken off before the card opens, so closing the
                // card on a marked foal leaves it unmarked, that is, for sale.
                ListMarks[row] = 0;
                // The row goes in by pointer and may come back changed when the player leafs
                // through the cards, hence the second bounds test. If row 2 was opened and the
                // player confirms at row 4, row 2 ends unmarked and row 4 marked.
                if (browseYoungHorses(count, &row, list, 25102, nullptr, foalCardComment) != kCardClosed &&
                    row < count) {
                    setMessageFoal(list[row], 0);
                    showMessageOnce(newYearSecretary(), messageText(msg::FoalKept).c_str(), newYearScreen());
                    ListMarks[row] = 1;
                }
                break;
            }
            case FoalSaleStep::RefuseTooMany:
                sayAsSecretary(countMessageText(msg::TooManyMarked, static_cast<std::uint32_t>(result)).c_str());
                break;
            case FoalSaleStep::AskKeep:
                if (askYesNoOnce(newYearSecretary(),
                                 countMessageText(msg::AskKeepMarked, static_cast<std::uint32_t>(result)).c_str(),
                                 newYearScreen()) != 0) {
                    sayAsSecretary(
                        countMessageText(msg::MarkedKeptRestSold, static_cast<std::uint32_t>(result)).c_str());
                    // Unmarked horses are the ones sold. With 5 foals and rows 1 and 3 marked, the
                    // other three move to the front and 3 is returned.
                    return moveUnmarkedToFront(list, count, ListMarks);
                }
                break;
        }
    }
}

// The sale has already been made when this runs; it only reports it. The ids and prices are split
// into two arrays with matching positions, and both are declared before the window that gets their
// raw pointers, so they outlive it.
void showSaleResults(const std::vector<FoalSale>& sales) {
    std::vector<std::uint16_t> ids;
    std::vector<std::uint32_t> prices;
    std::uint32_t total = 0;
    for (const FoalSale& sale : sales) {
        ids.push_back(sale.pony);
        prices.push_back(sale.price);
        total += sale.price;
    }
    drawStatusHeader();
    SaleResultWindow window;
    window.openSaleResults(ids.data(), prices.data(), static_cast<std::uint32_t>(ids.size()), total, 0);
    showMessageOnce(breederFaceId(kPlayerFarm),
                    messageText(isClubActive() ? msg::SoldToClub : msg::SoldToBuyers).c_str(), newYearScreen());
    // The modal loop is entered only for an open window, as without one the player would have
    // nothing to close.
    if (window.isWindowOpen()) runModal(newYearScreen());
    window.closeSaleResults();
}

void runYearEndFoalSale() {
    // One entry more than there are ponies, so a place is left after the last candidate even if
    // every pony were listed.
    std::array<std::uint16_t, kPonyCount + 1> list{};
    const std::uint32_t n = listYearEndSaleCandidates(list.data());
    if (!hasNewYearScreen()) return;
    // Both openings that go on to the marking leave the message window open, because the
    // instruction after the switch is printed into it. The paths that return have no window left
    // open.
    switch (foalSaleOpening(n)) {
        case FoalSaleOpening::NoCandidates:
            showMessageOnce(newYearSecretary(), messageText(msg::NoTwoYearOldsToSell).c_str(), newYearScreen());
            return;
        case FoalSaleOpening::AskKeepAll:
            openMessageWindow(newYearSecretary(), nullptr, newYearScreen());
            if (askInMessageWindow(countMessageText(msg::AskKeepAllTwoYearOlds, n).c_str(), ClearFirst::Yes) != 0) {
                printMessage(countMessageText(msg::AllTwoYearOldsKept, n).c_str(), ClearFirst::Yes, WaitClick::Yes);
                closeMessageWindow();
                return;
            }
            break;
        case FoalSaleOpening::TooMany:
            openMessageWindow(newYearSecretary(), nullptr, newYearScreen());
            printMessage(countMessageText(msg::TwoYearOldsOverLimit, n).c_str(), ClearFirst::Yes, WaitClick::Yes);
            break;
    }
    printMessage(messageText(msg::MarkTwoYearOldsToKeep).c_str(), ClearFirst::Yes, WaitClick::Yes);
    closeMessageWindow();
    const std::uint32_t toSell = chooseFoalsToSell(n, list.data());
    // Nothing is left to sell when every horse was marked to be kept; the results window is then
    // skipped.
    if (toSell != 0) showSaleResults(sellFoals(toSell, list.data()));
}

// --- The jockeys' lists -----------------------------------------------------------------------

void retiredJockeyComment(std::uint32_t jockey) {
    setMessageJockey(jockey, 0);
    // Friendship picks the speaker: at 0 the secretary gives one text, from 1 to 50 another, and
    // from 51 the jockey says farewell himself.
    const std::uint32_t friendship = jockeyFriendship(jockey);
    if (friendship == 0) {
        showMessageOnce(newYearSecretary(), messageText(msg::JockeyRetiresSoon).c_str(), newYearScreen());
    } else if (friendship > 50) {
        showMessageOnce(jockeyFaceId(jockey), messageText(msg::JockeyRetiresFarewell).c_str(), newYearScreen());
    } else {
        showMessageOnce(newYearSecretary(), messageText(msg::JockeyRetiresNews).c_str(), newYearScreen());
    }
}

// Hands the jockey to ridesForPlayer, which as a search callback gets nothing but the horse. It
// has to be set before each search.
std::uint32_t freelanceJockey = kNoJockey;

std::uint32_t ridesForPlayer(std::uint32_t horse) { return horseJockey(horse) == freelanceJockey ? 1 : 0; }

void freelanceJockeyComment(std::uint32_t jockey) {
    setMessageJockey(jockey, 0);
    freelanceJockey = jockey;
    // The search leaves its pick in lastFoundHorse. If none of the stable's horses has this jockey
    // the id is not valid, and the farewell without a horse is used.
    findStableHorses(kKeepBestPick, ridesForPlayer, nullptr);
    const bool rides = isValidHorseId(lastFoundHorse);
    if (rides) setMessageHorse(lastFoundHorse, 0);
    showMessageOnce(jockeyFaceId(jockey),
                    messageText(rides ? msg::JockeyGoesFreeWithHorse : msg::JockeyGoesFree).c_str(), newYearScreen());
}

// The added 1 keeps an owner with a fame of 0 above a score of 0, the value ridesForPlayer uses
// for no match.
std::uint32_t famousOwnerScore(std::uint32_t owner) { return ownerFame(owner) + 1; }

void rookieJockeyComment(std::uint32_t jockey) {
    setMessageJockey(jockey, 0);
    if (ownerFame(kPlayerOwner) >= kFameToGreetRookies) {
        showMessageOnce(jockeyFaceId(jockey), messageText(msg::RookieJockeyGreeting).c_str(), newYearScreen());
        return;
    }
    // The player is kept out of the search, so the news names another owner, picked by fame and
    // read from lastFoundOwner.
    findOwners(kHomeRegionPeople | kOwnersShownAsPersons | kOwnersNotThePlayer | kKeepBestPick, famousOwnerScore,
               nullptr);
    setMessageOwner(lastFoundOwner, 0);
    showMessageOnce(newYearSecretary(), messageText(msg::RookieJockeyNews).c_str(), newYearScreen());
}

// What sets the three jockey lists apart, so that showJockeyList can serve them all. The label is
// a borrowed pointer: the text given in turnJockeysOver lasts until the end of that statement,
// long enough for the call but not to be kept.
struct JockeyListKind {
    MessageNumber opening;
    std::uint32_t cardFlags;
    JockeyCardComment comment;
    const char* label;
};

void showJockeyList(const JockeyList& jockeys, const JockeyListKind& kind) {
    if (jockeys.empty() || !hasNewYearScreen()) return;
    std::vector<std::uint16_t> list(jockeys.begin(), jockeys.end());
    // The chooser gets only a pointer and no count, so kNoJockey closes the list. The counts for
    // the message and the cards come from the jockeys themselves and leave this entry out.
    list.push_back(static_cast<std::uint16_t>(kNoJockey));
    showMessageOnce(newYearSecretary(),
                    countMessageText(kind.opening, static_cast<std::uint32_t>(jockeys.size())).c_str(),
                    newYearScreen());
    for (;;) {
        const int chosen =
            chooseJockeyIndex({.ids = list.data(), .columnMask = kJockeyColumnsAll, .flags = kListChooseOnPress});
        // Row 0 is a valid choice, and a negative result means the list was left. After a card the
        // list opens again; leaving it needs a yes, and a no brings it back.
        if (chosen >= 0) {
            std::uint32_t index = static_cast<std::uint32_t>(chosen);
            browseJockeys(static_cast<std::uint32_t>(jockeys.size()), &index, list.data(), kind.cardFlags,
                          kind.comment);
            continue;
        }
        if (askYesNoOnce(newYearSecretary(), formatMessage(msg::ConfirmCloseListOf, kind.label).c_str(),
                         newYearScreen()) != 0)
            return;
    }
}

// The order matters: retiring jockeys are shown while still attached to others and detached
// afterwards, and the main jockeys age before the rookies appear, so a newcomer is not aged at his
// debut. Regular jockeys are filled in after all three changes, when it is settled who rides on.
void turnJockeysOver() {
    const std::uint32_t year = currentYear();
    const JockeyList retired = retireJockeySlots(year);
    showJockeyList(retired, {msg::RetiringJockeysIntro, 14, retiredJockeyComment, "引退騎手"_sj.c_str()});
    detachRetiredJockeys(retired);
    const JockeyList freelance = releaseFreelanceJockeys();
    showJockeyList(freelance, {msg::FreelanceJockeysIntro, 14, freelanceJockeyComment, "フリー騎手"_sj.c_str()});
    ageMainJockeys();
    const JockeyList rookies = debutRookies(year);
    attachRookiesToTrainers(rookies);
    showJockeyList(rookies, {msg::RookieJockeysIntro, 46, rookieJockeyComment, "新人騎手"_sj.c_str()});
    fillTrainerRegularJockeys();
    clearJockeyYearFigures();
}

// The retired horses' future and the prize record are dealt with before those horses are purged,
// and the young horses are sold before the ageing step. One window message is pumped between the
// longer steps so that the window keeps responding.
void renewPeopleAtNewYear() {
    showRetiredHorsesFuture();
    updateRecordEarner();
    pumpOneMessageWhileWorking();
    purgeRetiredHorses();
    runYearEndFoalSale();
    pumpOneMessageWhileWorking();
    ageBaseHorses();
    clearYearlyPrizeMoney();
    pumpOneMessageWhileWorking();
    turnJockeysOver();
}

// --- The player's yearlings -------------------------------------------------------------------

void describeNewHorse(std::uint32_t horse) {
    // The breeder at the horse's rest farm opens the talk; the secretary and, if active, the club
    // owner follow in the same window.
    const std::uint32_t farm = horseRestFarm(horse);
    setMessageBreeder(farm, 0);
    setMessageStallion(horseSire(horse), 0);
    setMessageBroodmare(horseDam(horse), 0);
    setMessageHorse(horse, 0);
    openMessageWindow(breederFaceId(farm), nullptr, newYearScreen());
    printMessage(messageText(msg::NewRacehorseParents).c_str(), ClearFirst::Yes, WaitClick::Yes);
    sayWithFace(newYearSecretary(), messageText(msg::NewRacehorseHope).c_str(), ClearFirst::Yes, WaitClick::Yes);
    if (isClubActive())
        sayWithFace(ownerFaceId(kClubOwner), messageText(msg::NewRacehorseClubHope).c_str(), ClearFirst::Yes,
                    WaitClick::Yes);
    closeMessageWindow();
}

void nameNewHorse(std::uint32_t pony, std::uint32_t horse) {
    YoungHorseCardWindow card;
    // The card is opened from the pony, not the new horse, so the pony's record must stay filled
    // until naming is over. It is open before the name is asked for.
    card.openYoungHorseCard(pony, kYoungHorseCardClose | kYoungHorseCardMemo | kYoungHorseCardTalk270);
    char name[32] = {};
    enterHorseName(static_cast<std::uint16_t>(horse), name, -1, -1);
    const std::uint32_t id = registerUserHorseName(name);
    if (id == kNoNamePart) {
        // Every user name is taken: the horse keeps a name of the dictionary.
        giveRandomName(horse);
    } else {
        // The player's name is a single entry and fills the first name part, so the second is set
        // to none; otherwise a part left from before could follow it.
        setHorseNameId(horse, 0, id);
        setHorseNameId(horse, 1, kNoNamePart);
        addNewName(name);
    }
    while (card.isWindowOpen() && runModal(newYearScreen()) == 12) describeNewHorse(horse);
    // Reached when the card was closed or the modal loop gave any result but 12; a 12 runs the
    // talk about the horse and waits again.
    card.closeYoungHorseCard();
}

// Gives back a domestic trainer in every case: leaving the list, a refusal and a "no" all lead
// back to the choice, so the caller needs no check.
std::uint32_t askTrainerForNewHorse(const YearlingPromotion& run, std::uint32_t horse,
                                    const std::vector<std::uint16_t>& trainers) {
    setMessageHorse(horse, 0);
    showMessageOnce(newYearSecretary(), messageText(msg::AskWhichTrainer).c_str(), newYearScreen());
    std::uint32_t flags = 1;
    for (;;) {
        const std::uint32_t trainer = chooseTrainer(trainers.data(), kTrainerColumnsAll, flags);
        flags = 3;
        if (!isDomesticTrainer(trainer)) continue;
        setMessageTrainer(trainer, 0);
        // The refusal also weighs the horses this trainer has already been given in this run,
        // which is why placePlayerYearlings calls countNewHorse after each placing.
        if (trainerRefusesNewHorse(trainer, horse, newHorsesOfTrainer(run, trainer))) {
            showMessageOnce(trainerFaceId(trainer), messageText(msg::TrainerFull).c_str(), newYearScreen());
            continue;
        }
        openMessageWindow(trainerFaceId(trainer), nullptr, newYearScreen());
        printMessage(messageText(msg::TrainerAccepts).c_str(), ClearFirst::Yes, WaitClick::Yes);
        const bool yes =
            askWithFace(newYearSecretary(), messageText(msg::AskEntrustTrainer).c_str(), ClearFirst::Yes) != 0;
        if (yes)
            sayWithFace(trainerFaceId(trainer), messageText(msg::TrainerWillCare).c_str(), ClearFirst::Yes,
                        WaitClick::Yes);
        closeMessageWindow();
        if (yes) return trainer;
    }
}

// A yearling of the player for whom no racehorse record or stable slot is left is sold as the
// year-end sale sells a young horse, and the player is told; his buyer's yearlings, placed
// after the player's, take him along.
void sellUnplacedYearling(YearlingPromotion& run, std::uint32_t pony) {
    const FoalSale sale = sellFoal(pony);
    setMessageFoal(pony, 0);
    setMessageOwner(sale.buyer, 0);
    drawStatusHeader();
    showMessageOnce(newYearSecretary(), formatMessage(msg::NoStallFree, sale.price).c_str(), newYearScreen());
    // Added at the end while placePlayerYearlings walks the same vector. That works because the
    // walk goes by index and copies the pony's id first; an iterator or reference would not
    // survive the vector growing.
    run.yearlings.push_back(static_cast<std::uint16_t>(pony));
}

void placePlayerYearlings(YearlingPromotion& run) {
    // The grouped trainer lists are joined into one and closed with kNoTrainer, as chooseTrainer
    // takes a pointer without a count.
    const TrainerLists lists = listHomeTrainers();
    std::vector<std::uint16_t> trainers;
    for (const auto& list : lists) {
        for (std::uint16_t t : list) {
            if (isDomesticTrainer(t)) trainers.push_back(t);
        }
    }
    trainers.push_back(static_cast<std::uint16_t>(kNoTrainer));
    // The player's yearlings lead the list.
    std::uint32_t players = 0;
    // Counts the unbroken run of player's ponies from nextYearling on. If the first three are his
    // and the fourth is not, players is 3.
    while (run.nextYearling + players < run.yearlings.size() &&
           isPlayersPony(run.yearlings[run.nextYearling + players]))
        ++players;
    sayAsSecretary(countMessageText(msg::NewRacehorsesIntro, players).c_str());
    bool hadYearling = false;
    for (; run.nextYearling < run.yearlings.size(); ++run.nextYearling) {
        const std::uint32_t pony = run.yearlings[run.nextYearling];
        // The break comes before the increment, so nextYearling is left on the first yearling that
        // is not the player's.
        if (!isPlayersPony(pony)) break;
        hadYearling = true;
        // A racehorse needs both a main record and a stable slot, and each placing uses up one of
        // each, so both are tested every time and before takeMainSlot.
        if (!hasFreeMainSlot(run) || !hasFreeStableSlot()) {
            sellUnplacedYearling(run, pony);
            continue;
        }
        const std::uint32_t horse = takeMainSlot(run);
        // The horse is built first, because the name, the trainer and the stable entry are all
        // attached to its record.
        buildHorseFromPony(pony, horse);
        nameNewHorse(pony, horse);
        const std::uint32_t trainer = askTrainerForNewHorse(run, horse, trainers);
        countNewHorse(run, trainer);
        addTrainerTrust(trainer, 1);
        setHorseTrainer(horse, trainer);
        const std::uint32_t stableSlot = addOwnHorse(horse);
        // The foal's slot is found through the pony, its memo is copied to the stable slot before
        // the foal slot is released, and the pony's record is reset last. Any other order would
        // lose the memo or the pony's data.
        const std::uint32_t foalSlot = findOwnFoal(pony);
        setOwnHorseMemo(stableSlot, ownFoalMemo(foalSlot));
        releaseOwnFoal(foalSlot);
        initPonyRecord(pony);
    }
    if (!hadYearling) sayAsSecretary(messageText(msg::NoNewRacehorses).c_str());
}

void renewRacingWorld() {
    // Comes before the steps that bring in new horses, which may need to know the names already
    // taken.
    buildUsedNameIndex();
    renewOceaniaHorses();
    renewPublicHorses();
    // Without a screen an empty placer is handed over, because naming a horse and choosing its
    // trainer both wait for the player.
    promoteYearlings(hasNewYearScreen() ? PlayerYearlingPlacer(placePlayerYearlings) : PlayerYearlingPlacer());
    countPlannedRaces();
    markUsedReadyMadeNames();
    freeNameAttributes();
    tryEvent(12, 3);
    drawForeignClassicWinners();
    reviseForeignPrizeMoney();
}

}  // namespace

void runNewYear() {
    openHomeScreen(0);
    clearAncestorMarks();
    layOutNewYearWorkAreas();
    tallyStallionLines();
    retireBroodmares();
    // Starts at zero, is filled in by retireStallions and goes on to createNewStallions, so the
    // retirement has to run before the new stallions are made.
    std::array<std::uint32_t, 3> stallionSlotCounts{};
    retireStallions(stallionSlotCounts);
    retirePlayerHorses();
    runHonours();
    retireComputerHorses();
    revalueBreedingStock();
    // Placed after all the retirements and before the new broodmares and stallions are created.
    collectFreeAncestors();
    createNewBroodmares();
    createNewStallions(stallionSlotCounts);
    renewPeopleAtNewYear();
    sweepAncestors();
    releaseUnusedUserNames();
    renewRacingWorld();
    // A message window left open by a step above is closed before the home screen goes.
    closeNewYearMessageWindow();
    closeHomeScreen(0);
    clearResultPlane(kOldestResultPlane);
    // Asks whether the club was founded, a different test from the isClubActive used for the club
    // owner's lines.
    if (isClubFounded()) advanceClubAge();
}

}  // namespace qv
