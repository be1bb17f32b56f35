// The scenes of the opening. They talk through the game's dialogue window over the home
// screen, the farm and trainer visit windows serving as scenery; the rules they apply are at
// the end of the file.
#include "events/OpeningScenario.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "MessageIds.h"
#include "breeding/Services.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/Random.h"
#include "engine/SoundManager.h"
#include "events/FirstHorse.h"
#include "events/OpeningCards.h"
#include "events/Services.h"
#include "events/world/EventFlags.h"
#include "game/world/GameState.h"
#include "honours/world/Chronicle.h"
#include "platform/Platform.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceKey.h"
#include "screens/Services.h"
#include "stable/Services.h"
#include "ui/ChoiceList.h"
#include "ui/InputWaits.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "ui/views/NameEntryWindow.h"
#include "world/BaseHorses.h"
#include "world/Breeders.h"
#include "world/EnumerationNames.h"
#include "world/Finders.h"
#include "world/HorseNames.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Sires.h"
#include "world/StableSlots.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr MusicNumber kOpeningMusic = 6;
constexpr std::uint32_t kMoneyForTheFarm = 30000;
constexpr FindFlags kJapaneseOwners = (1u << 31) | (1u << 30);
constexpr FindFlags kHorsesOfAgeFourAndOlder = (1u << 22) | (1u << 21);
constexpr std::uint32_t kOfferedHorseCount = 5;
constexpr std::uint32_t kBroodmareCandidateCount = 3;
// The size counts the terminating zero, so a farm name has at most 12 bytes of text.
constexpr std::uint32_t kFarmNameBytes = 13;

// clang-format off
constexpr RegionChoice kRegionChoices[kRegionChoiceCount] = {
    {msg::OpeningRegionUrakawa, 15, kNoBreeder, 9},
    {msg::OpeningRegionShizunai, 29, 28, 12},
    {msg::OpeningRegionShiraoi, 4, kNoBreeder, 4},
    {msg::OpeningRegionDateTown, 6, kNoBreeder, 6},
    {msg::OpeningRegionNiikappu, 19, kNoBreeder, 18},
    {msg::OpeningRegionHayakita, 2, kNoBreeder, 2},
    {msg::OpeningRegionMitsuishi, 25, kNoBreeder, 25},
    {msg::OpeningRegionMonbetsu, 5, kNoBreeder, 17},
};
// clang-format on

plat::WindowHandle openingScreen() { return mainWindowHandle(); }
FaceKey openingSecretary() { return currentSecretaryPortrait(); }

void sayInOpening(FaceKey face, MessageNumber message) {
    sayWithFace(face, messageText(message).c_str(), ClearFirst::Yes, WaitClick::Yes);
}
void printInOpening(MessageNumber message) {
    printMessage(messageText(message).c_str(), ClearFirst::Yes, WaitClick::Yes);
}
void sayOnce(FaceKey face, const char* text) { showMessageOnce(face, text, openingScreen()); }

// Every scene plays the opening's music and gives back what was playing; the headless runs
// wait for a scene by its line in the log.
class OpeningSceneMusic {
public:
    // The current music is remembered in the initializer, before playMusic replaces it in the
    // body.
    explicit OpeningSceneMusic(const char* scene) : previous_(currentMusic()) {
        if (plat::hasBackend()) plat::backend().log(std::string("opening scene ") + scene);
        playMusic(kOpeningMusic);
    }
    // Runs on every way out of a scene, including the early returns of giveFirstHorse, so no scene
    // has to restore the music by hand.
    ~OpeningSceneMusic() { playMusic(previous_); }
    // A copy would put the old music back a second time, at the end of its own life.
    OpeningSceneMusic(const OpeningSceneMusic&) = delete;
    OpeningSceneMusic& operator=(const OpeningSceneMusic&) = delete;

private:
    MusicNumber previous_;
};

// The home screen shown at one base for a part of a scene.
void showHomeAt(std::uint32_t base) {
    // The base is chosen when the home screen opens, so changing it takes a close and a new
    // opening.
    closeHomeScreen(0);
    openHomeScreen(base);
}
void showHomeAtHomeBase() { showHomeAt(homeBase()); }

FaceKey farmManagerFace(std::uint32_t farm) { return breederFaceId(farm); }

// A card's previous and next buttons page through the offer, round; true when they did.
bool pageCard(int result, std::size_t& i, std::size_t count) {
    if (result == kCardPrevious) {
        // Adding count before subtracting keeps the unsigned index from wrapping: from 0 in an
        // offer of 5 the result is 4. The count must not be 0.
        i = (i + count - 1) % count;
        return true;
    }
    if (result == kCardNext) {
        i = (i + 1) % count;
        return true;
    }
    return false;
}

// --- The greeting -------------------------------------------------------------------------

std::uint32_t askRegion() {
    // names points into texts, so both arrays must live as long as the choice is asked and no text
    // may change after its pointer is taken.
    const char* names[kRegionChoiceCount];
    std::string texts[kRegionChoiceCount];
    for (std::uint32_t i = 0; i < kRegionChoiceCount; ++i) {
        texts[i] = farmRegionName(i);
        names[i] = texts[i].c_str();
    }
    MessageNumber prompt = msg::OpeningAskRegion;
    // Only a confirmed region ends the loop. Cancelling the list or answering No brings it back,
    // with the prompt for another region from the second round on.
    for (;;) {
        printMessage(messageText(prompt).c_str(), ClearFirst::Yes, WaitClick::No);
        const int row = askChoice(kRegionChoiceCount, names, 0, openingScreen(), 0, 10, 0);
        prompt = msg::OpeningAskOtherRegion;
        if (row < 0 || static_cast<std::uint32_t>(row) >= kRegionChoiceCount) continue;
        const RegionChoice& choice = kRegionChoices[row];
        // The question speaks of the named farm, and of a second one where the row has it.
        // openingGreeting then goes to the row's chosenFarm, which can be another farm.
        setMessageBreeder(choice.namedFarm, 0);
        if (choice.secondFarm != kNoBreeder) setMessageBreeder(choice.secondFarm, 1);
        if (askInMessageWindow(messageText(choice.question).c_str(), ClearFirst::Yes) != 0)
            return static_cast<std::uint32_t>(row);
    }
}

// --- The first horse ------------------------------------------------------------------------

MessageNumber partnerCommentMessage(const FirstHorseCandidate& c) {
    // The upper end belongs to each band: a score of 1800 still gets the miler's comment and 1801
    // the next one.
    const std::uint32_t score = aptitudeScore(c.speed, c.stamina);
    if (score <= 1400) return msg::OpeningFillySprinter;
    if (score <= 1800) return msg::OpeningFillyMiler;
    if (score <= 2200) return msg::OpeningFillyMiddleDistance;
    if (score <= 2600) return msg::OpeningFillyStayer;
    return msg::OpeningFillyLongDistance;
}

// The outer loop shows the list and the inner one the cards. Paging or refusing the confirmation
// stays with the cards, while closing a card goes back to the list. It returns with the owner's
// message window still open, and nameFirstHorse goes on printing in it.
std::uint32_t chooseFirstHorseCandidate(std::uint32_t owner, std::uint32_t farm) {
    sayInOpening(openingSecretary(), msg::OpeningFilliesWellBred);
    closeMessageWindow();
    // The entries are candidate numbers and not horse ids; 0xFFFF ends the list and is counted in
    // the 6 passed below.
    std::uint16_t list[kFirstHorseCandidateCount + 1] = {0, 1, 2, 3, 4, 0xFFFF};
    for (;;) {
        std::uint32_t n = chooseOfferedFilly(list, 6, 1, 0, nullptr);
        // Any answer that is no candidate, such as the end mark, opens the first filly's card.
        if (n >= kFirstHorseCandidateCount) n = 0;
        for (;;) {
            const FirstHorseCandidate& c = firstHorseCandidate(n);
            // Set again on each round, because paging changes the filly and the comment must go
            // with the one now shown.
            setMessageBroodmare(c.dam, 0);
            setMessageStallion(c.sire, 0);
            sayOnce(ownerFaceId(owner), messageText(partnerCommentMessage(c)).c_str());
            const int result = runOfferedHorseCard(owner, farm, n);
            std::size_t shown = n;
            if (pageCard(result, shown, kFirstHorseCandidateCount)) {
                n = static_cast<std::uint32_t>(shown);
            } else if (result == kCardTake) {
                openMessageWindow(ownerFaceId(owner), nullptr, openingScreen());
                if (askInMessageWindow(messageText(msg::OpeningConfirmFilly).c_str(), ClearFirst::Yes) != 0) {
                    closeFillyList();
                    return n;
                }
                // After No the number is unchanged, so the same filly's comment and card come up
                // again.
                closeMessageWindow();
            } else {
                sayOnce(openingSecretary(), messageText(msg::OpeningLookAtOthers).c_str());
                break;
            }
        }
    }
}

// buildUsedNameIndex comes before the name entry and freeNameAttributes after it, so the loop must
// be left through its confirmation and not by a return from inside.
std::string nameFirstHorse(std::uint32_t horse) {
    buildUsedNameIndex();
    char name[32] = {};
    MessageNumber prompt = msg::OpeningAskHorseName;
    for (;;) {
        printMessage(messageText(prompt).c_str(), ClearFirst::Yes, WaitClick::No);
        prompt = msg::OpeningHorseNameAgain;
        // Each round starts from an empty buffer, so nothing of a longer refused name is left
        // behind a shorter one.
        std::memset(name, 0, sizeof name);
        enterHorseName(static_cast<std::uint16_t>(horse), name, -1, -1);
        if (askInMessageWindow(formatMessage(msg::OpeningConfirmHorseName, static_cast<const char*>(name)).c_str(),
                               ClearFirst::Yes) != 0)
            break;
    }
    freeNameAttributes();
    // The text is copied into the returned string, since the buffer ends with the function.
    return name;
}

std::uint32_t chooseFirstHorseTrainer(const char* name, std::uint32_t owner) {
    const std::uint32_t trainers[2] = {ownerTrainer(owner, 0), ownerTrainer(owner, 1)};
    std::string lines[2];
    const char* items[2];
    for (std::uint32_t i = 0; i < 2; ++i) {
        // Both trainers are set at once, each under his own index, so that the messages that
        // follow can speak of the first and the second.
        setMessageTrainer(trainers[i], i);
        lines[i] = std::string(trainerFullName(trainers[i])) + " " + trainerBaseName(trainers[i]);
        // The pointer stays good because lines is a fixed array whose strings are not touched
        // again.
        items[i] = lines[i].c_str();
    }
    printMessage(formatMessage(msg::OpeningTwoTrainers, name).c_str(), ClearFirst::Yes, WaitClick::Yes);
    printInOpening(msg::OpeningFirstTrainer);
    printInOpening(msg::OpeningSecondTrainer);
    closeMessageWindow();
    for (;;) {
        const int row = askChoice(2, items, 0, openingScreen(), 0, 10, 0);
        // The list cannot be cancelled: a result outside the two rows asks again.
        if (row < 0 || row > 1) continue;
        const std::uint32_t trainer = trainers[row];
        // The owner asks over the card; No, like the card's close, leaves the choice open.
        TrainerCardWindow card;
        card.openTrainerCard(trainer, kFirstHorseTrainerCardButtons);
        bool chosen = false;
        if (runModal(openingScreen()) == kCardChooseTrainer) {
            // Index 0 still holds the first trainer from the loop above. Without this line the
            // question would be asked with him set even when the second was picked.
            setMessageTrainer(trainer, 0);
            chosen = askYesNoOnce(ownerFaceId(owner), formatMessage(msg::OpeningConfirmTrainer, name).c_str(),
                                  openingScreen()) != 0;
        }
        card.closeTrainerCard();
        if (!chosen) continue;
        // The window is opened for the caller, which continues the owner's talk without opening
        // one itself.
        openMessageWindow(ownerFaceId(owner), nullptr, openingScreen());
        return trainer;
    }
}

// --- The partner owner's horses -------------------------------------------------------------

void offerPartnerHorses(std::uint32_t owner) {
    std::vector<std::uint16_t> offer = offerablePartnerHorses();
    // The end mark stays the last element throughout, so the number of horses on offer is size() -
    // 1 and the loop stops when only the mark is left.
    offer.push_back(static_cast<std::uint16_t>(kNoHorse));
    bool bought = false;
    while (offer.size() > 1) {
        const std::int32_t chosen = chooseHorseIndex({.ids = offer.data(), .columnMask = kHorseColumnsAll});
        closeHorsePicker();
        if (chosen < 0 || static_cast<std::size_t>(chosen) + 1 >= offer.size()) {
            openMessageWindow(ownerFaceId(owner), nullptr, openingScreen());
            // Leaving the list is refused until one horse has been bought. After that the owner
            // asks whether the player is done, and No returns to the list.
            if (!bought) {
                printInOpening(msg::OpeningPartnerHorsesLookAround);
                closeMessageWindow();
                continue;
            }
            if (askInMessageWindow(messageText(msg::OpeningPartnerHorsesDone).c_str(), ClearFirst::Yes) != 0) {
                setMessageFace(openingSecretary());
                return;
            }
            closeMessageWindow();
            continue;
        }
        std::size_t i = static_cast<std::size_t>(chosen);
        // The horse on its card, paged through the offer; the owner names his price over it.
        ActiveHorseCardWindow card;
        for (;;) {
            const std::size_t count = offer.size() - 1;
            const std::uint32_t horse = offer[i];
            card.openActiveHorseCard(horse, kPartnerHorseCardButtons, 2);
            const int result = runModal(openingScreen());
            // The next round opens the card again for the new index, so the horse is read afresh
            // at the top of the loop.
            if (pageCard(result, i, count)) continue;
            if (result != kCardBuy) {
                card.closeActiveHorseCard();
                break;
            }
            const std::uint32_t price = partnerHorsePrice(horse);
            setMessageHorse(horse, 0);
            openMessageWindow(ownerFaceId(owner), nullptr, openingScreen());
            if (askInMessageWindow(formatMessage(msg::OpeningPartnerHorsePrice, price).c_str(), ClearFirst::Yes) == 0) {
                closeMessageWindow();
                card.closeActiveHorseCard();
                break;
            }
            // The id was copied into horse above, so removing the entry does not disturb the
            // purchase. The index is not used again, because the code either returns or goes back
            // to the list.
            offer.erase(offer.begin() + static_cast<std::ptrdiff_t>(i));
            buyPartnerHorse(horse, price);
            bought = true;
            setMessageHorse(horse, 0);
            // A size of 1 means that only the end mark is left. The scene then ends at once and
            // does not show an empty list.
            const bool last = offer.size() == 1;
            printInOpening(last ? msg::OpeningPartnerHorseLast : msg::OpeningPartnerHorseBought);
            closeMessageWindow();
            card.closeActiveHorseCard();
            drawStatusHeader();
            if (last) {
                openMessageWindow(openingSecretary(), nullptr, openingScreen());
                return;
            }
            break;
        }
    }
}

void explainStableTopics() {
    static constexpr auto k0 = "登録"_sj;
    static constexpr auto k1 = "放牧"_sj;
    static constexpr auto k2 = "メモ"_sj;
    static constexpr auto k3 = "調子"_sj;
    static constexpr auto k4 = "馬具"_sj;
    static constexpr auto k5 = "引退"_sj;
    const char* topics[6] = {k0.c_str(), k1.c_str(), k2.c_str(), k3.c_str(), k4.c_str(), k5.c_str()};
    sayInOpening(openingSecretary(), msg::OpeningAskCardTopic);
    for (;;) {
        const int row = askChoice(6, topics, 1, openingScreen(), 0, 10, 0);
        if (row >= 0 && row < 6) {
            // The answers are reached by adding the row to the first message number, so the six
            // messages must follow one another in the same order as topics.
            printInOpening(msg::OpeningCardTopics + static_cast<std::uint32_t>(row));
            continue;
        }
        // A result outside the six rows is taken as a wish to stop and has to be confirmed; No
        // prints a line and offers the topics again.
        if (askInMessageWindow(messageText(msg::OpeningCardTopicsDone).c_str(), ClearFirst::Yes) != 0) {
            printInOpening(msg::OpeningCardTopicsAskAnytime);
            return;
        }
        printInOpening(msg::OpeningCardTopicOther);
    }
}

// --- The farm's name and first broodmare ----------------------------------------------------

void askPlayerFarmName(std::string& name, std::uint32_t& kind) {
    // Returns its answer through both references. One random suggestion with a random suffix comes
    // first, and only its refusal leads to the loop where the player types a name.
    static constexpr auto kFarm = "牧場"_sj;
    static constexpr auto kRanch = "ファーム"_sj;
    const char* suffixes[2] = {kFarm.c_str(), kRanch.c_str()};
    const std::vector<const char*> suggestions = farmNameSuggestions();
    // The suggestions begin with the family and given names, so the list is never empty and the
    // draw has a range of at least 2.
    name = suggestions[randomBelow(static_cast<std::uint32_t>(suggestions.size()))];
    // The kind is the index into suffixes, and namePlayerFarm stores the same number with
    // setBreederKind. The order of the two suffixes therefore must not change.
    kind = chancePercent(50) != 0 ? 1 : 0;
    if (askInMessageWindow(formatMessage(msg::OpeningSuggestFarmName, name.c_str(), suffixes[kind]).c_str(),
                           ClearFirst::Yes) != 0)
        return;
    printInOpening(msg::OpeningThinkOfFarmName);
    for (bool first = true;; first = false) {
        char buffer[kFarmNameBytes] = {};
        if (!first) closeMessageWindow();
        enterText(buffer, kFarmNameBytes, 0, 0, -1, -1);
        openMessageWindow(farmManagerFace(kPlayerFarm), nullptr, openingScreen());
        printMessage(messageText(msg::OpeningFarmNameSuffix).c_str(), ClearFirst::Yes, WaitClick::No);
        const int row = askChoice(2, suffixes, 0, openingScreen(), 0, 10, 0);
        // Any result but row 1 means the first suffix, so cancelling the list does not stop the
        // naming.
        kind = row == 1 ? 1 : 0;
        name = buffer;
        if (askInMessageWindow(formatMessage(msg::OpeningConfirmFarmName, name.c_str(), suffixes[kind]).c_str(),
                               ClearFirst::Yes) != 0)
            return;
    }
}

// Runs until a mare is bought; closing a card or refusing the price goes back to the list. The
// purchase leaves the message window open under the secretary's face for giveFirstBroodmare.
void chooseFirstBroodmare(std::uint32_t farm) {
    std::vector<std::uint16_t> mares = firstBroodmareCandidates();
    const std::size_t count = mares.size();
    mares.push_back(static_cast<std::uint16_t>(kNoMare));
    const FaceKey manager = farmManagerFace(farm);
    sayOnce(manager, messageText(msg::OpeningChooseMare).c_str());
    for (;;) {
        std::int32_t chosen = chooseMareIndex({.ids = mares.data()});
        closeMareList();
        // Cancelling or choosing the end mark opens the first mare's card. count was taken before
        // the mark was added, so the mark is never taken as a mare here.
        std::size_t i = chosen >= 0 && static_cast<std::size_t>(chosen) < count ? static_cast<std::size_t>(chosen) : 0;
        // The card with cancel, previous, next and take (7).
        constexpr std::uint32_t kFirstMareCardFlags = 537;
        MareCardWindow card;
        for (;;) {
            const std::uint32_t mare = mares[i];
            card.openMareCard(mare, kFirstMareCardFlags);
            const int result = runModal(openingScreen());
            if (pageCard(result, i, count)) continue;
            if (result != kCardTakeMare) {
                card.closeMareCard();
                sayOnce(manager, messageText(msg::OpeningLookAtOtherMares).c_str());
                break;
            }
            // The price is a fifth above the mare's listed one: 1500 becomes 1800. Multiplying
            // before dividing keeps the fraction until the end.
            const std::uint32_t price = marePrice(mare) * 12 / 10;
            openMessageWindow(manager, nullptr, openingScreen());
            setMessageBroodmare(mare, 0);
            const bool take =
                askInMessageWindow(formatMessage(msg::OpeningMarePrice, price).c_str(), ClearFirst::Yes) != 0;
            // Closed only after No, because after Yes the manager goes on speaking in the same
            // window.
            if (!take) closeMessageWindow();
            card.closeMareCard();
            if (!take) break;
            setMessageFace(manager);
            printInOpening(msg::OpeningMareBought);
            setMareFarm(mare, kPlayerFarm);
            spendPlayerMoney(price);
            drawStatusHeader();
            setMessageFace(openingSecretary());
            return;
        }
    }
}

void talk(const char* scene, std::initializer_list<MessageNumber> messages) {
    OpeningSceneMusic music(scene);
    openMessageWindow(openingSecretary(), nullptr, openingScreen());
    for (const MessageNumber m : messages) printInOpening(m);
    closeMessageWindow();
}

// Takes the first horse the stable search returns, or kNoHorse for an empty stable. The scenes
// that call it count on giveFirstHorse having filled a stable slot.
std::uint32_t firstStableHorse() {
    std::vector<std::uint16_t> horses(kStableSlotCount + 1);
    return findStableHorsesByFlags(0, horses.data()) > 0 ? horses[0] : kNoHorse;
}

}  // namespace

// --- The scenes ---------------------------------------------------------------------------------

void openingGreeting() {
    OpeningSceneMusic music("openingGreeting");
    // Constructed before the talk and destroyed at the very end. In between the window is opened
    // and closed, and each of those calls needs the object.
    FarmVisitWindow* visit = constructFarmVisitWindow();
    openMessageWindow(openingSecretary(), formatMessage(msg::OpeningSecretaryIntroduces, openingAddressForm()).c_str(),
                      openingScreen());
    waitForClick(openingScreen());
    printInOpening(msg::OpeningFarmLand);
    printInOpening(msg::OpeningRegionFarmsHelp);
    const RegionChoice& choice = kRegionChoices[askRegion()];
    const std::uint32_t farm = choice.chosenFarm;
    setMessageBreeder(farm, 0);
    printMessage(formatMessage(msg::OpeningGoToRegion, breederRegionName(farm)).c_str(), ClearFirst::Yes,
                 WaitClick::Yes);
    closeMessageWindow();

    openFarmVisit(*visit, farm);
    openMessageWindow(farmManagerFace(farm), messageText(msg::OpeningManagerWelcome).c_str(), openingScreen());
    waitForClick(openingScreen());
    sayInOpening(openingSecretary(), msg::OpeningWantToOpenFarm);
    sayInOpening(farmManagerFace(farm), msg::OpeningLandNextDoor);
    sayInOpening(openingSecretary(), msg::OpeningThankManager);
    // Run before the home screen opens again, so that the header drawn below shows the money left.
    // It also sets the friendship by which openingPartnerOwner finds the partner in the later
    // scenes.
    setUpPlayerRegion(farm);
    closeMessageWindow();
    closeFarmVisit(*visit);
    closeHomeScreen(0);
    openHomeScreen(homeBase());
    drawStatusHeader();
    destroyFarmVisitWindow(visit);
}

// The candidates and the record to overwrite are settled first. Both early returns come before a
// window opens, so a world without parents or a fitting horse skips the scene and no record is
// changed.
void giveFirstHorse() {
    OpeningSceneMusic music("giveFirstHorse");
    const std::uint32_t owner = openingPartnerOwner();
    const std::uint32_t farm = openingPartnerFarm();
    if (!pickCandidateParents()) return;
    buildFirstHorseCandidates();
    const std::uint32_t horse = firstHorseSlot();
    if (!isValidHorseId(horse)) return;

    setMessageBreeder(farm, 0);
    setMessageOwner(owner, 0);
    openMessageWindow(openingSecretary(), messageText(msg::OpeningPartnerOwnerCame).c_str(), openingScreen());
    waitForClick(openingScreen());
    if (homeBase() == 0) playSecretarySound();
    sayInOpening(openingSecretary(), msg::OpeningPartnerOwnerCongratulates);
    sayInOpening(ownerFaceId(owner), msg::OpeningPartnerOwnerOffersHorse);
    sayInOpening(openingSecretary(), msg::OpeningReallyAllowed);
    sayInOpening(ownerFaceId(owner), msg::OpeningChooseFilly);

    // Copied by value, so the choice stays fixed for buildFirstHorse whatever happens to the
    // shared table meanwhile.
    const FirstHorseCandidate candidate = firstHorseCandidate(chooseFirstHorseCandidate(owner, farm));
    // Only the owner changes here. Until buildFirstHorse runs at the end of the scene, the record
    // still holds the former horse's name and values.
    setHorseOwner(horse, kPlayerOwner);
    const std::string name = nameFirstHorse(horse);
    const std::uint32_t trainer = chooseFirstHorseTrainer(name.c_str(), owner);
    setMessageOwner(owner, 0);
    sayInOpening(ownerFaceId(owner), msg::OpeningTrainerSettled);
    sayInOpening(openingSecretary(), msg::OpeningThankPartnerOwner);
    sayInOpening(ownerFaceId(owner), msg::OpeningPartnerOwnerGoodbye);
    closeMessageWindow();
    buildFirstHorse(horse, name.c_str(), farm, trainer, candidate);
}

void introduceHomeTrainer() {
    OpeningSceneMusic music("introduceHomeTrainer");
    TrainerVisitWindow* visit = constructTrainerVisitWindow();
    // Reads what giveFirstHorse left behind: buildFirstHorse made the chosen trainer the home
    // trainer and put the filly into the stable.
    const std::uint32_t trainer = homeTrainer();
    const std::uint32_t horse = firstStableHorse();
    const std::uint32_t owner = openingPartnerOwner();
    setMessageOwner(owner, 0);
    setMessageTrainer(trainer, 0);
    setMessageHorse(horse, 0);
    sayOnce(openingSecretary(),
            formatMessage(msg::OpeningVisitTrainer, regionBaseName(trainerRegion(trainer))).c_str());
    setHomeHorse(horse);
    openTrainerVisit(*visit, trainer);
    openMessageWindow(ownerFaceId(owner), messageText(msg::OpeningTrainerIntroduced).c_str(), openingScreen());
    waitForClick(openingScreen());
    sayInOpening(trainerFaceId(trainer), msg::OpeningTrainerTakesHorse);
    sayInOpening(openingSecretary(), msg::OpeningGreetTrainer);
    sayInOpening(trainerFaceId(trainer), msg::OpeningTrainerBuildBody);
    closeMessageWindow();
    closeTrainerVisit(*visit);

    // The trainer's stable is base 1 of the home screen. It is shown just for this part, and
    // showHomeAtHomeBase puts the player's own base back.
    showHomeAt(1);
    openMessageWindow(trainerFaceId(trainer), messageText(msg::OpeningTrainerStable).c_str(), openingScreen());
    waitForClick(openingScreen());
    sayInOpening(openingSecretary(), msg::OpeningConsultTrainer);
    closeMessageWindow();

    showHomeAtHomeBase();
    openMessageWindow(openingSecretary(), messageText(msg::OpeningOffice).c_str(), openingScreen());
    waitForClick(openingScreen());
    printInOpening(msg::OpeningStableAndFarmButtons);
    printInOpening(msg::OpeningAskAnytime);
    closeMessageWindow();
    destroyTrainerVisitWindow(visit);
}

void introduceJockeys() {
    OpeningSceneMusic music("introduceJockeys");
    const std::uint32_t trainer = homeTrainer();
    const std::uint32_t stableJockey = trainerStableJockey(trainer);
    const std::uint32_t owner = openingPartnerOwner();
    setMessageOwner(owner, 0);
    setMessageTrainer(trainer, 0);
    setMessageHorse(firstStableHorse(), 0);
    const bool mainJockey = isMainJockeyId(stableJockey);
    // A trainer whose stable jockey is not a main jockey is represented by his first regular
    // jockey. The same test picks the wording below, so the line spoken fits the jockey
    // introduced.
    const std::uint32_t jockey = mainJockey ? stableJockey : trainerRegularJockey(trainer, 0);
    setMessageJockey(jockey, 0);

    openMessageWindow(openingSecretary(), messageText(msg::OpeningJockeyIntroductionDay).c_str(), openingScreen());
    waitForClick(openingScreen());
    if (homeBase() == 0) playSecretarySound();
    printInOpening(msg::OpeningGoToStable);
    sayInOpening(trainerFaceId(trainer), msg::OpeningTrainerOnJockeys);
    sayInOpening(trainerFaceId(trainer), mainJockey ? msg::OpeningStableJockey : msg::OpeningRegularJockey);
    sayInOpening(jockeyFaceId(jockey), msg::OpeningJockeyGreets);
    sayInOpening(trainerFaceId(trainer), msg::OpeningJockeyWillRide);
    sayInOpening(ownerFaceId(owner), msg::OpeningPartnerOwnerOffersHorses);
    closeMessageWindow();

    offerPartnerHorses(owner);

    // The offer opens windows, changes faces and can end in several ways, so the window and the
    // people named in the messages are set up again.
    openMessageWindow(openingSecretary(), nullptr, openingScreen());
    setMessageOwner(owner, 0);
    setMessageTrainer(trainer, 0);
    setMessageJockey(jockey, 0);
    printInOpening(msg::OpeningIntroductionsDone);
    sayInOpening(jockeyFaceId(jockey), msg::OpeningJockeyPromise);
    printInOpening(msg::OpeningStableScreen);
    printInOpening(msg::OpeningRaceEntries);
    printInOpening(msg::OpeningRestAtFarm);
    sayInOpening(openingSecretary(), msg::OpeningExplainCard);
    sayInOpening(trainerFaceId(trainer), msg::OpeningTrainerHelp);
    setJockeyFriendship(jockey, 10);
    explainStableTopics();
    closeMessageWindow();
}

void namePlayerFarm() {
    OpeningSceneMusic music("namePlayerFarm");
    const std::uint32_t farm = openingPartnerFarm();
    setMessageBreeder(farm, 0);
    setMessageTrainer(homeTrainer(), 0);
    sayOnce(openingSecretary(), messageText(msg::OpeningFarmReady).c_str());
    showHomeAt(2);
    openMessageWindow(farmManagerFace(farm), messageText(msg::OpeningFarmBuilt).c_str(), openingScreen());
    waitForClick(openingScreen());
    // From here the manager of the player's own farm speaks, where the line before belonged to the
    // partner farm's manager.
    setMessageFace(farmManagerFace(kPlayerFarm));
    printInOpening(msg::OpeningFarmManagerIntroduces);
    std::string name;
    std::uint32_t kind = 0;
    askPlayerFarmName(name, kind);
    // The kind and the name must be stored before the messages below, and before the chronicle
    // entry, which reads the farm's name back from the record.
    setBreederKind(kPlayerFarm, kind);
    setPlayerFarmName(name.c_str());
    printInOpening(msg::OpeningFarmNameGood);
    sayInOpening(farmManagerFace(farm), msg::OpeningFarmBorn);
    sayInOpening(openingSecretary(), msg::OpeningFarmThanks);
    closeMessageWindow();
    showHomeAtHomeBase();
    sayOnce(openingSecretary(), messageText(msg::OpeningFarmBreeding).c_str());
    addChronicleEntry(formatMessage(msg::ChronicleFarmOpened, breederName(kPlayerFarm), breederRegionName(kPlayerFarm),
                                    ownerPersonName(kPlayerOwner))
                          .data());
}

void visitPartnerFarm() {
    OpeningSceneMusic music("visitPartnerFarm");
    const std::uint32_t farm = openingPartnerFarm();
    setMessageBreeder(farm, 0);
    sayOnce(openingSecretary(), messageText(msg::OpeningFarmInvitation).c_str());
    FarmVisitWindow* visit = constructFarmVisitWindow();
    openFarmVisit(*visit, farm);
    openMessageWindow(farmManagerFace(farm), messageText(msg::OpeningFarmVisitWelcome).c_str(), openingScreen());
    waitForClick(openingScreen());
    sayInOpening(openingSecretary(), msg::OpeningFarmVisitLearn);
    sayInOpening(farmManagerFace(farm), msg::OpeningFarmVisitMares);
    sayInOpening(openingSecretary(), msg::OpeningFarmVisitThanks);
    closeMessageWindow();
    closeFarmVisit(*visit);
    destroyFarmVisitWindow(visit);
    showHomeAtHomeBase();
}

void giveFirstBroodmare() {
    OpeningSceneMusic music("giveFirstBroodmare");
    const std::uint32_t farm = openingPartnerFarm();
    setMessageBreeder(farm, 0);
    sayOnce(openingSecretary(), messageText(msg::OpeningMareOffer).c_str());
    FarmVisitWindow* visit = constructFarmVisitWindow();
    openFarmVisit(*visit, farm);
    chooseFirstBroodmare(farm);
    // Printed in the window that chooseFirstBroodmare left open, so opening another one here is
    // not needed.
    printInOpening(msg::OpeningMareGoodFoal);
    closeMessageWindow();
    closeFarmVisit(*visit);
    destroyFarmVisitWindow(visit);
    showHomeAtHomeBase();
    sayOnce(openingSecretary(), messageText(msg::OpeningFirstMareArrived).c_str());
}

void openingAprilTalk() {
    talk("openingAprilTalk", {msg::OpeningAprilFoaling, msg::OpeningAprilFoalsGrow, msg::OpeningAprilFarmScreen,
                              msg::OpeningAprilLookForward});
}
void openingMayTalk() { talk("openingMayTalk", {msg::OpeningMayMating, msg::OpeningMayBloodlines}); }
void firstRaceWeekTalk() {
    // Set before talk opens its window. Outside a race week the function gives kNoHorse, so
    // isFirstRaceWeek should hold when this scene is called.
    setMessageHorse(firstRaceWeekHorse(), 0);
    talk("firstRaceWeekTalk", {msg::OpeningFirstRaceWeek, msg::OpeningFirstRaceCheer});
}

// --- The rules ----------------------------------------------------------------------------------

const RegionChoice& regionChoice(std::uint32_t choice) {
    return kRegionChoices[choice < kRegionChoiceCount ? choice : 0];
}

std::uint32_t openingPartnerOwner() {
    std::vector<std::uint16_t> owners(kOwnerCount + 1);
    const std::uint32_t n = findOwnersByFlags(kJapaneseOwners, owners.data());
    for (std::uint32_t i = 0; i < n; ++i) {
        // The partner is not stored anywhere on his own; he is known by a friendship of exactly
        // 100, which setUpPlayerRegion gives. The first such owner in the finder's order counts,
        // and owner 2 stands in when there is none.
        if (ownerFriendship(owners[i]) == 100) return owners[i];
    }
    return 2;
}

std::uint32_t openingPartnerFarm() {
    // Region 2 has a case of its own because ownerOfFarm treats farm 4 as farm 2. Going back
    // through the owner would give 2 and not the farm that was visited.
    if (breederRegion(kPlayerFarm) == 2) return 4;
    return ownerFarm(openingPartnerOwner());
}

// Finds the lowest owner id linked to the farm, with farm 4 looked up as farm 2, or kNoOwner when
// nobody is linked.
std::uint32_t ownerOfFarm(std::uint32_t farm) {
    const std::uint32_t linked = farm == 4 ? 2 : farm;
    for (std::uint32_t owner = 0; owner < kOwnerCount; ++owner) {
        if (ownerFarm(owner) == linked) return owner;
    }
    return kNoOwner;
}

void setUpPlayerRegion(std::uint32_t farm) {
    spendPlayerMoney(kMoneyForTheFarm);
    std::vector<std::uint16_t> farms(kBreederCount + 1);
    const std::uint32_t n = findBreedersByFlags(kJapaneseFarms, farms.data());
    for (std::uint32_t i = 0; i < n; ++i) {
        // Gives all Japanese farms of the region, the chosen one included, a rating of 10. The 100
        // for the chosen farm must therefore come after this loop, or it would be lowered again.
        if (breederRegion(farms[i]) == breederRegion(farm)) setBreederRating(farms[i], 10);
    }
    setBreederRating(farm, 100);
    setOwnerFriendship(ownerOfFarm(farm), 100);
    // The player's farm takes over the region of the chosen farm; openingPartnerFarm later decides
    // by this value.
    setBreederRegion(kPlayerFarm, breederRegion(farm));
}

const char* openingAddressForm() {
    // Static because the caller receives a pointer to it. The next call overwrites the text, so it
    // should be used at once.
    static char text[64];
    formatString(text, "%sさん"_sj.c_str(), playerFamilyName());
    // When the family name with its suffix is just what the player's address form already says,
    // another word is returned. The result thus differs from that form in both cases.
    if (std::strcmp(text, playerAddressForm()) == 0) return "オーナー"_sj.c_str();
    return text;
}

namespace {

// The filter's two limits. offerablePartnerHorses works them out afresh before it searches, so
// isOfferablePartnerHorse has no meaning on its own.
std::uint32_t earningsLimit = 0;
std::uint32_t abilityLimit = 0;

std::uint32_t isOfferablePartnerHorse(std::uint32_t horse) {
    if (horseGrowthType(horse) == 0) return 0;
    // The comparison is strict, so a horse that only equals the limit is left out, and the same
    // holds for the ability below.
    if (horseEffectiveClassEarnings(horse) >= earningsLimit) return 0;
    if (horseAbility(horse) >= abilityLimit) return 0;
    if (horseTrainer(horse) != homeTrainer()) return 0;
    if (horseClass(horse) == 6) return 0;
    const auto next = horseNextRace(horse);
    // The key is checked for validity first, because a horse without a planned race has no race to
    // test for being overseas.
    if (isValidRaceKey(next) && isOverseasRaceKey(next)) return 0;
    // All three must hold together for a refusal: a five-year-old with the same ability and
    // stamina can still be offered.
    if (horseAbility(horse) >= 49 && horseStamina(horse) >= 80 && horseAge(horse) == 4) return 0;
    return 1;
}

// The sixth highest value of the list; a list of fewer sets no limit.
std::uint32_t sixthHighest(const std::vector<std::uint16_t>& horses, std::uint32_t (*value)(std::uint32_t)) {
    std::vector<std::uint32_t> values;
    for (std::uint16_t h : horses) values.push_back(value(h));
    // The largest unsigned value lets every smaller one pass the strict comparison, which is how a
    // short list sets no limit.
    if (values.size() < 6) return 0xFFFFFFFFu;
    std::sort(values.begin(), values.end(), std::greater<>());
    // For 60, 58, 55, 52, 50, 47 and 40 the limit is 47, and only the horse of 40 lies below it.
    return values[5];
}

}  // namespace

std::vector<std::uint16_t> offerablePartnerHorses() {
    const std::uint32_t owner = openingPartnerOwner();
    const FindFlags flags = kHomeRegionHorses | kHorsesOfAgeFourAndOlder;
    std::vector<std::uint16_t> found(kHorseIdCount + 1);
    std::uint32_t n = findOwnerHorsesByFlags(flags, owner, found.data());
    const std::vector<std::uint16_t> own(found.begin(), found.begin() + n);
    // Both limits come from the partner's own horses and stay in force when the search below
    // widens to other owners.
    earningsLimit = sixthHighest(own, [](std::uint32_t h) { return horseClassEarnings(h); });
    abilityLimit = sixthHighest(own, [](std::uint32_t h) { return horseAbility(h); });
    n = findOwnerHorses(flags, owner, isOfferablePartnerHorse, found.data());
    // With fewer than five matches the wider search overwrites the first result and does not add
    // to it, so no horse is listed twice.
    if (n < kOfferedHorseCount) n = findHorses(flags, isOfferablePartnerHorse, found.data());
    std::vector<std::uint16_t> horses(found.begin(), found.begin() + n);
    std::stable_sort(horses.begin(), horses.end(),
                     [](std::uint16_t a, std::uint16_t b) { return horseAbility(a) > horseAbility(b); });
    // Cut after the sort, so the five ablest of the admitted horses remain.
    if (horses.size() > kOfferedHorseCount) horses.resize(kOfferedHorseCount);
    return horses;
}

std::uint32_t partnerHorsePrice(std::uint32_t horse) {
    const std::uint32_t damPrice = marePrice(horseDam(horse));
    const std::uint32_t sum =
        sireFee(horseSire(horse)) + (damPrice == 0 ? 3000 : damPrice) / 2 + horsePrizeMoney(horse);
    // Raised to at least 1 so that the division below cannot be by zero.
    const std::uint32_t age = std::max<std::uint32_t>(horseAge(horse), 1);
    // A sum of 4000 at age 4 gives 4000 / 16 * 10 = 2500. Dividing first makes each price a
    // multiple of ten, and a higher age lowers it.
    return sum / (4 * age) * 10;
}

void buyPartnerHorse(std::uint32_t horse, std::uint32_t price) {
    setHorseOwner(horse, kPlayerOwner);
    const std::uint32_t slot = addOwnHorse(horse);
    if (isValidStableSlot(slot)) clearRacePlanQueue(slot);
    // The horse improves a little on joining the player. Each gain is capped at the top of its
    // scale: 100 for ability and growth adjustment, 7 for early speed and finish kick.
    setHorseAbility(horse, std::min<std::uint32_t>(horseAbility(horse) + 3, 100));
    setHorseGrowthAdjustment(horse, std::min<std::int32_t>(horseGrowthAdjustment(horse) + 10, 100));
    setHorseEarlySpeed(horse, std::min<std::uint32_t>(horseEarlySpeed(horse) + 1, 7));
    setHorseFinishKick(horse, std::min<std::uint32_t>(horseFinishKick(horse) + 1, 7));
    spendPlayerMoney(price);
}

// Starts with a narrow choice from the partner farm and widens it step by step while there are too
// few mares. Each wider selection replaces the list, so no mare appears twice.
std::vector<std::uint16_t> firstBroodmareCandidates() {
    const std::uint32_t farm = openingPartnerFarm();
    std::vector<std::uint16_t> found(kMareCount + 1);
    const std::uint32_t n = findFarmMaresByFlags(kJapaneseFarms, farm, found.data());
    std::vector<std::uint32_t> prices;
    for (std::uint32_t i = 0; i < n; ++i) prices.push_back(marePrice(found[i]));
    std::sort(prices.begin(), prices.end(), std::greater<>());
    const std::uint32_t highest = prices.empty() ? 0 : prices[0];
    // The prices run from high to low, so an even number gives the lower of the two middle ones:
    // 900, 700, 500 and 300 have the median 500.
    const std::uint32_t median = prices.empty() ? 0 : prices[prices.size() / 2];
    const std::vector<std::uint16_t> farmMares(found.begin(), found.begin() + n);

    auto ofAge = [](std::uint32_t mare) { return mareAge(mare) >= 10 && mareAge(mare) <= 14; };
    auto pregnantNotTop = [&](std::uint32_t mare) {
        // Excludes each mare priced like the farm's dearest. The same figure is used when the
        // search moves on to all of Japan.
        return ofAge(mare) && marePrice(mare) != highest && marePregnancy(mare) == 1;
    };
    auto select = [](const std::vector<std::uint16_t>& mares, auto admits) {
        std::vector<std::uint16_t> out;
        for (std::uint16_t mare : mares) {
            if (admits(mare)) out.push_back(mare);
        }
        return out;
    };
    std::vector<std::uint16_t> list = select(farmMares, [&](std::uint32_t mare) {
        // With the prices 900, 700, 500 and 300 only the mare of 700 can pass, as 900 is the
        // highest and 500 is not above the median.
        return pregnantNotTop(mare) && marePrice(mare) > median && mareAbility(mare) < 55;
    });
    if (list.size() < kBroodmareCandidateCount) list = select(farmMares, pregnantNotTop);
    std::vector<std::uint16_t> japan(kMareCount + 1);
    const std::uint32_t m = findMaresByFlags(kJapaneseFarms, japan.data());
    // select walks over the whole vector, so the unused zeros behind the found mares must go or
    // they would be read as mare ids.
    japan.resize(m);
    if (list.size() < kBroodmareCandidateCount) list = select(japan, pregnantNotTop);
    // The player must get a mare: a world without such mares offers any of the right age, then
    // any at all.
    if (list.empty()) list = select(japan, ofAge);
    if (list.empty()) list = japan;
    // The oldest mares come first and survive the cut to three; equal ages keep the finder's
    // order.
    std::stable_sort(list.begin(), list.end(),
                     [](std::uint16_t a, std::uint16_t b) { return mareAge(a) > mareAge(b); });
    if (list.size() > kBroodmareCandidateCount) list.resize(kBroodmareCandidateCount);
    return list;
}

std::vector<const char*> farmNameSuggestions() {
    std::vector<const char*> names = {playerFamilyName(), playerGivenName()};
    // The address form is offered only when it fits the farm name's buffer together with its
    // terminating zero.
    if (std::strlen(playerAddressForm()) < kFarmNameBytes) names.push_back(playerAddressForm());
    const std::uint32_t crowns = playerCrownNameCount();
    // Crown names are offered only for a count of one or two. The pointers come from the player's
    // record, which is why askPlayerFarmName copies its choice into a string.
    if (crowns == 1 || crowns == 2) names.push_back(playerCrownName(0));
    if (crowns == 2) names.push_back(playerCrownName(1));
    return names;
}

namespace {

// Orders the races of one week, the lowest score first. Day 2, race 11 of a local key gives 200 +
// 11 + 200 + 300 = 711, while a key without a day and number 5 gives 105 and comes before it.
std::uint32_t raceWeekScore(RaceKey key) {
    std::uint32_t score = isDaylessRaceKey(key) ? 100 : 100 * key.day();
    score += key.number();
    if (isEuropeRaceKey(key)) score += 100;
    if (isLocalRaceKey(key)) score += 200;
    if (!isDaylessRaceKey(key)) score += 300;
    return score;
}

}  // namespace

// Returns the player's horse whose race this week has the lowest score. Horses without a valid
// race or with one in another week are passed over, and kNoHorse means nobody runs.
std::uint32_t firstRaceWeekHorse() {
    std::vector<std::uint16_t> horses(kStableSlotCount + 1);
    const std::uint32_t n = findStableHorsesByFlags(0, horses.data());
    std::uint32_t best = kNoHorse;
    std::uint32_t bestScore = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        const auto key = horseNextRace(horses[i]);
        if (!isValidRaceKey(key)) continue;
        if (weeksFromDate(currentMonth(), currentWeek(), horseAge(horses[i]), key) != 0) continue;
        const std::uint32_t score = raceWeekScore(key);
        // The first runner is taken whatever its score, since bestScore means nothing until then.
        // The strict comparison keeps the earlier horse on a tie.
        if (best == kNoHorse || score < bestScore) {
            best = horses[i];
            bestScore = score;
        }
    }
    return best;
}

bool isFirstRaceWeek() { return firstRaceWeekHorse() != kNoHorse; }

}  // namespace qv
