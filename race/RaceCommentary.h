// The race caller: the scene raises commentary events at fixed moments (at the gate, every
// frame of the race, in the parade, the winner's close-up and the retirement ceremony) and the
// director answers each with at most one line, only when the window is idle. Every line has a
// said-once flag that is set only when the window took the line, so a line that meets a busy
// window is simply decided again on a later frame.
#pragma once

#include <cstdint>

#include "MessageIds.h"

namespace qv {

struct CommentaryWindow;
struct RaceReplay;
class RunnerTable;

// The race ids with lines of their own (openings, parade stories), in table order.
inline constexpr std::uint16_t kBigRaceTable[20] = {774, 905, 1224, 761, 890, 1242, 858, 1184, 822, 1200,
                                                    1357, 1000, 1280, 919, 1263, 1341, 876, 637, 1325, 1310};
std::uint32_t bigRaceIndex(std::uint32_t race);
// The parade's story line on the first or second favourite of big race b; kNoMessage when none
// fits.
MessageNumber paradeStoryLine(std::uint32_t b, std::uint32_t runner, RunnerTable* table);

// Lengths rounded of a gap in tenths of a metre (one length 26).
inline std::int32_t lengthsRounded(std::int32_t g) { return g / 26 + (g % 26 > 12 ? 1 : 0); }

enum CommentaryEvent : std::int32_t {
    kCallOpening = 0,
    kCallOff = 1,
    kCallParadeRace = 45,
    kCallParadeFeatured = 46,
    kCallParadeClose = 47,
    kCallParadeFirstLine = 48,
    kCallParadeSecondLine = 64,
    kCallRestless = 84,
    kCallGateSecond = 86,
    kCallCloseUpFirst = 87,
    kCallCloseUpSecond = 88,
    kCallLegendCeremony = 89,
    kCallMemorialCeremony = 94,
    kCallRunning = 99,
};

// MESSAGE numbers of the parade and the ceremonies.
inline constexpr MessageNumber kLegendCeremonyLines[5] = {msg::LegendCeremony, msg::LegendCeremony + 1,
                                                          msg::LegendCeremony + 2, msg::LegendCeremony + 3,
                                                          msg::LegendCeremony + 4};
inline constexpr MessageNumber kMemorialCeremonyLines[4] = {msg::MemorialCeremony, msg::MemorialCeremony + 1,
                                                            msg::MemorialCeremony + 2, msg::MemorialCeremony + 4};
inline constexpr MessageNumber kMemorialClipLine = msg::MemorialCeremonyClip;
// Said when the ceremony played the jockey's victory clip.
inline constexpr std::uint32_t kCeremonyClipFlag = 98;

class RaceCommentary {
public:
    RaceCommentary(RaceReplay& replay, CommentaryWindow& window, const std::int32_t& commentator)
        : r_(replay), w_(window), commentator_(commentator) {}

    void reset();
    // The field the lines name (the result's field when none is given).
    void setRunnerTable(RunnerTable* table) { table_ = table; }
    void event(std::int32_t code);

    bool flag(std::uint32_t n) const { return n < 104 && (said_[n / 8] >> (n % 8) & 1) != 0; }
    void setFlag(std::uint32_t n) {
        if (n < 104) said_[n / 8] = static_cast<std::uint8_t>(said_[n / 8] | 1u << (n % 8));
    }
    void clearFlag(std::uint32_t n) {
        if (n < 104) said_[n / 8] = static_cast<std::uint8_t>(said_[n / 8] & ~(1u << (n % 8)));
    }
    void clearFlags();
    bool isRunnerMentioned(std::uint32_t i) const { return i < 16 && (mentioned_ >> i & 1) != 0; }
    void setRunnerMentioned(std::uint32_t i) {
        if (i < 16) mentioned_ = static_cast<std::uint16_t>(mentioned_ | 1u << i);
    }
    void clearMentionedRunners() { mentioned_ = 0; }
    void snapshotRunnerOrder();

    // The message number of the last line the window took (MESSAGE numbers are five digits);
    // -1 before any.
    std::int32_t lastLine() const { return lastLine_; }
    std::uint32_t rollSubject() const { return rollSubject_; }
    std::uint32_t rollIndex() const { return rollIndex_; }

    // The runner the commentary follows: the player's in races abroad and at local tracks when
    // he has one, else the favourite.
    std::uint32_t commentaryFocus() const;
    std::uint32_t commentarySecondFocus() const;

    // Which line introduces runner i in the parade (kNoMessage when none).
    MessageNumber paradeFirstLine(std::uint32_t i) const;
    MessageNumber paradeSecondLine(std::uint32_t i) const;

private:
    RunnerTable* runners() const;
    bool say(std::int32_t speaker, std::uint32_t phrase, std::int32_t clearFirst = 0, std::int32_t pause = 0);
    bool sayText(MessageNumber message, std::int32_t clearFirst);
    bool standAlone() const;
    bool overseas() const;
    bool localTrack() const;
    bool isCommentaryFocus(std::uint32_t i) const;
    bool readyToMention(std::uint32_t i);
    void closeMidRaceCommentary();
    std::uint32_t count() const;
    std::uint32_t leader() const;
    std::uint32_t second() const;
    std::uint32_t last() const;
    std::int32_t gapOf(std::uint32_t i) const;
    std::int32_t speedOffsetOf(std::uint32_t i) const;
    std::int32_t stateOf(std::uint32_t i) const;
    std::uint32_t staminaOf(std::uint32_t i) const;

    void opening();
    void restless();
    void gateSecond();
    void running();
    bool paceTime();
    bool guestPace();
    bool introductions();
    bool introduceStandAlone(std::uint32_t step);
    bool introduceProgramme(std::uint32_t step);
    // Each step of it: passIntroduction sets the step's flag and says nothing, sayIntroduction
    // sets it once the line is said.
    bool passIntroduction(std::uint32_t step);
    bool sayIntroduction(std::uint32_t step, std::uint32_t phrase);
    bool introduceFocusPosition(std::uint32_t step, std::uint32_t f);
    bool introduceFocusLatestRace(std::uint32_t step, RunnerTable& t, std::uint32_t f);
    bool introduceFocusTitle(std::uint32_t step, RunnerTable& t, std::uint32_t f);
    bool introduceSecondFocus(std::uint32_t step, RunnerTable& t, std::uint32_t f);
    bool introduceJockeyNews(std::uint32_t step, RunnerTable& t);
    bool introduceRollSubjectPopularity(std::uint32_t step);
    bool introducePlayersMilestone(std::uint32_t step, RunnerTable& t);
    bool theBreak();
    bool earlyLeader();
    bool lastRunner();
    bool settling();
    bool rollCall();
    bool stateLine();
    bool fieldSpread();
    bool midRaceCycle();
    bool longRace();
    bool sixHundredTwenty();
    bool lastHundredTwenty();
    bool intoTheStraight(std::int32_t remaining);
    bool focusInStraight();
    bool firstMachine();
    bool secondMachine();
    bool thirdMachine();
    // What the stretch lines read: the leader, the second, its gap behind the leader and
    // whether it comes faster or slower than the pace.
    struct StretchView {
        std::uint32_t leader, second;
        std::int32_t gap;
        bool faster, slower;
    };
    StretchView stretchView() const;
    bool stretchStep(std::uint32_t phrase, std::uint32_t subject, std::uint32_t next);
    bool homeTurn();
    bool finishLine();
    bool resultLine();
    bool winnerStory();
    bool focusResult();
    void closeUp(std::int32_t code);
    void ceremony(std::int32_t code);
    void parade(std::int32_t code);

    RaceReplay& r_;
    CommentaryWindow& w_;
    RunnerTable* table_ = nullptr;
    const std::int32_t& commentator_;
    std::uint8_t said_[13] = {};
    std::uint16_t mentioned_ = 0;
    std::uint32_t rollIndex_ = 0;
    std::uint32_t lastLeader_ = 16;
    std::uint32_t rollSubject_ = 16;
    std::uint8_t snapshot_[16] = {};
    std::int32_t lastLine_ = -1;
};

}  // namespace qv
