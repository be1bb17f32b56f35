// The racing-colours designer: the full-screen window in which the player composes an owner's
// colours from four colours (13 to choose from) and two patterns (18, 0 none). Four rows of
// colour buttons (colour 1, colour 2, then the colours of the upper and the lower pattern,
// shown only while their pattern is set), two rows of pattern buttons and a preview. Pattern 6
// spans both layers, so choosing it in one pattern row sets it in the other and gives both
// pattern colours the same colour. Colours another owner wears, and designs of four
// different colours, are refused.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/Geometry.h"
#include "engine/NumberedId.h"
#include "screens/RacingColours.h"
#include "ui/Button.h"
#include "ui/Popup.h"

namespace qv {

// The design being composed, with the designer's rules and none of its window.
class ColoursDesign {
public:
    static constexpr std::uint32_t kRows = 4;
    static constexpr std::uint8_t kLinkedPattern = 6;

    // Colour 0 everywhere, no patterns.
    void resetDesign();
    // Row 0 colour 1, row 1 colour 2, row 2 colour 4 (the upper pattern's), row 3 colour 3.
    std::uint32_t designColour(std::uint32_t row) const { return row < kRows ? rows_[row] : 0; }
    // The colour of a row, then the pattern-6 link.
    void setDesignColour(std::uint32_t colour, std::uint32_t row);
    // The upper pattern is pattern 2 (over the body), the lower one pattern 1 (over the
    // sleeves); each setter then applies the pattern-6 link.
    std::uint32_t upperPattern() const { return upper_; }
    std::uint32_t lowerPattern() const { return lower_; }
    void setUpperPattern(std::uint32_t pattern);
    void setLowerPattern(std::uint32_t pattern);
    // Whether a row's colour buttons show: rows 2 and 3 only while their pattern is set.
    bool isRowShown(std::uint32_t row) const;

    void loadDesignOf(std::uint32_t owner);
    // Writes the design into the owner record.
    void storeDesign(std::uint32_t owner) const;
    RacingColoursDesign colours() const;

    // A design of at most three colours that nobody else wears, drawn with the game's generator
    // (variant 0 the player's, 1 the club's).
    void randomDesign(int variant);
    // The first owner who wears these colours (variant 0: every owner but the player and the
    // club; variant 1: the player first, then the same), 50 when nobody does.
    std::uint32_t findOwnerWithColours(int variant) const;
    // Four pairwise different colours, counting a pattern colour only while its pattern is set.
    bool usesFourColours() const;

private:
    std::array<std::uint8_t, kRows> rows_{};
    std::uint8_t upper_ = 0;
    std::uint8_t lower_ = 0;
};

class ColoursDesignerWindow : public PopupWindow {
public:
    ColoursDesignerWindow() = default;
    ~ColoursDesignerWindow() override { closeColoursDesignerWindow(); }

    // Variant 0 designs the player's colours (owner 38), 1 the club's (owner 39). Shows the
    // window and says the opening message.
    void openColoursDesignerWindow(int variant);
    void closeColoursDesignerWindow();
    void hide() override { closeColoursDesignerWindow(); }

    void paint() override { paintColoursDesigner(); }
    void onEvent(EventRecord& event) override { onColoursDesignerEvent(event); }

    const ColoursDesign& design() const { return design_; }
    ColoursDesign& design() { return design_; }
    // A button of the window by its id (256-258, colours 260-311, patterns 312-347); null
    // while closed.
    PushButton* designerButton(std::uint32_t controlId) const;
    bool isDesignStored() const { return stored_; }
    // Asks whether the design may be stored: refusals are said and answer false.
    bool confirmDesign();

private:
    void paintColoursDesigner();
    void onColoursDesignerEvent(EventRecord& event);
    // Every button pressed as the design says, and the pattern colour rows shown or hidden.
    void pressAllButtons();
    void refreshPatternColourRows();
    void drawColoursPreview();
    FaceKey secretaryPicture() const;
    std::uint32_t designedOwner() const;

    int variant_ = 0;
    bool stored_ = false;
    ColoursDesign design_;
    std::vector<PushButton*> buttons_;          // 256-258, then the colour and the pattern buttons
    std::array<std::vector<Colour>, 3> saved_;  // under colour rows 2 and 3, and the preview
};

}  // namespace qv
