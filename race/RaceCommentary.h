// The race caller: the scene raises commentary events at fixed moments (at the gate, every
// frame of the race, in the parade, the winner's close-up and the retirement ceremony) and the
// director answers each with at most one line, only when the window is idle. Every line has a
// said-once flag that is set only when the window took the line, so a line that meets a busy
// window is simply decided again on a later frame.
#pragma once

#include <cstdint>

#include "MessageIds.h"
#include "RaceKeys.h"
#include "engine/NumberedId.h"

namespace qv {

struct CommentaryWindow;
struct RaceReplay;
class RunnerTable;

// The races with lines of their own (openings, parade stories), in table order.
inline constexpr RaceId kBigRaceTable[20] = {
    race_id::ColtsFirstLeg,    race_id::ColtsSecondLeg, race_id::ColtsFinalLeg,     race_id::FilliesFirstLeg,
    race_id::FilliesSecondLeg, race_id::MaresAutumn,    race_id::ClassicMile,       race_id::FilliesFinalLeg,
    race_id::SpringShield,     race_id::AutumnShield,   race_id::DecemberGrandPrix, race_id::JulyGrandPrix,
    race_id::InternationalCup, race_id::SpringMile,     race_id::AutumnMile,        race_id::WinterSprint,
    race_id::SpringSprint,     race_id::WinterDirt,     race_id::JuvenileColts,     race_id::JuvenileFillies};
std::uint32_t bigRaceIndex(RaceId race);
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

// The said-once flags, each named after what it remembers: mostly that its line was said (or
// that its step had nothing to say). The events said once (the gate's, the parade's, the
// close-ups') have the flag of their own code.
enum class CommentaryFlag : std::uint8_t {
    Opening = 0,
    Off = 1,
    BreakFirst = 2,  // the first line on the break
    BreakSecond = 3,
    EarlyLeader = 4,
    LastRunner = 5,
    OrderSettles = 6,
    SettledLeader = 7,
    RollCallDone = 8,         // the roll call has named the whole field
    SubjectStateTold = 9,     // the state of the roll call's runner said, or nothing to tell of it
    TwoLengthsBackSaid = 10,  // the roll call said a runner two lengths back: the next one is "well behind"
    SideBySideSaid = 11,      // ... one side by side: the next is "also side by side"
    CloseBehindSaid = 12,     // ... one close behind: the next "follows close"
    FarBehindSaid = 13,       // ... one far behind: the next is "alone far behind"
    PositionsCheck = 14,      // the mid-race cycle's call to look at the positions
    MidRaceLeader = 15,
    MidRaceLeaderPulling = 16,
    MidRaceLead = 17,        // the leader's lead; the roll call goes round again
    MidRaceClosed = 18,      // the middle of the race was closed: the next cycle passes over its call
    FieldSpread = 19,        // the length of the field; the mid-race cycle follows
    Introductions = 20,      // the introductions, a flag a step: their steps 20-26
    IntroductionsDone = 27,  // their last step, or the introductions cut short
    PaceTime = 28,
    GuestPace = 29,
    LongRace = 30,
    SixHundredToGo = 32,
    TurnLeader = 33,
    TurnChallenger = 34,
    TurnFocus = 35,
    IntoTheStraight = 36,
    StraightFocus = 37,
    ClosingStretch = 38,  // the second stretch lines have begun: the first ones stop
    HundredToGo = 39,     // the call of the last 100 m; the third stretch lines follow it
    FinishLine = 40,
    Result = 41,
    WinnerStory = 42,
    FocusResultDue = 43,  // the winner's story leaves a line on the focus's place to say
    FocusResult = 44,     // the finish lines are over
    ParadeRace = 45,
    ParadeFeatured = 46,
    ParadeClose = 47,
    ParadeFirstLines = 48,   // runner i's first line: ParadeFirstLines + i
    ParadeSecondLines = 64,  // its second: ParadeSecondLines + i
    NextInLineSaid = 80,     // which of the roll call's three "next" phrases it said last, a flag each
    HomeTurn = 83,
    Restless = 84,
    GateSecond = 86,
    CloseUpFirst = 87,
    CloseUpSecond = 88,
    LegendLines = 89,    // the legend's ceremony lines, a flag each of the five
    MemorialLines = 94,  // the memorial horse's, a flag each of the four
    CeremonyClip = 98,   // the ceremony played the jockey's victory clip
};
inline constexpr std::uint32_t kCommentaryFlagCount = 104;
// The flag k places after the first of a run (a runner's parade line, a ceremony line).
constexpr CommentaryFlag operator+(CommentaryFlag first, std::uint32_t k) {
    return static_cast<CommentaryFlag>(static_cast<std::uint32_t>(first) + k);
}

// The said-once flags, a bit each.
class CommentaryFlags {
public:
    bool has(CommentaryFlag f) const {
        const auto n = static_cast<std::uint32_t>(f);
        return n < kCommentaryFlagCount && (bits_[n / 8] >> (n % 8) & 1) != 0;
    }
    void set(CommentaryFlag f) {
        const auto n = static_cast<std::uint32_t>(f);
        if (n < kCommentaryFlagCount) bits_[n / 8] = static_cast<std::uint8_t>(bits_[n / 8] | 1u << (n % 8));
    }
    void clear(CommentaryFlag f) {
        const auto n = static_cast<std::uint32_t>(f);
        if (n < kCommentaryFlagCount) bits_[n / 8] = static_cast<std::uint8_t>(bits_[n / 8] & ~(1u << (n % 8)));
    }
    void clearAll() { *this = {}; }
    // Sets every flag the other has.
    void add(const CommentaryFlags& other) {
        for (std::uint32_t k = 0; k < sizeof bits_; ++k)
            bits_[k] = static_cast<std::uint8_t>(bits_[k] | other.bits_[k]);
    }

private:
    std::uint8_t bits_[kCommentaryFlagCount / 8] = {};
};

class RaceCommentary {
public:
    RaceCommentary(RaceReplay& replay, CommentaryWindow& window, const std::int32_t& commentator)
        : r_(replay), w_(window), commentator_(commentator) {}

    void reset();
    // The field the lines name (the result's field when none is given).
    void setRunnerTable(RunnerTable* table) { table_ = table; }
    void event(std::int32_t code);

    bool flag(CommentaryFlag f) const { return said_.has(f); }
    void setFlag(CommentaryFlag f) { said_.set(f); }
    void clearFlag(CommentaryFlag f) { said_.clear(f); }
    void clearFlags();
    const CommentaryFlags& flags() const { return said_; }
    bool isRunnerMentioned(std::uint32_t i) const { return i < 16 && (mentioned_ >> i & 1) != 0; }
    void setRunnerMentioned(std::uint32_t i) {
        if (i < 16) mentioned_ = static_cast<std::uint16_t>(mentioned_ | 1u << i);
    }
    void clearMentionedRunners() { mentioned_ = 0; }
    void snapshotRunnerOrder();

    // The last line the window took: a phrase of the commentary, or a message (the parade's
    // and the ceremonies' lines), the other none; both none before any.
    CommentaryPhrase lastPhrase() const { return lastPhrase_; }
    MessageNumber lastMessage() const { return lastMessage_; }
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
    bool say(std::int32_t speaker, CommentaryPhrase phrase, std::int32_t clearFirst = 0, std::int32_t pause = 0);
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
    // Each step of them (step: its place among them, whose flag is Introductions + step):
    // passIntroduction sets the step's flag and says nothing, sayIntroduction sets it once the
    // line is said.
    bool passIntroduction(std::uint32_t step);
    bool sayIntroduction(std::uint32_t step, CommentaryPhrase phrase);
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
    bool stretchStep(CommentaryPhrase phrase, std::uint32_t subject, std::uint32_t next);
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
    CommentaryFlags said_;
    std::uint16_t mentioned_ = 0;
    std::uint32_t rollIndex_ = 0;
    std::uint32_t lastLeader_ = 16;
    std::uint32_t rollSubject_ = 16;
    std::uint8_t snapshot_[16] = {};
    CommentaryPhrase lastPhrase_ = kNoPhrase;
    MessageNumber lastMessage_ = kNoMessage;
};

}  // namespace qv
