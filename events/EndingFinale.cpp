// The finale: once, at the year end at which the player is the owner with the highest fame and
// leads the breeders or the owners, owns the horse of the year or stands the leading stallion,
// the people of the story speak in turn, the screen fades to black, the staff roll plays and
// a last picture fades in.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "MessageIds.h"
#include "PictureIds.h"
#include "engine/Format.h"
#include "engine/GroupPictureFile.h"
#include "engine/Random.h"
#include "engine/TextCanvas.h"
#include "events/Scenes.h"
#include "events/Services.h"
#include "events/StoryScenes.h"
#include "events/world/EventFlags.h"
#include "honours/world/Chronicle.h"
#include "platform/SjisLiteral.h"
#include "ui/InputWaits.h"
#include "ui/MessageWindow.h"
#include "ui/Panel.h"
#include "world/Breeders.h"
#include "world/Finders.h"
#include "world/FriendsAndSecretaries.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Sires.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr FindFlags kNotPlayerNorClub = (1u << 23) | (1u << 22);

// The one of the list with the highest value; ties go to a random one of them (the list is
// shuffled first and the sort keeps equal values in order).
std::uint32_t closestOf(std::uint16_t* ids, std::uint32_t count, std::uint32_t (*value)(std::uint32_t),
                        std::uint32_t none) {
    if (count == 0) return none;
    shuffleIds16(ids, count, 10);
    std::stable_sort(ids, ids + count, [value](std::uint16_t a, std::uint16_t b) { return value(a) > value(b); });
    return ids[0];
}

std::uint32_t finaleClosestOwner() {
    std::vector<std::uint16_t> ids(kOwnerCount + 1);
    const std::uint32_t n = findOwnersByFlags(kHomeRegionPeople | kNotPlayerNorClub, ids.data());
    return closestOf(ids.data(), n, ownerFriendship, kNoOwner);
}
std::uint32_t finaleClosestTrainer() {
    std::vector<std::uint16_t> ids(kTrainerCount + 1);
    const std::uint32_t n = findTrainersByFlags(kHomeRegionPeople, ids.data());
    return closestOf(ids.data(), n, trainerTrust, kNoTrainer);
}
std::uint32_t finaleClosestJockey() {
    std::vector<std::uint16_t> ids(kJockeyCount + 1);
    const std::uint32_t n = findJockeysByFlags(kHomeRegionPeople, ids.data());
    return closestOf(ids.data(), n, jockeyFriendship, kNoJockey);
}

void recordEndingChronicle() {
    addChronicleEntry(formatMessage(msg::ChronicleTopOwner, ownerPersonName(kPlayerOwnerId)).data());
}

// The occasion of the finale, or none when the player leads nothing it names.
std::optional<std::string> occasionText(std::uint32_t breeder, std::uint32_t owner, std::uint32_t horse,
                                        std::uint32_t sire) {
    if (isPlayerFarm(breeder)) return formatMessage(msg::FinaleOccasionTitle, "生産者成績１位"_sj.c_str());
    if (isPlayerOwner(owner)) return formatMessage(msg::FinaleOccasionTitle, "馬主成績１位"_sj.c_str());
    if (isValidHorseId(horse) && isPlayersHorse(horse)) {
        setMessageHorse(horse, 0);
        return messageText(msg::FinaleOccasionHorseOfTheYear);
    }
    if (isValidSireId(sire) && isPlayerFarmSire(sire)) {
        setMessageStallion(sire, 0);
        return messageText(msg::FinaleOccasionLeadingSire);
    }
    return std::nullopt;
}

Colour darkenPixel(Colour p, int k, Colour floor) {
    const int r = std::max(0, ((p >> 10) & 31) - k);
    const int g = std::max(0, ((p >> 5) & 31) - k);
    const int b = std::max(0, (p & 31) - k);
    const auto result = static_cast<Colour>((r << 10) | (g << 5) | b);
    return result < floor ? floor : result;
}

void drawDarkened(PanelWindow& screen, const std::vector<Colour>& picture, int k) {
    std::vector<Colour> dark(picture.size());
    for (std::size_t i = 0; i < picture.size(); ++i) dark[i] = darkenPixel(picture[i], k, kNearBlack);
    beginDraw(screen);
    screen.drawPixels(0, 0, 800, 512, kRasterCopy, dark.data());
    endDraw(screen);
}

void fadeScreenToBlack(PanelWindow& screen) {
    std::vector<Colour> picture(800 * 512);
    beginDraw(screen);
    screen.readPixels(0, 0, 800, 512, picture.data());
    endDraw(screen);
    for (const int k : {0, 6, 12, 18, 24, 30}) {
        drawDarkened(screen, picture, k);
        waitFramesPumped(40);
    }
    waitFramesPumped(50);
}

void fadeInEndingPicture(PanelWindow& screen) {
    std::vector<Colour> picture(800 * 512);
    beginDraw(screen);
    mainWindowGroup.drawGroupPicture(pic::mainwin::FinaleLastPicture, 0, 0, kRasterCopy, screen);
    screen.readPixels(0, 0, 800, 512, picture.data());
    endDraw(screen);
    for (const int k : {31, 26, 21, 16, 11, 6, 1}) {
        drawDarkened(screen, picture, k);
        waitFramesPumped(30);
    }
    waitFramesPumped(10);
}

// The owner, trainer and jockey closest to the player, who speak last. They are drawn whether
// or not a window shows them, so that the finale uses the random generator alike.
struct ClosestPeople {
    std::uint32_t owner;
    std::uint32_t trainer;
    std::uint32_t jockey;
};

void speakInTurn(const ClosestPeople& closest) {
    const FaceKey secretary = currentSecretaryFace();
    const FaceKey manager = breederFaceId(kPlayerFarm);
    opensWith(otherSecretaryFace(), msg::FinaleOtherSecretary);
    says(secretary, msg::FinaleSecretaryRemembers);
    says(manager, msg::FinaleManager);
    if (isClubActive()) says(ownerFaceId(kClubOwnerId), msg::FinaleClub);
    for (std::uint32_t f = 0; f < 4; ++f) {
        if (clubOwnerFriend() != f && hasMetFriend(f)) says(friendFaceId(f), msg::FinaleFriends + f);
    }
    setMessageOwner(closest.owner, 0);
    says(ownerFaceId(closest.owner), msg::FinaleRivalOwner);
    setMessageTrainer(closest.trainer, 0);
    says(trainerFaceId(closest.trainer), msg::FinaleTrainer);
    setMessageJockey(closest.jockey, 0);
    says(jockeyFaceId(closest.jockey), msg::FinaleJockey);
    says(manager, msg::FinaleManagerNextYear);
    says(secretary, msg::FinaleSecretaryAlways);
    printed(msg::FinaleSmiles);
    printed(msg::FinaleStoryGoesOn);
    closeMessageWindow();
}

}  // namespace

std::uint32_t runEndingFinale(std::uint32_t breeder, std::uint32_t owner, std::uint32_t horse, std::uint32_t sire) {
    if (isEventDone(kFlagEndingSeen) != 0 || ownerFameRank(kPlayerOwnerId) != 1) return 0;
    const std::optional<std::string> occasion = occasionText(breeder, owner, horse, sire);
    if (!occasion) return 0;
    recordEndingChronicle();
    const ClosestPeople closest{finaleClosestOwner(), finaleClosestTrainer(), finaleClosestJockey()};
    if (canShowScenes()) {
        const SceneMusic music;
        openMessageWindow(currentSecretaryPortrait(), nullptr, sceneWindow());
        const bool yes = askInMessageWindow(occasion->c_str(), ClearFirst::Yes) != 0;
        printed(yes ? msg::FinaleGatheringAgreed : msg::FinaleGatheringInsist);
        closeMessageWindow();
        PanelWindow screen;
        screen.openPanel(0, 0, 800, 512, 0, 0, sceneWindow());
        beginDraw(screen);
        mainWindowGroup.drawGroupPicture(pic::mainwin::FinaleBackdrop, 0, 0, kRasterCopy, screen);
        endDraw(screen);
        speakInTurn(closest);
        fadeScreenToBlack(screen);
        playStaffRoll(1, 0);
        fadeInEndingPicture(screen);
        showMessageOnce(currentSecretaryFace(), messageText(msg::FinaleThanks).c_str(), sceneWindow());
        screen.hide();
    }
    setEventDone(kFlagEndingSeen, 1);
    return 1;
}

}  // namespace qv
