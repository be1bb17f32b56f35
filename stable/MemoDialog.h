// The player's notes on a horse (HorseMemoRecord) in a popup over the current screen: four
// five-step rating bars, three buttons that step through the growth type, the mark and the
// temperament, and the memo text. Edit mode has OK and cancel and runs modally; companion mode
// is shown beside the after-race talk, which reads the record back itself.
#pragma once

#include <cstdint>

#include "stable/world/HorseMemo.h"
#include "ui/Button.h"
#include "ui/Popup.h"

namespace qv {

// A bar of five step buttons (ids 256-260): the value 0-5 is the number of filled steps.
class RatingSelector : public Window {
public:
    RatingSelector(plat::WindowHandle screen, std::uint16_t selectorId, std::uint16_t windowFlags, const Rect& rect,
                   std::uint32_t value);
    ~RatingSelector() override;
    void onEvent(EventRecord& event) override;
    void paint() override;
    std::uint32_t ratingSelectorValue() const { return value_; }

private:
    void fillSteps();
    CaptionButton* steps_[5] = {};
    std::uint32_t value_ = 0;
};

class HorseMemoDialog : public PopupWindow {
public:
    // mode 1 edit, 0 companion. The name is kept to 32 bytes.
    HorseMemoDialog(const HorseMemoRecord& record, std::uint32_t baseIndex, std::uint32_t sex, const char* name,
                    std::uint32_t mode);
    ~HorseMemoDialog() override;
    void show() override { showMemoDialog(); }
    void hide() override { hideMemoDialog(); }
    void onEvent(EventRecord& event) override;
    void onTick(EventRecord& event) override;
    void paint() override;
    int onLeftButton(EventRecord& event) override;
    int onRightButton(EventRecord& event) override;

    void showMemoDialog();
    void hideMemoDialog();
    const HorseMemoRecord& memoDialogRecord() const { return working_; }
    // The steps of the choice buttons: (value + 1) mod 4.
    void cycleMemoGrowthType();
    void cycleMemoMark();
    void cycleMemoTemperament();
    void applyMemoRatings();
    void closeMemoDialog();
    // The text entry; a confirmed text is kept to 44 bytes without splitting a character.
    void editMemoText();
    void storeMemoText(const char* entered);

private:
    CaptionButton* choiceButton(std::uint32_t i) const { return choices_[i]; }
    void refreshCaption(std::uint32_t i, const char* text);

    PushButton* ok_ = nullptr;
    PushButton* cancel_ = nullptr;
    RatingSelector* ratings_[4] = {};
    CaptionButton* choices_[4] = {};  // 514-517
    HorseMemoRecord unedited_{};
    HorseMemoRecord working_{};
    std::uint32_t baseIndex_ = 0;
    std::uint32_t sex_ = 0;
    char name_[33] = {};
    std::uint32_t mode_ = 1;
    std::uint32_t pointerInside_ = 1;
};

// Edit mode, modal; on OK the record receives the edited notes.
void runMemoDialog(HorseMemoRecord& record, std::uint32_t baseIndex, std::uint32_t sex, const char* name);

}  // namespace qv
