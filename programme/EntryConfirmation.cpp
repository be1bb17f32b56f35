/*
 * Lets the player keep or withdraw this week's entries, one row per horse. The window works on
 * entrant tables that belong to the caller: positions_ leads from a row to its place there and
 * entered_ holds the marks. showEntryConfirmation sets the order: introduceEntries tests the
 * money, commentOnEntries gives the remarks, then the modal loop runs, and decide has
 * commitEntries take the fees and blank the withdrawn places before the loop is left. Outlook,
 * weights and double bookings are worked out from the marks whenever asked, while money and plans
 * change on commit.
 */
#include "programme/EntryConfirmation.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "MessageIds.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/MergeSorter.h"
#include "engine/Random.h"
#include "engine/SoundManager.h"
#include "events/world/EventFlags.h"
#include "game/world/GameState.h"
#include "news/Services.h"
#include "platform/SjisLiteral.h"
#include "programme/Services.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RaceTracks.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "programme/world/WeightsCarried.h"
#include "screens/Services.h"
#include "stable/Services.h"
#include "ui/DrawingFunctions.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "world/EnumerationNames.h"
#include "world/ExtraJockeys.h"
#include "world/Finders.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/PlayerRecord.h"
#include "world/StableSlots.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint32_t kJockeyColumns = 0x7FE;
constexpr std::uint32_t kEntryCardButtons = 0x1300B;
constexpr std::uint32_t kEntryCardMode = 2;
constexpr std::uint32_t kRaceInfoMode = 2;
constexpr std::uint32_t kFewEntrantsBelow = 5;
// The panel is dark wood: the days, a double booking and the withdrawn rows are light tints
// of their blue, red and black, so that every line reads on it.
constexpr Colour kLightBlue = 0x531F;
constexpr Colour kWithdrawnColour = 0x5EF7;
// The graded races likewise in light tints of their green, red and blue (ＧⅢ, ＧⅡ, ＧⅠ).
constexpr Colour kConfirmGradeColours[3] = {kLightGreen, kLightRed, kLightBlue};
// Three day classes, as in dayClassOf, by three venues each.
constexpr std::uint32_t kVenueCells = 9;

// clang-format off
constexpr EntryRowsLayout kConfirmLayout = {
    2564, 72, 656, 2, 3, {64, 232, 568}, {160, 328, 48}, 64, 560, 1, kWhite, 504, 552, 8, 3, 640, true,
    kWhite, kBlack, kNoEntryOutline, kConfirmGradeColours};
// clang-format on

RaceKey nextRaceOf(std::uint32_t horse) { return horseNextRace(horse); }

// The day class of a race: 0 dayless (abroad, local tracks), 1 Saturday, 2 Sunday.
std::uint32_t dayClassOf(RaceKey key) { return isDaylessRaceKey(key) ? 0 : key.day() + 1; }

}  // namespace

// The limit is 60 kg for sex 0 and 58 for the rest, so 58 kg is heavy for one horse and not for
// another.
bool isHeavyWeight(std::uint32_t horse, std::uint32_t weight) {
    if (horseSex(horse) == 0) return weight >= 60;
    return weight >= 58;
}

EntryConfirmWindow::EntryConfirmWindow() : EntryRowsWindow(kConfirmLayout) {}

// Takes over at most kEntryRowsMax rows and sorts them for display. The tables are kept as
// pointers, so the caller's arrays have to outlive the window, and a jockey picked later is
// written straight into them. A position is the horse's index in those tables.
void EntryConfirmWindow::prepareEntryConfirmation(std::uint32_t count, const std::uint16_t* horses,
                                                  const std::uint16_t* positions, const EntrantTables& tables) {
    count_ = std::min(count, kEntryRowsMax);
    tables_ = tables;
    std::array<std::uint32_t, kEntryRowsMax> keys{};
    for (std::uint32_t i = 0; i < count_; ++i) {
        horses_[i] = horses[i];
        positions_[i] = positions[i];
        const RaceKey k = nextRaceOf(horses[i]);
        const std::uint32_t t = raceKeyTrack(k) & 0x3F;
        if (!isDaylessRaceKey(k)) {
            // The top two bits order the groups: 0 overseas, 1 local tracks, 2 Saturday, 3 Sunday.
            // Track and race number follow below. Saturday, track 5, number 2 gives 0x80000000 +
            // 0x05000000 + 0x00400000 = 0x85400000.
            keys[i] = ((k.day() + 2) << 30) + (t << 24) + (k.number() << 21);
        } else {
            keys[i] = ((isOverseasRaceKey(k) ? 0u : 1u) << 30) + (t << 24);
        }
    }
    // kNoHorse ends the list, so horses_ needs room for one element more than kEntryRowsMax.
    horses_[count_] = static_cast<std::uint16_t>(kNoHorse);
    // Horses and positions move along with the keys; a row that lost its position would change
    // another horse's jockey or blank another horse's place.
    MergeSorter<std::uint32_t, std::uint16_t, std::uint16_t>::sort(1, count_, compareUnsigned, keys.data(),
                                                                   horses_.data(), positions_.data());
    entered_.fill(1);
}

void EntryConfirmWindow::openEntryConfirmation(std::uint32_t count, const std::uint16_t* horses,
                                               const std::uint16_t* positions, const EntrantTables& tables) {
    prepareEntryConfirmation(count, horses, positions, tables);
    openRows(count_);
}

// The flag is set before the talk begins, and the explanation repeats until the player answers 1.
// The message window stays open at the end, which is why introduceEntries tests for an open one.
void EntryConfirmWindow::explainOnce() {
    if (isEventDone(kFlagEntryConfirmationExplained) != 0) return;
    setEventDone(kFlagEntryConfirmationExplained, 1);
    openMessageWindow(currentSecretaryPortrait(), nullptr, mainWindowHandle());
    for (;;) {
        for (MessageNumber n = msg::ExplanationFirst; n <= msg::ExplanationLast; ++n)
            printMessage(messageText(n).c_str(), ClearFirst::Yes, WaitClick::Yes);
        if (askInMessageWindow(messageText(msg::ExplanationUnderstood).c_str(), ClearFirst::Yes) == 1) break;
        printMessage(messageText(msg::ExplanationAgain).c_str(), ClearFirst::Yes, WaitClick::Yes);
    }
    printMessage(messageText(msg::ExplanationDone).c_str(), ClearFirst::Yes, WaitClick::Yes);
}

// Returns false when the money doesn't cover even the cheapest entry, with all marks taken off. If
// it covers some but not all, the player is warned and goes on: with fees of 30, 50 and 50 and
// money of 60, 60 is above the least fee but below the sum of 130.
bool EntryConfirmWindow::introduceEntries() {
    explainOnce();
    std::uint32_t minFee = 0xFFFFFFFFu;
    std::uint32_t sumFee = 0;
    for (std::uint32_t i = 0; i < count_; ++i) {
        const std::uint32_t fee = raceEntryFee(raceOfKey(nextRaceOf(horses_[i])));
        minFee = std::min(minFee, fee);
        sumFee += fee;
    }
    const std::uint32_t money = playerMoney();
    if (!gameMessageWindow().isMessageWindowOpen()) {
        openMessageWindow(currentSecretaryPortrait(), nullptr, mainWindowHandle());
    }
    printMessage(messageText(msg::EntriesOpen).c_str(), ClearFirst::Yes, WaitClick::Yes);
    // With no rows minFee would still be the largest number and any usual sum would fall below it,
    // hence the test of count_.
    if (count_ > 0 && money < minFee) {
        printMessage(messageText(msg::NoMoneyForAny).c_str(), ClearFirst::Yes, WaitClick::Yes);
        entered_.fill(0);
        return false;
    }
    if (money < sumFee) printMessage(messageText(msg::NoMoneyForAll).c_str(), ClearFirst::Yes, WaitClick::Yes);
    closeMessageWindow();
    return true;
}

// True just for a listed horse whose mark is off. Entrants that aren't in the list give false, so
// entryOutlook and predictedWeight go on counting them.
bool EntryConfirmWindow::isWithdrawnListed(std::uint32_t horse) const {
    for (std::uint32_t i = 0; i < count_; ++i) {
        if (horses_[i] == horse && entered_[i] == 0) return true;
    }
    return false;
}

// Judges whether the horse gets into its race. The slot's entrants must stand in order of
// priority, with equal priority words side by side, as each group is counted whole before the
// field limit is applied. If two places are left when a group of three begins, its horses are
// decided by lot and later groups are left out. A horse without a weekly slot, or not found in it,
// counts as left out.
EntryOutlook EntryConfirmWindow::entryOutlook(std::uint32_t horse) const {
    const std::uint32_t s = raceSlotThisWeek(nextRaceOf(horse));
    if (!isRaceGroupIndex(s) || tables_.slotStarts == nullptr) return kLeftOut;
    std::uint32_t counted = 0;
    std::uint32_t p = tables_.slotStarts[s];
    const std::uint32_t end = tables_.slotStarts[s + 1];
    while (p < end) {
        // One group: the counted entrants of equal priority words from p on.
        const std::uint16_t word = tables_.priorities[p];
        bool found = false;
        for (; p < end && tables_.priorities[p] == word; ++p) {
            const std::uint32_t entrant = tables_.horses[p];
            // A withdrawn horse frees its place, so taking one mark off can better the outlook of
            // the player's other horses in the race.
            if (isWithdrawnListed(entrant)) continue;
            ++counted;
            if (entrant == horse) found = true;
        }
        if (found) return counted > kFieldLimit ? kDecidedByLot : kSureToRun;
        if (counted > kFieldLimit) return kLeftOut;
    }
    return kLeftOut;
}

// Forecasts the weight against the likely field: the first kFieldLimit entrants of the slot in
// table order, without blank places and withdrawn horses. If the horse isn't among them it is
// added at the end, for which the array has one extra element. Without a weekly slot the field is
// this horse alone.
std::uint32_t EntryConfirmWindow::predictedWeight(std::uint32_t horse) const {
    const RaceKey k = nextRaceOf(horse);
    const std::uint32_t s = raceSlotThisWeek(k);
    std::array<std::uint16_t, kFieldLimit + 1> field{};
    std::uint32_t n = 0;
    bool inField = false;
    if (isRaceGroupIndex(s) && tables_.slotStarts != nullptr) {
        for (std::uint32_t p = tables_.slotStarts[s]; p < tables_.slotStarts[s + 1] && n < kFieldLimit; ++p) {
            const std::uint32_t entrant = tables_.horses[p];
            if (!isValidHorseId(entrant) || isWithdrawnListed(entrant)) continue;
            field[n++] = static_cast<std::uint16_t>(entrant);
            if (entrant == horse) inField = true;
        }
    }
    if (!inField) field[n++] = static_cast<std::uint16_t>(horse);
    return weightCarried(s, raceOfKey(k), horse, field.data(), n);
}

// True if, among the marked rows of k's day class, the jockey rides in two different areas or has
// two horses in race k itself. Two different races in one area are no clash. The row being asked
// about is counted too when it is marked, so a second horse in its race brings inOwnRace to 2.
bool EntryConfirmWindow::isJockeyDoubleBooked(std::uint32_t jockey, RaceKey k) const {
    const std::uint32_t dayClass = dayClassOf(k);
    // The year is dropped because it goes by the horse's age, and horses of different ages can
    // meet in one race.
    const RaceKey own = k.withoutYear();
    std::uint32_t firstArea = 0xFF;
    std::uint32_t inOwnRace = 0;
    for (std::uint32_t i = 0; i < count_; ++i) {
        if (entered_[i] == 0 || tables_.jockeys[positions_[i]] != jockey) continue;
        const RaceKey other = nextRaceOf(horses_[i]);
        if (dayClassOf(other) != dayClass) continue;
        if (firstArea == 0xFF) {
            firstArea = other.area();
        } else if (other.area() != firstArea) {
            return true;
        }
        if (other.withoutYear() == own && ++inOwnRace >= 2) return true;
    }
    return false;
}

std::uint32_t EntryConfirmWindow::feeTotal() const {
    std::uint32_t fee = 0;
    for (std::uint32_t i = 0; i < count_; ++i) {
        if (entered_[i] != 0) fee += raceEntryFee(raceOfKey(nextRaceOf(horses_[i])));
    }
    return fee;
}

// Signed, so that fees above the money give a negative number: 60 less 130 is -70, not a wrapped
// value.
std::int32_t EntryConfirmWindow::moneyLeft() const {
    return static_cast<std::int32_t>(playerMoney()) - static_cast<std::int32_t>(feeTotal());
}

// --- Remarks ------------------------------------------------------------------------------

void EntryConfirmWindow::trainerRemarks() {
    // Remarks are collected first and spoken afterwards, so that a trainer can cover several
    // horses in one talk. A code holds the outlook in its low byte and, for a heavy weight, the
    // kilograms above 50 from bit 8 up.
    std::array<std::uint16_t, kEntryRowsMax> collected{};
    std::array<std::uint32_t, kEntryRowsMax> codes{};
    std::uint32_t n = 0;
    for (std::uint32_t i = 0; i < count_; ++i) {
        if (entered_[i] == 0) continue;
        std::uint32_t code = entryOutlook(horses_[i]);
        if (code != kLeftOut) {
            const std::uint32_t w = predictedWeight(horses_[i]);
            // 60 kg adds 10 << 8. A heavy weight is at least 58, so the upper part is never 0 when
            // there is one, and 0 can mean no remark on the weight. Horses that are left out get
            // none.
            if (isHeavyWeight(horses_[i], w)) code += (w - 50) << 8;
        }
        if (code == 0) continue;
        collected[n] = horses_[i];
        codes[n++] = code;
    }
    // Joins neighbouring rows of the same trainer. The rows are sorted by race, so a trainer whose
    // horses stand apart speaks more than once.
    for (std::uint32_t first = 0; first < n;) {
        const std::uint32_t trainer = horseTrainer(collected[first]);
        std::uint32_t end = first;
        while (end < n && horseTrainer(collected[end]) == trainer) ++end;
        setMessageTrainer(trainer, 0);
        playTalkStartSound1();
        playTalkStartSound2();
        openMessageWindow(trainerFaceId(trainer), nullptr, mainWindowHandle());
        for (std::uint32_t r = first; r < end; ++r) {
            const std::uint32_t horse = collected[r];
            const RaceId race = raceOfKey(nextRaceOf(horse));
            setMessageHorse(horse, 0);
            setMessageRace(race, 0);
            const std::uint32_t low = codes[r] & 0xFF;
            if (low == kDecidedByLot)
                printMessage(messageText(msg::ByLotRemark).c_str(), ClearFirst::Yes, WaitClick::Yes);
            if (low == kLeftOut) printMessage(messageText(msg::LeftOutRemark).c_str(), ClearFirst::Yes, WaitClick::Yes);
            if ((codes[r] >> 8) != 0) {
                const std::uint32_t w = (codes[r] >> 8) + 50;
                // Under rule 0 the text speaks of the weight itself, under the other rules of an
                // expected weight.
                const std::uint32_t rule = raceWeightRule(race);
                char text[512];
                formatString(text, messageText(msg::WeightRemark).c_str(), weightRuleName(rule),
                             rule == 0 ? "斤量"_sj.c_str() : "斤量予想"_sj.c_str(), w);
                printMessage(text, ClearFirst::Yes, WaitClick::Yes);
                // The penalty text needs all four conditions; any other heavy weight gets the
                // general one. showHorseCardWithRemark makes the same distinction.
                const bool penalty =
                    w == 60 && horseSex(horse) == 0 && isG1Winner(horse) && raceGrade(race) == kGradeG2;
                printMessage(messageText(penalty ? msg::G1WinnerPenalty : msg::HeavyWeight).c_str(), ClearFirst::Yes,
                             WaitClick::Yes);
            }
        }
        closeMessageWindow();
        playTalkEndSound();
        first = end;
    }
    if (n > 0) commented_ = true;
}

void EntryConfirmWindow::jockeyBookingRemarks() {
    // (jockey << 8) + weekly slot per marked horse, and each jockey's venues by day class.
    std::array<std::uint32_t, kEntryRowsMax> pairs{};
    // One counter per jockey and cell, at jockey * kVenueCells + cell. kNoJockey serves as the
    // number of jockeys, so ids have to be tested before they are used as an index.
    std::vector<std::uint8_t> venues(static_cast<std::size_t>(kNoJockey) * kVenueCells, 0);
    std::uint32_t n = 0;
    for (std::uint32_t i = 0; i < count_; ++i) {
        if (entered_[i] == 0) continue;
        const std::uint32_t jockey = tables_.jockeys[positions_[i]];
        const std::uint32_t slot = raceSlotThisWeek(nextRaceOf(horses_[i]));
        // Sorting brings equal pairs together, so a run of two or more means one jockey on several
        // horses of a race. Jockey 5 in slot 12 is 1292; shifting by 8 and masking with 0xFF get
        // both back.
        pairs[n++] = (jockey << 8) + slot;
        if (!isValidJockeyId(jockey) || !isRaceGroupIndex(slot)) continue;
        const std::uint32_t venue = weeklySlotArea(slot);
        // Areas from 3 up have no day and start at cell 0; home areas 0 to 2 fill cells 3 to 5 on
        // Saturday and 6 to 8 on Sunday. Sunday at area 2 gives (1 + 1) * 3 + 2 = 8.
        const std::uint32_t cell = venue >= 3 ? venue - 3 : (weeklySlotDay(slot) + 1) * 3 + venue;
        if (cell < kVenueCells) ++venues[jockey * kVenueCells + cell];
    }
    MergeSorter<std::uint32_t, std::uint8_t, std::uint8_t>::sort(0, n, compareUnsigned, pairs.data(), nullptr, nullptr);
    bool opened = false;
    // Opens the window with the first remark, so nothing appears when no jockey has a clash.
    const auto speak = [&](const char* text) {
        if (!opened) openMessageWindow(currentSecretaryPortrait(), nullptr, mainWindowHandle());
        opened = true;
        printMessage(text, ClearFirst::Yes, WaitClick::Yes);
    };
    char text[512];
    for (std::uint32_t first = 0; first < n;) {
        std::uint32_t end = first;
        while (end < n && pairs[end] == pairs[first]) ++end;
        const std::uint32_t jockey = pairs[first] >> 8;
        if (end - first >= 2 && isValidJockeyId(jockey)) {
            setMessageJockey(jockey, 0);
            setMessageRace(raceOfKey(weeklySlotRaceKey(pairs[first] & 0xFF)), 0);
            formatString(text, messageText(msg::JockeyOnSeveral).c_str(), end - first);
            speak(text);
        }
        first = end;
    }
    const char* const abroad[3] = {"米国"_sj, "欧州"_sj, "日本"_sj};
    for (std::uint32_t jockey = 0; jockey < kNoJockey; ++jockey) {
        for (std::uint32_t dayClass = 0; dayClass < 3; ++dayClass) {
            char names[128] = {};
            std::uint32_t named = 0;
            // The three cells of one day class. c % 3 gives the home area back and dayClass - 1
            // the day.
            for (std::uint32_t c = dayClass * 3; c < dayClass * 3 + 3; ++c) {
                if (venues[jockey * kVenueCells + c] == 0) continue;
                const char* name = dayClass == 0
                                       ? abroad[c]
                                       : trackName(raceTrackAt(c % 3, currentMonth(), currentWeek(), dayClass - 1, 0));
                std::strncat(names, name, sizeof(names) - std::strlen(names) - 1);
                // This joining word follows every name and takes two bytes in Shift-JIS, which is
                // why two bytes are cut from the end below. The bound leaves room for the closing
                // zero.
                std::strncat(names, "と"_sj, sizeof(names) - std::strlen(names) - 1);
                ++named;
            }
            if (named < 2) continue;
            // The joined names end without a dangling "と".
            names[std::strlen(names) - 2] = '\0';
            setMessageJockey(jockey, 0);
            formatString(text, messageText(msg::JockeyAtVenues).c_str(), static_cast<const char*>(names));
            speak(text);
        }
    }
    if (opened) {
        commented_ = true;
        closeMessageWindow();
    }
}

void EntryConfirmWindow::entryTopicRemarks() {
    runEntryTopicChecks(entered_.data(), horses_.data(), tables_.slotStarts, tables_.horses);
    if (entryTopicsShown()) commented_ = true;
}

// At least one row must be marked, or the search for a marked one would never end.
// commentOnEntries returns early when there is none.
void EntryConfirmWindow::randomEntryRemark() {
    std::uint32_t i = randomBelow(count_);
    while (entered_[i] == 0) i = randomBelow(count_);
    const RaceKey k = nextRaceOf(horses_[i]);
    setMessageHorse(horses_[i], 0);
    setMessageRace(raceOfKey(k), 0);
    showMessageOnce(currentSecretaryPortrait(),
                    messageText(isDaylessRaceKey(k) ? msg::RemarkDayless : msg::RemarkWithDay).c_str(),
                    mainWindowHandle());
}

// The three kinds of remark set commented_ when they have something to say; the random one fills
// in when all stayed silent. commented_ is therefore cleared before them.
void EntryConfirmWindow::commentOnEntries() {
    if (std::none_of(entered_.begin(), entered_.begin() + count_, [](std::uint8_t e) { return e != 0; })) {
        showMessageOnce(currentSecretaryPortrait(), messageText(msg::NoneMarked).c_str(), mainWindowHandle());
        return;
    }
    commented_ = false;
    trainerRemarks();
    jockeyBookingRemarks();
    entryTopicRemarks();
    if (!commented_) randomEntryRemark();
}

// --- Applying the marks -----------------------------------------------------------------

bool EntryConfirmWindow::commitEntries() {
    // Fees are tested before anything changes, so a false return leaves money, tables and plans as
    // they were. With all marks off the fee is 0 and the test can't fail, which the path without
    // money in showEntryConfirmation relies on.
    const std::uint32_t fee = feeTotal();
    if (playerMoney() < fee) {
        showMessageOnce(currentSecretaryPortrait(), messageText(msg::NoMoneyForAll).c_str(), mainWindowHandle());
        return false;
    }
    spendPlayerMoney(fee);
    for (std::uint32_t i = 0; i < count_; ++i) {
        if (entered_[i] == 0) continue;
        const RaceKey k = nextRaceOf(horses_[i]);
        const std::uint32_t s = raceSlotThisWeek(k);
        // The difference of the two starts is the number of places in the slot. Entries whose race
        // has no weekly slot this week are passed over before the table is read.
        if (!isRaceGroupIndex(s) ||
            static_cast<std::uint32_t>(tables_.slotStarts[s + 1] - tables_.slotStarts[s]) >= kFewEntrantsBelow)
            continue;
        if (!gameMessageWindow().isMessageWindowOpen()) {
            openMessageWindow(currentSecretaryPortrait(), nullptr, mainWindowHandle());
        } else {
            setMessageFace(currentSecretaryPortrait());
        }
        setMessageHorse(horses_[i], 0);
        setMessageRace(raceOfKey(k), 0);
        printMessage(messageText(msg::FewEntrants).c_str(), ClearFirst::Yes, WaitClick::Yes);
    }
    // Withdrawn places are blanked, not closed up, as slotStarts and the other rows' positions
    // still index the same arrays. The horse is read from its place before that, for its plan has
    // to move on.
    for (std::uint32_t i = 0; i < count_; ++i) {
        if (entered_[i] != 0) continue;
        const std::uint32_t p = positions_[i];
        const std::uint32_t horse = tables_.horses[p];
        if (isValidHorseId(horse)) advanceWithdrawnPlan(horse);
        tables_.horses[p] = static_cast<std::uint16_t>(kNoHorse);
        tables_.jockeys[p] = static_cast<std::uint16_t>(kNoJockey);
    }
    // Closes the window opened by the warnings above, or the one introduceEntries leaves open when
    // the money covers no entry.
    if (gameMessageWindow().isMessageWindowOpen()) closeMessageWindow();
    commitEntryTopicFlags();
    return true;
}

// The modal loop goes on if the money is short, so the player can take off more marks.
void EntryConfirmWindow::decide() {
    if (commitEntries()) requestModalExit();
}

void EntryConfirmWindow::confirmByRightButton() {
    if (askYesNoOnce(currentSecretaryPortrait(), messageText(msg::AskConfirm).c_str(), mainWindowHandle()) == 1)
        decide();
}

// --- Drawing and cells ---------------------------------------------------------------------

void EntryConfirmWindow::drawHeadings() {
    const EntryHeading headings[] = {{20, "出否"_sj},    {120, "出走馬"_sj}, {264, "開催"_sj}, {368, "レース"_sj},
                                     {464, "クラス"_sj}, {528, "斤量"_sj},   {576, "騎手"_sj}};
    drawEntryHeadings(*this, headings, kWhite);
}

// A withdrawn row is grey throughout and shows no weight. Weight and jockey colour are worked out
// anew with each drawing, as a mark changed in one row can alter them in another.
void EntryConfirmWindow::drawRow(std::uint32_t i, int y) {
    const bool marked = entered_[i] != 0;
    const std::uint32_t horse = horses_[i];
    const RaceKey k = nextRaceOf(horse);
    const RaceId race = raceOfKey(k);
    const std::uint32_t track = raceKeyTrack(k);
    const Colour plain = marked ? kWhite : kWithdrawnColour;
    setTextColour(kRasterTransparent, plain, 0);
    drawTextAt(*this, 64, y, horseName(horse), 18);
    if (isDaylessRaceKey(k)) {
        setTextColour(kRasterTransparent, kWithdrawnColour, 0);
        if (isOverseasRaceKey(k)) {
            printText(232, y, countryName(trackCountry(track)), 255);
        } else {
            printAt(232, y, "地方 %s"_sj.c_str(), trackName(track));
        }
    } else {
        const Colour dayColour = k.day() == 0 ? kLightBlue : kLightRed;
        setTextColour(kRasterTransparent, marked ? dayColour : kWithdrawnColour, 0);
        printAt(232, y, "%s曜%s%s"_sj.c_str(), raceDayName(k.day()), trackName(track), raceNumberName(k.number()));
    }
    setTextColour(kRasterTransparent, marked && raceGradeAtLeast(race, 8) ? gradeColour(race) : plain, 0);
    if (!marked) setTextColour(kRasterTransparent, kWithdrawnColour, 0);
    drawTextAt(*this, 336, y, raceName(race), 14);
    printText(456, y, raceGradeName(shownRaceGrade(raceGrade(race))), 255);
    if (marked) {
        setTextColour(kRasterTransparent, kWhite, 0);
        printAt(528, y, "%dkg", predictedWeight(horse));
    }
    const std::uint32_t jockey = tables_.jockeys[positions_[i]];
    setTextColour(kRasterTransparent, marked && isJockeyDoubleBooked(jockey, k) ? kLightRed : plain, 0);
    printText(568, y, isValidJockeyId(jockey) ? jockeyShortName(jockey) : " ---- ", 255);
}

// The card is opened before the remark so that it stands behind the message, and the modal loop
// runs only if the card is still open after it.
void EntryConfirmWindow::showHorseCardWithRemark(std::uint32_t i) {
    const std::uint32_t horse = horses_[i];
    const std::uint32_t trainer = horseTrainer(horse);
    ActiveHorseCardWindow card;
    card.openActiveHorseCard(horse, kEntryCardButtons, kEntryCardMode);
    setMessageTrainer(trainer, 0);
    setMessageHorse(horse, 0);
    MessageNumber remark = kNoMessage;
    // A doubtful start outranks the weight: the weight is looked at only for a horse that is sure
    // to run.
    if (entryOutlook(horse) != kSureToRun) {
        remark = msg::CardOutlook;
    } else {
        const std::uint32_t w = predictedWeight(horse);
        if (isHeavyWeight(horse, w)) {
            const bool penalty =
                horseSex(horse) == 0 && w == 60 && isG1Winner(horse) && isG2Race(raceOfKey(nextRaceOf(horse)));
            const bool marked = entered_[i] != 0;
            remark = penalty ? (marked ? msg::CardPenaltyRuns : msg::CardPenaltySkips)
                             : (marked ? msg::CardHeavyRuns : msg::CardHeavySkips);
        }
    }
    if (remark != kNoMessage) showMessageOnce(trainerFaceId(trainer), messageText(remark).c_str(), mainWindowHandle());
    if (card.isWindowOpen()) runModal(mainWindowHandle());
    card.closeActiveHorseCard();
}

// Offers the other jockeys for the horse's race; an overseas race keeps its jockey. Saying no, or
// leaving the choice without a valid id, changes nothing.
void EntryConfirmWindow::changeJockey(std::uint32_t i) {
    const std::uint32_t horse = horses_[i];
    const std::uint32_t trainer = horseTrainer(horse);
    const FaceKey face = trainerFaceId(trainer);
    const std::uint32_t current = tables_.jockeys[positions_[i]];
    const RaceKey k = nextRaceOf(horse);
    setMessageTrainer(trainer, 0);
    setMessageJockey(current, 0);
    setMessageHorse(horse, 0);
    if (isOverseasRaceKey(k)) {
        showMessageOnce(face, messageText(msg::TravellerFixed).c_str(), mainWindowHandle());
        return;
    }
    if (askYesNoOnce(face, messageText(msg::AskChangeJockey).c_str(), mainWindowHandle()) != 1) return;
    std::array<std::uint16_t, kJockeyCount + 1> list{};
    std::uint32_t n = findJockeys(kHomeRegionPeople, nullptr, list.data());
    // Extra jockeys are offered for races with a day, not for local tracks. Stopping at
    // kJockeyCount leaves the last element for the kNoJockey that ends the list.
    if (!isDaylessRaceKey(k)) {
        for (std::uint32_t x = 0; x < kExtraJockeyCount && n < kJockeyCount; ++x) {
            if (isExtraJockeyPresent(x) != 0) list[n++] = static_cast<std::uint16_t>(extraJockeyId(x));
        }
    }
    // Takes the present jockey out by moving the last one into the gap: A, B, C, D without B
    // becomes A, D, C. The lost order doesn't matter, as chooseJockey is given a column to sort
    // by.
    for (std::uint32_t j = 0; j < n; ++j) {
        if (list[j] != current) continue;
        list[j] = list[--n];
        break;
    }
    list[n] = static_cast<std::uint16_t>(kNoJockey);
    setMessageHorse(horse, 0);
    const std::uint16_t chosen = chooseJockey({.ids = list.data(),
                                               .columnMask = kJockeyColumns,
                                               .sortColumn = kJockeyColumnWins,
                                               .showMessage = true,
                                               .face = face,
                                               .message = messageText(msg::PickJockeyPrompt)});
    if (!isValidJockeyId(chosen)) return;
    setMessageJockey(chosen, 0);
    showMessageOnce(face, messageText(msg::JockeyChosen).c_str(), mainWindowHandle());
    // Written to the caller's table at once, before commitEntries, so the next repaint already
    // shows new double bookings.
    tables_.jockeys[positions_[i]] = chosen;
}

// Withdrawn rows ignore clicks. A new jockey repaints all rows, as it can make or end a double
// booking in others.
void EntryConfirmWindow::clickCell(std::uint32_t column, std::uint32_t i) {
    if (entered_[i] == 0) return;
    switch (column) {
        case 0: showHorseCardWithRemark(i); break;
        case 1: showRaceInfo(nextRaceOf(horses_[i]), kRaceInfoMode, kNoHorse); break;
        default:
            changeJockey(i);
            repaintRows();
            break;
    }
}

// Does nothing without entries. When introduceEntries finds no entry affordable, it has taken all
// marks off, and commitEntries runs at once without the modal loop to withdraw the horses.
// Otherwise the commit happens inside the loop, through decide. The header is drawn again at the
// end because the fees may have changed the money.
void showEntryConfirmation(std::uint32_t count, const std::uint16_t* horses, const std::uint16_t* positions,
                           const std::uint16_t* slotStarts, std::uint16_t* entrantHorses, std::uint16_t* entrantJockeys,
                           const std::uint16_t* entrantPriorities) {
    if (count == 0 || horses == nullptr || positions == nullptr) return;
    EntryConfirmWindow window;
    window.openEntryConfirmation(count, horses, positions,
                                 EntrantTables{slotStarts, entrantHorses, entrantJockeys, entrantPriorities});
    if (window.introduceEntries()) {
        window.commentOnEntries();
        runModal(mainWindowHandle());
    } else {
        window.commitEntries();
    }
    window.closeEntryWindow();
    drawStatusHeader();
}

}  // namespace qv
