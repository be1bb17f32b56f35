// The talk with the trainer about the running style the jockey rides in the coming race: keep
// it, take the trainer's advice, choose one, or leave it to the jockey. It speaks through the
// race day's talk voice, so every line is logged and a test can answer for the player.
#include <array>
#include <vector>

#include "MessageIds.h"
#include "engine/Format.h"
#include "engine/ProcessStart.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceKey.h"
#include "race/rules/RunnerTable.h"
#include "raceday/AfterRaceTalk.h"
#include "raceday/RaceDayViews.h"
#include "raceday/rules/RaceDayTexts.h"
#include "raceday/rules/RunnerQueries.h"
#include "raceday/world/RaceCard.h"
#include "ui/views/GameMessageReader.h"
#include "world/EnumerationNames.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/PlayerRecord.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;

namespace {

// Runs a short question tree over one runner's style. One of the player's runners is picked first;
// then a single style value passes by reference through the trainer's advice and the manual list,
// each returning whether the player settled on a style. The value that comes out is written back
// to the runner, unless the player keeps the style offered at the start. The horse and trainer of
// the messages are set before the trainer's first line.
constexpr std::uint32_t kFrontRunner = 0;

void sayStyle(MessageNumber message, std::uint32_t style) { sayMessageText(message, runningStyleName(style), 1); }

int askStyle(MessageNumber message, std::uint32_t style) { return askMessageText(message, runningStyleName(style)); }

// Returns a runner index, or kNoRunner if none of the player's horses runs; with exactly one, no
// question is asked. The chosen row indexes runners and names alike, so both lists grow together:
// with the player's horses at runners 3 and 7, row 1 returns 7.
std::uint32_t chooseInstructedRunner() {
    const ProgrammeRunnerTable& table = programmeRunnerTable();
    std::vector<std::uint32_t> runners;
    std::vector<std::array<char, 29>> names;
    for (std::uint32_t i = 0; i < raceRunnerCount() && i < kMaxRunners; ++i) {
        const std::uint32_t horse = table.runnerHorse(i);
        if (!isValidHorseId(horse) || !isPlayersHorse(horse)) continue;
        runners.push_back(i);
        names.emplace_back();
        formatString(names.back().data(), names.back().size(), "%s", horseNameWithMark(horse, 1));
    }
    if (runners.size() < 2) return runners.empty() ? kNoRunner : runners[0];
    openTalk(currentSecretaryPortrait());
    sayMessage(msg::PickRunnerToInstruct, 1);
    const std::uint32_t chosen = chooseTalkRow(
        static_cast<std::uint32_t>(names.size()), [&names](std::uint32_t i) { return names[i].data(); }, 0);
    closeTalk();
    // A list closed without a choice instructs nobody.
    return chosen < runners.size() ? runners[chosen] : kNoRunner;
}

// Returns true only when there is a proposal and the player answers 1. On a false return style is
// untouched, and the caller goes on to the manual list.
bool trainerAdvice(std::uint32_t r, std::uint32_t& style) {
    const std::uint32_t horse = programmeRunnerTable().runnerHorse(r);
    const bool debutant = hasNoRaceRecord(horse);
    const StyleAdvice advice = trainerStyleAdvice(countRunnersWithStyle(kFrontRunner, r), runnerEarlySpeed(r),
                                                  runnerFinishKick(r), runnerTemperament(r), debutant);
    if (advice.proposal == kNoStyleProposal) {
        sayMessage(advice.message, 1);
        return false;
    }
    if (askMessage(advice.message) != 1) return false;
    style = advice.proposal;
    return true;
}

// Rows 0 to 3 are the style numbers themselves. Row 4 hands back the horse's own style but returns
// false, so the caller stores it without announcing an instruction. A list closed without a choice
// also returns false and leaves style as it was.
bool chooseStyleManually(std::uint32_t r, std::uint32_t& style) {
    sayMessage(msg::PickRunningStyle, 0);
    const char* items[5] = {runningStyleName(0), runningStyleName(1), runningStyleName(2), runningStyleName(3),
                            "お任せ"_sj.c_str()};
    const std::uint32_t chosen = chooseTalkRow(
        5, [&items](std::uint32_t i) { return items[i]; }, 0);
    if (chosen < 4) {
        style = chosen;
        return true;
    }
    if (chosen == 4) {
        style = horseRunningStyle(programmeRunnerTable().runnerHorse(r));
        sayStyle(msg::StyleLeftToJockey, style);
    }
    return false;
}

}  // namespace

void jockeyInstructions() {
    pushHelpContext(HelpContext::JockeyInstructions);
    const std::uint32_t r = chooseInstructedRunner();
    if (r >= kMaxRunners) {
        popHelpContext();
        return;
    }
    std::uint32_t style = runnerStyle(r);
    // Read before the flag is set on the next line; afterwards the runner would look already
    // instructed and the trainer's opening proposal would be skipped.
    const bool before = runnerInstructed(r) != 0;
    setRunnerInstructed(r);
    const std::uint32_t horse = programmeRunnerTable().runnerHorse(r);
    const std::uint32_t trainer = horseTrainer(horse);
    setMessageHorse(horse, 0);
    setMessageTrainer(trainer, 0);
    openTalk(trainerFaceId(trainer));
    bool ask = true;
    bool confirmed = false;
    if (before) {
        if (askStyle(msg::AskChangeInstructedStyle, style) != 1) {
            sayStyle(msg::InstructedStyleKept, style);
            ask = false;
        }
    } else if (askStyle(msg::TrainerProposesStyle, style) == 1) {
        sayStyle(msg::TrainerKeepsProposedStyle, style);
        ask = false;
    } else if (askMessage(msg::AskTrainersAdvice) == 1) {
        confirmed = trainerAdvice(r, style);
    } else {
        sayStyle(msg::ChooseStyleYourself, style);
    }
    if (ask) {
        if (!confirmed) confirmed = chooseStyleManually(r, style);
        if (confirmed) sayStyle(msg::StyleInstructed, style);
        // Also reached after a closed list, when it writes back the style read at the start.
        if (style < 4) setRunnerStyle(r, style);
    }
    closeTalk();
    popHelpContext();
}

}  // namespace qv
