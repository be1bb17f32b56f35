// The choice of the race programme window at the start of a race day: which races the player
// follows and which venue group he attends, proposed from the options and his runners.
#pragma once

#include <array>
#include <cstdint>

namespace qv {

inline constexpr std::uint32_t kNoVenue = 6;
inline constexpr std::uint32_t kNoG1Venue = 2;

struct RaceProgramChoice {
    std::array<std::uint8_t, 3> followed{};  // bit j: race j + 1 of the venue group
    bool thirdVenueRaces = false;
    std::uint32_t selectedVenue = 0;
    std::uint32_t g1Venue = kNoG1Venue;

    bool isFollowed(std::uint32_t venue, std::uint32_t race) const {
        return venue < 3 && race < 7 && ((followed[venue] >> race) & 1u) != 0;
    }
    void setFollowed(std::uint32_t venue, std::uint32_t race, bool flag);
    bool anyFollowed() const { return (followed[0] | followed[1] | followed[2]) != 0; }
    std::uint32_t venueCount() const { return thirdVenueRaces ? 3 : 2; }
};

// The day index of the programme: 0 Saturday, 1 Sunday.
std::uint32_t programmeDay();
// The race's class of venue group i, race j today; no race gives class 0.
std::uint32_t programmeRaceClass(std::uint32_t venue, std::uint32_t race);
// The proposal of the options and the player's runners, with the G1 venue group and the
// selected group (the honour venue, else the best).
void prepareRaceProgram(RaceProgramChoice& choice);
void autoFollowRaces(RaceProgramChoice& choice);
std::uint32_t bestFollowVenue(const RaceProgramChoice& choice);
// The venue group the memorial horse's jockey rides at today; kNoVenue without an honour day.
std::uint32_t honourVenue();
// Writes the choice into the race card; result -1: the window was left without a choice.
void applyRaceProgram(const RaceProgramChoice& choice, int result);

}  // namespace qv
