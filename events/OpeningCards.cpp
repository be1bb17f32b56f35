// The card of a first-horse candidate: the offered filly's values and price, shown on the card
// of the information screens from the candidate's record.
#include "events/OpeningCards.h"

#include "engine/Application.h"
#include "events/FirstHorse.h"

namespace qv {

namespace {

// The candidate card's close, take, previous and next buttons.
constexpr std::uint32_t kOfferedCardButtons = 0x1D;

}  // namespace

int runOfferedHorseCard(std::uint32_t owner, std::uint32_t farm, std::uint32_t candidate) {
    const FirstHorseCandidate& c = firstHorseCandidate(candidate);
    CandidateTemplate shown = clearedCandidateTemplate();
    const struct {
        std::size_t offset, bytes;
        std::uint32_t value;
    } fields[] = {
        {kCandidateDam, 2, c.dam},
        {kCandidateSire, 2, c.sire},
        {kCandidateSpeed, 1, c.speed},
        {kCandidateStamina, 1, c.stamina},
        {kCandidateCoat, 1, c.coatColour},
        {kCandidateBuild, 1, c.build},
        {kCandidateFinishKick, 4, c.finishKick},
        {kCandidateBodyWeight, 4, c.bodyWeight},
        {kCandidateFaceMarking, 1, c.faceMarking},
        {kCandidateLegs, 4, c.legMarkings[0]},
        {kCandidateLegs + 4, 4, c.legMarkings[1]},
        {kCandidateLegs + 8, 4, c.legMarkings[2]},
        {kCandidateLegs + 12, 4, c.legMarkings[3]},
        {kCandidatePrice, 4, c.price},
    };
    for (const auto& f : fields) putCandidateValue(shown, f.offset, f.bytes, f.value);
    FirstHorseCandidateCardWindow card;
    card.openFirstHorseCandidateCard(owner, farm, shown, kOfferedCardButtons);
    const int result = runModal(mainWindowHandle());
    card.closeFirstHorseCandidateCard();
    return result;
}

}  // namespace qv
