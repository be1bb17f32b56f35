// The advisers of the sales present their picks before the player marks his lots: each orders
// the lots its own way (stable/rules/Advisers), names its pick with a word on it and asks
// whether the player would rather not take it; a pick he keeps is marked in the list.
#include <algorithm>
#include <cstdio>
#include <string>

#include "MessageIds.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "programme/world/RaceData.h"
#include "screens/Services.h"
#include "stable/SaleTalk.h"
#include "stable/Services.h"
#include "stable/rules/Advisers.h"
#include "ui/ListWindow.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "world/Breeders.h"
#include "world/CareerFigures.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Ponies.h"
#include "world/Sires.h"
#include "world/Trainers.h"

namespace qv {

namespace {

// Stands for "no main win" in the results of both mareMainWinNameId and sireMainWin; any other
// value counts as a win.
constexpr std::uint32_t kNoWin = 0xFFFF;

// The cards an adviser's pick is shown on: close and choose; at the foal offer also the trial
// time.
constexpr std::uint32_t kPickedMareCard = 0x801;
constexpr std::uint32_t kPickedPonyCard = 0x1001;
// This is kPickedPonyCard with the bit 0x100 added, the one difference between the two cards of a
// young horse.
constexpr std::uint32_t kPickedOfferedFoalCard = 0x1101;

// What each adviser says of a pick, by its index in the tables below.
struct AdviserLines {
    // presentPick uses alreadyChosen for a lot that is marked before the card runs, taken after
    // the choose button, stopQuestion when the card ends any other way, and stopped once the
    // player confirms that he drops the pick.
    MessageNumber alreadyChosen, taken, stopQuestion, stopped;
};
// The row is found by the numeric value of Adviser, so the rows must stay in the order of that
// enum and its values must stay within 0 to 3. A new adviser needs a row here as well as a case in
// each switch below.
constexpr AdviserLines kLines[4] = {
    {msg::SecretaryLotAlreadyPicked, msg::SecretaryPickTaken, msg::SecretaryAskDropPick, msg::SecretaryPickDropped},
    {msg::ClubOwnerLotAlreadyPicked, msg::ClubOwnerPickTaken, msg::ClubOwnerAskDropPick, msg::ClubOwnerPickDropped},
    {msg::TrainerLotAlreadyPicked, msg::TrainerPickTaken, msg::TrainerAskDropPick, msg::TrainerPickDropped},
    {msg::ManagerLotAlreadyPicked, msg::ManagerPickTaken, msg::ManagerAskDropPick, msg::ManagerPickDropped},
};

FaceKey faceOf(Adviser adviser) {
    switch (adviser) {
        case Adviser::FarmManager: return breederFaceId(kPlayerFarm);
        case Adviser::Secretary: return currentSecretaryPortrait();
        case Adviser::Trainer: return trainerFaceId(homeTrainer());
        case Adviser::ClubOwner: return ownerFaceId(kClubOwnerId);
    }
    // Gives a value outside the four cases a face too, so that no path leaves the function without
    // a return value.
    return breederFaceId(kPlayerFarm);
}

// Among the k most valuable lots of the list.
template <class Value>
bool amongMostValuable(const std::vector<std::uint16_t>& lots, std::uint32_t id, std::size_t k, Value value) {
    // The sort works on a copy because the caller's list must keep its order: picks and marks
    // refer to lots by their position in it.
    std::vector<std::uint16_t> order = lots;
    std::stable_sort(order.begin(), order.end(), [&](std::uint16_t a, std::uint16_t b) { return value(a) > value(b); });
    // The cut never lengthens the list, so with k or fewer lots every lot of the list passes. With
    // 12 lots and k at 10, the two lowest fail; on equal values at the edge the stable sort
    // favours the lot listed earlier.
    order.resize(std::min(k, order.size()));
    return std::find(order.begin(), order.end(), id) != order.end();
}

// An offspring the adviser names: horse slot 0 and the race of its best win in race slot 0.
void nameOffspring(std::uint32_t horse) {
    RaceKey win = kNoRaceKey;
    // The call is made for the key it writes into win; the rank it returns is dropped. The key
    // starts as kNoRaceKey, which the validity test below relies on if nothing is written.
    horseBestWinRank(horse, &win);
    setMessageHorse(horse, 0);
    setMessageRace(isValidRaceKey(win) ? raceOfKey(win) : kNoRace, 0);
}
void nameOffspring(const OffspringWin& offspring) {
    // The winning race is already stored with this offspring, so no lookup by horse is needed as
    // in the overload above.
    setMessageHorse(offspring.horse, 0);
    setMessageRace(isValidRaceKey(offspring.win) ? raceOfKey(offspring.win) : kNoRace, 0);
}

// The first of the graded-winning offspring that the trainer trains, or none.
const OffspringWin* trainedBy(const std::vector<OffspringWin>& offspring, std::uint32_t trainer) {
    for (const OffspringWin& o : offspring) {
        // The result points into the caller's vector, so it may be used only while that vector
        // lives and stays unchanged.
        if (horseTrainer(o.horse) == trainer) return &o;
    }
    return nullptr;
}

bool bestWinIsG1(const std::vector<OffspringWin>& offspring) {
    // Looks at the front entry alone and so relies on gradedOffspring putting the best win first.
    // The emptiness test must come first, since front() on an empty vector is undefined; an empty
    // list gives false, which callers use as their guard for naming the front entry.
    return !offspring.empty() && isValidRaceKey(offspring.front().win) && isG1Race(raceOfKey(offspring.front().win));
}

// The lines an adviser says, in order.
using Lines = std::vector<std::string>;

// The trainer's word on a mother's offspring: the one of them he trains, the best of them (on a
// broodmare also after the one he trains), her (or both parents') main wins, one of hers in his
// stable, or his word on the lot alone.
struct TrainerLines {
    MessageNumber trained, best;
    // True for a broodmare, where the line on the offspring he trains is followed by the one on
    // the best; false for a young horse, where the first of these ends his word.
    bool bestAfterTrained;
    MessageNumber inStable, otherwise;
};
Lines trainerOnOffspring(const TrainerLines& m, std::uint32_t mother, const std::string& wonText) {
    const std::uint32_t trainer = homeTrainer();
    setMessageTrainer(trainer, 0);
    const std::vector<OffspringWin> offspring = gradedOffspring(mother);
    Lines lines;
    // The steps from here run from the strongest thing to say to the weakest, and the first that
    // applies ends the search, except that a trained offspring can be followed by the best one.
    if (const OffspringWin* his = trainedBy(offspring, trainer); his != nullptr) {
        // The horse and race slots are filled just before each text is built. The two offspring
        // lines share slot 0, so the first text must be finished before the second offspring is
        // named.
        nameOffspring(*his);
        lines.push_back(messageText(m.trained));
        if (!m.bestAfterTrained) return lines;
    }
    if (!offspring.empty()) {
        nameOffspring(offspring.front());
        lines.push_back(messageText(m.best));
        return lines;
    }
    // An empty wonText is the caller's sign that there is no main win to speak of. It counts only
    // when no offspring has a graded win.
    if (!wonText.empty()) return {wonText};
    // Reached when there is neither a graded offspring nor a win text, so the horse named here has
    // no graded win to boast of and gets the plain inStable line.
    const std::uint32_t horse = randomOffspringOfTrainer(trainer, mother);
    if (isValidHorseId(horse)) {
        nameOffspring(horse);
        return {messageText(m.inStable)};
    }
    return {messageText(m.otherwise)};
}

// The adviser's word on a broodmare, then its closing line.
Lines commentOnMare(Adviser adviser, const std::vector<std::uint16_t>& mares, std::uint32_t mare) {
    using namespace sale_talk;
    auto value = [](std::uint32_t m) { return mareValue(m); };
    const bool won = mareMainWinNameId(mare) != kNoWin;
    const std::vector<OffspringWin> offspring = gradedOffspring(mare);
    // Takes front() unchecked, so each use below sits behind a test that fails on an empty list:
    // either !offspring.empty() or bestWinIsG1. It also changes the horse and race slots, which
    // happens only when its branch of the conditional is the one chosen.
    auto offspringLine = [&](MessageNumber message) {
        nameOffspring(offspring.front());
        return messageText(message);
    };
    Lines lines;
    MessageNumber closing = kNoMessage;
    switch (adviser) {
        case Adviser::FarmManager:
            // Offspring come before the mare's own win, and the value of the lot is looked at only
            // when both are missing. The tenth most valuable mare still gets the valued line, the
            // eleventh the general one.
            lines.push_back(!offspring.empty() ? offspringLine(msg::SecretaryMareOffspringWon)
                            : won              ? formatMessage(msg::SecretaryMareRaceWinner, mareMainWinName(mare))
                                  : messageText(amongMostValuable(mares, mare, 10, value) ? msg::SecretaryMareValued
                                                                                          : msg::SecretaryMareGoodDam));
            closing = msg::SecretaryMareCovering;
            break;
        case Adviser::Secretary:
            // This adviser asks more of the offspring, whose best win must be a G1, and passes
            // over the mare's own win. A grit of 5 is enough for the second line, 4 is not, and
            // the circle of valued lots is 20 instead of 10.
            lines.push_back(bestWinIsG1(offspring) ? offspringLine(msg::ClubOwnerMareOffspringWon)
                            : mareGrit(mare) > 4   ? messageText(msg::ClubOwnerMareStrongOffspring)
                                                   : messageText(amongMostValuable(mares, mare, 20, value)
                                                                     ? msg::ClubOwnerMareValued
                                                                     : msg::ClubOwnerMareGoodFeeling));
            closing = msg::ClubOwnerMareCovering;
            break;
        case Adviser::Trainer:
            // The win text is built before the call, whether or not it is used: inside, an
            // offspring line takes precedence over it. An empty string tells the callee that the
            // mare has no main win.
            lines = trainerOnOffspring({msg::TrainerMareOffspringInStable, msg::TrainerMareOffspringWon, true,
                                        msg::TrainerMareOffspringTrained, msg::TrainerMareGoodBody},
                                       mare, won ? messageText(msg::TrainerMareRaceWinner) : "");
            closing = msg::TrainerMareCovering;
            break;
        case Adviser::ClubOwner:
            lines.push_back(!offspring.empty() ? offspringLine(msg::ManagerMareOffspringWon)
                            : won
                                ? messageText(msg::ManagerMareRaceWinner)
                                : messageText(amongMostValuable(mares, mare, 10, value) ? msg::ManagerMareValued
                                                                                        : msg::ManagerMareInteresting));
            closing = msg::ManagerMareCovering;
            break;
    }
    // The stallion slot is set after the comment lines and right before the closing text, which is
    // the one about her covering.
    setMessageStallion(mareMatingSire(mare), 0);
    lines.push_back(messageText(closing));
    return lines;
}

// The adviser's word on a young horse (its mother's offspring, both parents' main wins), with
// the trial time at the foal offer.
Lines commentOnPony(Adviser adviser, const std::vector<std::uint16_t>& ponies, std::uint32_t pony, bool foalOffer) {
    using namespace sale_talk;
    auto value = [](std::uint32_t p) { return ponyValue(p); };
    const std::uint32_t sire = ponySire(pony);
    const std::uint32_t dam = ponyDam(pony);
    setMessageStallion(sire, 0);
    setMessageBroodmare(dam, 0);
    const std::vector<OffspringWin> offspring = gradedOffspring(dam);
    auto offspringLine = [&](MessageNumber message) {
        nameOffspring(offspring.front());
        return messageText(message);
    };
    // Both parents must have a main win, because the texts that use it take two race names. A win
    // of one parent alone falls through to the value of the lot.
    const bool bothWon = mareMainWinNameId(dam) != kNoWin && sireMainWin(sire, 0) != kNoWin;
    // Both names are copied out before either is formatted, the sire's into 0 and the dam's into
    // 1, which is the argument order of the texts. The buffers are shared by all calls and hold
    // valid names only while bothWon is true; names longer than 159 bytes are cut.
    static char races[2][160];
    if (bothWon) {
        std::snprintf(races[0], sizeof races[0], "%s", sireMainWinName(sire, 0));
        std::snprintf(races[1], sizeof races[1], "%s", mareMainWinName(dam));
    }
    Lines lines;
    MessageNumber timeLine = kNoMessage;
    switch (adviser) {
        case Adviser::FarmManager:
            lines.push_back(!offspring.empty() ? offspringLine(msg::SecretaryPonyOffspringWon)
                            : bothWon          ? formatMessage(msg::SecretaryPonyParentsWon, races[0], races[1])
                                               : messageText(amongMostValuable(ponies, pony, 10, value)
                                                                 ? msg::SecretaryPonyValued
                                                                 : msg::SecretaryPonyInteresting));
            timeLine = msg::SecretaryTrialTime;
            break;
        case Adviser::Secretary:
            // As with the mares, this adviser wants a G1 win or a grit of at least 5 and says
            // nothing of the parents' wins; the last choice is between the 20 most valuable lots
            // and the rest.
            lines.push_back(bestWinIsG1(offspring) ? offspringLine(msg::ClubOwnerPonyOffspringWon)
                            : ponyGrit(pony) > 4   ? messageText(msg::ClubOwnerPonyStrongParents)
                                                   : messageText(amongMostValuable(ponies, pony, 20, value)
                                                                     ? msg::ClubOwnerPonyValued
                                                                     : msg::ClubOwnerPonyInteresting));
            timeLine = msg::ClubOwnerTrialTime;
            break;
        case Adviser::Trainer:
            // The offspring searched are those of the dam, so the horses named are siblings of
            // this pony on her side. With false for bestAfterTrained, exactly one line comes back.
            lines =
                trainerOnOffspring({msg::TrainerPonySiblingInStableWon, msg::TrainerPonyOffspringWon, false,
                                    msg::TrainerPonySiblingInStable, msg::TrainerPonyInteresting},
                                   dam, bothWon ? formatMessage(msg::TrainerPonyParentsWon, races[0], races[1]) : "");
            timeLine = msg::TrainerTrialTime;
            break;
        case Adviser::ClubOwner:
            lines.push_back(!offspring.empty() ? offspringLine(msg::ManagerPonyOffspringWon)
                            : bothWon          ? formatMessage(msg::ManagerPonyParentsWon, races[0], races[1])
                                               : messageText(amongMostValuable(ponies, pony, 10, value)
                                                                 ? msg::ManagerPonyValued
                                                                 : msg::ManagerPonyInteresting));
            timeLine = msg::ManagerTrialTime;
            break;
    }
    // The two trial-time messages of an adviser must have consecutive numbers: a time of 112 takes
    // timeLine itself, 113 the one after it.
    if (foalOffer) lines.push_back(messageText(timeLine + (ponyTime(pony) > 112 ? 1 : 0)));
    return lines;
}

// The pick on its card with the adviser's word: already marked, taken with the card's choose
// button (marked), or let go when the player would rather not take it.
void presentPick(Adviser adviser, std::vector<std::uint16_t>& marks, std::uint32_t pick, InfoCard& card,
                 std::uint32_t id, std::uint32_t cardFlags, const Lines& comment) {
    using namespace sale_talk;
    // The sentinel and any index beyond the marks end the call before a card or window opens, so
    // nothing is left to close.
    if (pick == kNoAdviserPick || pick >= marks.size()) return;
    const AdviserLines& lines = kLines[static_cast<std::uint32_t>(adviser)];
    card.openCard(id, cardFlags, 0);
    openMessageWindow(faceOf(adviser), nullptr, screen());
    for (const std::string& line : comment) printMessage(line.c_str(), ClearFirst::Yes, WaitClick::Yes);
    // A lot that is already marked is only acknowledged: its card is on view, but the modal loop
    // is not run and the mark stays.
    if (marks[pick] != 0) {
        printMessage(messageText(lines.alreadyChosen).c_str(), ClearFirst::Yes, WaitClick::Yes);
    } else {
        for (;;) {
            // The card takes the input alone; the adviser answers its end.
            closeMessageWindow();
            const int result = runModal(screen());
            openMessageWindow(faceOf(adviser), nullptr, screen());
            // The card's kCardAskManager result serves as the choose button here. Every other
            // result counts as an attempt to leave and leads to the question below.
            if (result == kCardAskManager) {
                marks[pick] = 1;
                printMessage(messageText(lines.taken).c_str(), ClearFirst::Yes, WaitClick::Yes);
                break;
            }
            // A zero answer means the player does not drop the pick, and the loop hands the still
            // open card back to him. A nonzero answer leaves without touching the mark, which is
            // still 0.
            if (askInMessageWindow(messageText(lines.stopQuestion).c_str(), ClearFirst::Yes) != 0) {
                printMessage(messageText(lines.stopped).c_str(), ClearFirst::Yes, WaitClick::Yes);
                break;
            }
        }
    }
    // Both ways out of the loop, and the branch for a marked lot, arrive here with the message
    // window open, so one close fits them all.
    closeMessageWindow();
    card.closeCard();
}

template <class Advise>
void eachAdviser(Advise advise) {
    // The order matters: the advisers share one marks vector, so each one is given the marks the
    // player has accepted from those before him.
    advise(Adviser::FarmManager);
    advise(Adviser::Secretary);
    advise(Adviser::Trainer);
    // The club owner comes last and takes part only while the club is active.
    if (isClubActive()) advise(Adviser::ClubOwner);
}

}  // namespace

void runMareAdvisers(std::vector<std::uint16_t>& mares, std::vector<std::uint16_t>& marks) {
    // Drops whatever marks the caller had and makes the vector as long as the list, since mares
    // and marks are read by the same index.
    marks.assign(mares.size(), 0);
    MareCardWindow card;
    eachAdviser([&](Adviser adviser) {
        // The pick is an index into mares as the list stands after this call, so the mare must be
        // looked up afterwards, not before.
        const std::uint32_t pick = adviseBroodmares(adviser, drawAdviserStrategy(adviser, homeTrainer()), mares, marks);
        if (pick == kNoAdviserPick) return;
        const std::uint32_t mare = mares[pick];
        setMessageBroodmare(mare, 0);
        // The comment is an argument and is therefore complete before the card opens. The
        // broodmare slot has to be set ahead of this line for the same reason.
        presentPick(adviser, marks, pick, card, mare, kPickedMareCard, commentOnMare(adviser, mares, mare));
    });
}

void runPonyAdvisers(std::vector<std::uint16_t>& ponies, std::vector<std::uint16_t>& marks, bool foalOffer,
                     AgeRoom roomForAge) {
    // Earlier marks are lost here too; one mark per pony, under the same index.
    marks.assign(ponies.size(), 0);
    YoungHorseCardWindow card;
    eachAdviser([&](Adviser adviser) {
        const std::uint32_t pick =
            advisePonies(adviser, drawAdviserStrategy(adviser, homeTrainer()), ponies, marks, foalOffer, roomForAge);
        if (pick == kNoAdviserPick) return;
        const std::uint32_t pony = ponies[pick];
        setMessageFoal(pony, 0);
        // foalOffer decides two things together: the card with the trial time and the adviser's
        // extra line about that time.
        presentPick(adviser, marks, pick, card, pony, foalOffer ? kPickedOfferedFoalCard : kPickedPonyCard,
                    commentOnPony(adviser, ponies, pony, foalOffer));
    });
}

void adviseOnAuctionMare(std::uint32_t mare) {
    using namespace sale_talk;
    setMessageBroodmare(mare, 0);
    openMessageWindow(farmManager(), nullptr, screen());
    const bool won = mareMainWinNameId(mare) != kNoWin;
    // The text is a temporary that lives until the end of this statement, so its pointer is good
    // for the call but must not be kept.
    printMessage(
        (won ? formatMessage(msg::MareCardRaceWinner, mareMainWinName(mare)) : messageText(msg::MareCardNoBigWin))
            .c_str(),
        ClearFirst::Yes, WaitClick::Yes);
    const std::uint32_t sire = mareMatingSire(mare);
    setMessageStallion(sire, 0);
    // The validity of the sire is tested first, so his wins are not looked up for a mare without a
    // valid covering sire.
    const std::string secretaryWord = !isValidSireId(sire) ? messageText(msg::MareCardNotCovered)
                                      : sireMainWin(sire, 0) != kNoWin
                                          ? formatMessage(msg::MareCardCoveredByWinner, sireMainWinName(sire, 0))
                                          : messageText(msg::MareCardCovered);
    sayWithFace(faceOf(Adviser::Secretary), secretaryWord.c_str(), ClearFirst::Yes, WaitClick::Yes);
    const std::vector<OffspringWin> offspring = gradedOffspring(mare);
    // With no graded offspring the horse and race slots keep their former contents, and the
    // untried line is chosen below.
    if (!offspring.empty()) nameOffspring(offspring.front());
    setMessageTrainer(homeTrainer(), 0);
    sayWithFace(faceOf(Adviser::Trainer),
                messageText(offspring.empty() ? msg::MareCardTrainerOffspringUntried : msg::MareCardTrainerOffspringWon)
                    .c_str(),
                ClearFirst::Yes, WaitClick::Yes);
    if (isClubActive())
        sayWithFace(faceOf(Adviser::ClubOwner), messageText(msg::MareCardClubOwner).c_str(), ClearFirst::Yes,
                    WaitClick::Yes);
    closeMessageWindow();
}

// Passed to browseYoungHorses as a callback by browseSalePonyCard, so its signature has to fit
// that parameter. It opens and closes its own message window and changes no marks.
void adviseOnAuctionPony(std::uint32_t pony) {
    using namespace sale_talk;
    const std::uint32_t dam = ponyDam(pony);
    const std::uint32_t sire = ponySire(pony);
    setMessageFoal(pony, 0);
    setMessageBroodmare(dam, 0);
    setMessageStallion(sire, 0);
    openMessageWindow(farmManager(), nullptr, screen());
    printMessage((mareMainWinNameId(dam) != kNoWin ? formatMessage(msg::PonyCardDamWon, mareMainWinName(dam))
                                                   : messageText(msg::PonyCardDamNoBigWin))
                     .c_str(),
                 ClearFirst::Yes, WaitClick::Yes);
    sayWithFace(faceOf(Adviser::Secretary),
                (sireMainWin(sire, 0) != kNoWin ? formatMessage(msg::PonyCardSireWon, sireMainWinName(sire, 0))
                                                : messageText(msg::PonyCardSireModest))
                    .c_str(),
                ClearFirst::Yes, WaitClick::Yes);
    setMessageTrainer(homeTrainer(), 0);
    sayWithFace(
        faceOf(Adviser::Trainer),
        messageText(gradedOffspring(dam).empty() ? msg::PonyCardTrainerUntried : msg::PonyCardTrainerGoodDam).c_str(),
        ClearFirst::Yes, WaitClick::Yes);
    if (isClubActive())
        sayWithFace(faceOf(Adviser::ClubOwner), messageText(msg::PonyCardClubOwner).c_str(), ClearFirst::Yes,
                    WaitClick::Yes);
    closeMessageWindow();
}

void browseSalePonyCard(const std::vector<std::uint16_t>& lots, std::uint32_t row, std::uint32_t cardFlags) {
    // Lots beyond kListMaxRows - 1 cannot be opened or marked from here.
    const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(lots.size(), kListMaxRows - 1));
    // Covers the empty list as well, where count is 0 and no row passes.
    if (row >= count) return;
    // Opening the card takes the row's mark away first, so leaving the card without choosing
    // unmarks the lot.
    ListMarks[row] = 0;
    // The browser gets the address of row and can move it to another lot, hence the second range
    // check before it is used as an index. Opened on row 3 and chosen on row 5, row 3 ends at 0
    // and row 5 at 1.
    if (browseYoungHorses(count, &row, lots.data(), cardFlags, nullptr, adviseOnAuctionPony) == kCardAskManager &&
        row < count) {
        ListMarks[row] = 1;
    }
}

void orderMarkedFirst(std::vector<std::uint16_t>& ids, std::vector<std::uint16_t>& marks) {
    std::vector<std::size_t> order(ids.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts positions instead of the lots, so one order can be applied to both vectors, and being
    // stable it keeps the list order within each group. Marks 0, 1, 0, 1 on ids 10, 11, 12, 13
    // give the order 1, 3, 0, 2, so the ids become 11, 13, 10, 12. marks must be at least as long
    // as ids.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return marks[a] > marks[b]; });
    // The results go into new vectors because writing in place would overwrite entries that a
    // later position still has to read.
    std::vector<std::uint16_t> id(ids.size());
    std::vector<std::uint16_t> mark(ids.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        id[i] = ids[order[i]];
        mark[i] = marks[order[i]];
    }
    ids = id;
    marks = mark;
}

}  // namespace qv
