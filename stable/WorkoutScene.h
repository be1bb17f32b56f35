// The workout scene: the gallops seen from the side, one or two horses running the ten
// 100-metre sections of their workout, with the info panel of names, intensities and times.
// The foal trial is a variant in which a young horse gallops 200 metres alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Geometry.h"
#include "stable/rules/WorkoutRun.h"
#include "ui/Popup.h"

namespace qv {

class WorkoutSceneWindow : public PopupWindow {
public:
    WorkoutSceneWindow();
    ~WorkoutSceneWindow() override;
    void show() override { showWorkoutScene(); }
    void onEvent(EventRecord& event) override;
    void onTick(EventRecord&) override {}
    void paint() override;

    void showWorkoutScene();
    // One run (the scene must be shown): draws, animates, shows the times, then the effects and
    // the trainer's words for the player's horse.
    void runWorkoutScene(const TrainingRecord& record, const TrainingRecord& partner);
    // The foal trial's run; the times are shown and the player clicks to go on.
    void runFoalTrialScene(std::uint32_t pony);
    const WorkoutRun& run() const { return run_; }
    std::uint32_t framesShown() const { return framesShown_; }

private:
    void paintFrameAndPanel();
    void drawCourse(std::int32_t scroll);
    void drawWorkoutNames();
    void drawRunnerTimes();
    void drawWorkoutFrame();
    void loadFrames(std::uint32_t runner, std::uint32_t baseIndex);
    void makeNamePlate(std::uint32_t runner, const char* name);
    void runFrameLoop();
    bool waitWorkoutFrame(std::uint32_t ms);

    WorkoutRun run_{};
    std::vector<std::uint8_t> background_;
    std::vector<std::uint8_t> frames_[2];
    std::vector<Colour> view_;
    std::vector<Colour> plates_[2];
    int plateWidth_[2] = {0, 0};
    bool namePlates_ = true;
    std::uint32_t frameMark_ = 0;
    std::uint32_t framesShown_ = 0;
};

// The scene's running frames: five of 128 by 86, the body 6 rows down.
inline constexpr int kWorkoutSceneFrameHeight = 86;
inline constexpr std::size_t kWorkoutSceneFrameBytes = static_cast<std::size_t>(128) * kWorkoutSceneFrameHeight;
// The course behind the runs: 768 by 288, repeating sideways.
inline constexpr std::size_t kWorkoutBackdropBytes = static_cast<std::size_t>(768) * 288;

// A base horse's five running frames (5 × kWorkoutSceneFrameBytes) in its coat, with its white
// face and leg markings; 0 (the frames left as they were) when RACEGRP.QVL cannot be opened.
std::uint32_t loadWorkoutFrames(std::uint32_t baseIndex, std::uint8_t* frames);
// The course into a buffer of kWorkoutBackdropBytes; 0 when RACEGRP.QVL cannot be opened.
std::uint32_t loadWorkoutBackdrop(std::uint8_t* buffer);

// Every listed horse's workout in one scene (rows: stable slots ended by 30).
void runWorkouts(std::uint32_t count, const std::uint16_t* rows);

}  // namespace qv
