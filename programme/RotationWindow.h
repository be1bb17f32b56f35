// The rotation window of one of the player's horses: up to ten rows of planned races and rests
// with the weeks between them, and the buttons to add a race (through the race schedule), add a
// rest, delete a row, decide and cancel. Every change is talked through with the trainer; only
// deciding writes the plan back to the horse (applyRacePlan).
#pragma once

#include <array>
#include <cstdint>

#include "engine/NumberedId.h"
#include "programme/world/RacePlan.h"
#include "ui/Button.h"
#include "ui/Popup.h"
#include "world/IdTests.h"

namespace qv {

class RotationWindow : public PopupWindow {
public:
    static constexpr std::uint16_t kWindowId = 240;
    static constexpr std::uint16_t kAddRaceId = 256;
    static constexpr std::uint16_t kAddRestId = 257;
    static constexpr std::uint16_t kDecideId = 258;
    static constexpr std::uint16_t kCancelId = 259;
    static constexpr std::uint16_t kFirstDeleteId = 260;

    RotationWindow() = default;
    ~RotationWindow() override;

    // Loads the horse's plan and shows the window; nothing when it is already open.
    void openRotationWindow(std::uint32_t horse);
    void hide() override;
    void onEvent(EventRecord& event) override;
    void paint() override;
    int onRightButton(EventRecord& event) override;

    // The trainer's talk about adding the race; 1 when it was added to the working plan.
    std::uint32_t talkRacePlanChange(RaceKey key);

    void onAddRace();
    void onAddRest();
    void onDeleteEntry(std::uint32_t i);
    void onDecide();
    void onCancel();

    const RacePlanRecord& workingPlan() const { return plan_; }
    RacePlanRecord& editablePlan() { return plan_; }
    std::uint32_t horse() const { return horse_; }
    bool changed() const { return changed_; }
    // The opening date (tests move it to try the talk's week rules).
    // The messages the trainer said or asked in the last talk, in order.
    std::uint32_t talkLength() const { return talkLength_; }
    std::uint32_t talkAt(std::uint32_t i) const { return i < talkLength_ ? talk_[i] : 0; }

private:
    void refreshDeleteButtons();
    void redrawRotationWindow();
    void drawPlanRow(std::uint32_t i);
    void drawPlanIntervals();
    FaceKey openTalk();
    void say(MessageNumber message);
    bool ask(MessageNumber message);
    bool askWithWeight(MessageNumber message, std::uint32_t weight);
    void noteTalk(MessageNumber message);
    std::int32_t weeksAhead(RaceKey key) const;

    // The conversation's checks: 1 to go on, 0 refused or declined.
    std::uint32_t checkPlanConflicts(RaceKey k);
    std::uint32_t confirmOverseasClash(RaceKey k);
    std::uint32_t confirmRestBefore(RaceKey k);
    std::uint32_t confirmHomeRaceSpacing(RaceKey k);
    std::uint32_t confirmHomeRace(RaceKey k);
    std::uint32_t confirmOverseasWeight(RaceKey k);
    std::uint32_t confirmOverseasEligible(RaceKey k);
    std::uint32_t confirmNoStablemateClash(RaceKey k);
    std::uint32_t confirmOverseasTravel(RaceKey k);
    std::uint32_t confirmLocalRace(RaceKey k);
    void addHomeRaceToPlan(RaceKey k);
    void addOverseasRaceToPlan(RaceKey k);

    std::uint32_t horse_ = kNoHorse;
    RacePlanRecord plan_;
    RacePlanRecord scratch_;
    RacePlanRecord loaded_;
    std::uint32_t openMonth_ = 0;
    std::uint32_t openWeek_ = 0;
    bool changed_ = false;
    std::array<std::uint16_t, 24> talk_{};
    std::uint32_t talkLength_ = 0;
    std::array<PushButton*, 4> commands_{};
    std::array<PushButton*, kPlanPositions> deleteButtons_{};
};

// The texts of one row's interval label ("連闘", "中２週", "明０週" ...) and its colour.
struct PlanIntervalLabel {
    char text[16];
    std::uint16_t colour;
};
// False when row i shows no label (the last row, or a row followed by a rest).
bool planIntervalLabel(const RacePlanRecord& plan, std::uint32_t i, PlanIntervalLabel& label);

}  // namespace qv
