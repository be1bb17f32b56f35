/*
 * Lets the player compose an owner's racing colours and stores them once they pass the checks.
 * Button events change a ColoursDesign, which holds the rules, and the window then sets its
 * buttons, pattern colour rows and preview from that design. The design keeps its colours in row
 * order, with the last two crossed against the owner record, so loading, comparing and storing all
 * convert. Deciding runs the duplicate and four-colour checks, writes the record and ends the
 * modal loop.
 */
#include "screens/ColoursDesigner.h"

#include <algorithm>
#include <string>

#include "MessageIds.h"
#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/GroupPictureFile.h"
#include "engine/Random.h"
#include "platform/Platform.h"
#include "screens/Services.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "world/Finders.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"

namespace qv {

namespace {

constexpr std::uint16_t kDesignerWindowId = 240;
constexpr Rect kScreenRect{0, 0, 800, 512};
constexpr MainWindowKey kDesignerBackground = pic::mainwin::ColoursDesigner;
constexpr Point kPreview{368, 60};
constexpr std::uint16_t kDecideId = 256;
constexpr std::uint16_t kClearId = 257;
constexpr std::uint16_t kRandomId = 258;
// The ranges adjoin: 4 rows of 13 colours end at 311, and each pattern row takes 18 ids. The event
// handler and the index arithmetic of designerButton both rely on this.
constexpr std::uint16_t kFirstColourId = 260;
constexpr std::uint16_t kFirstUpperId = 312;
constexpr std::uint16_t kFirstLowerId = 330;
constexpr std::uint16_t kEndId = 348;
constexpr std::uint32_t kDesignerColours = kRacingColourCount;
constexpr std::uint32_t kPatterns = kRacingPatternCount;
// The lower (sleeve) layer has no pictures of patterns 9 and 10: their buttons stay hidden.
constexpr bool isLowerPatternOffered(std::uint32_t p) { return p != 9 && p != 10; }
// The pattern colour rows' backgrounds, saved when the window paints.
constexpr Rect kDesignerRowArea[2] = {{144, 344, 168, 48}, {144, 432, 168, 48}};
constexpr Rect kPreviewArea{kPreview.x, kPreview.y, kRacingColoursSize, kRacingColoursSize};
// Owners the duplicate check passes over: the player and the club.
constexpr FindFlags kOwnersButPlayerAndClub = (1u << 23) | (1u << 22);

constexpr MessageNumber kOpeningMessage[2] = {msg::ColoursDesignerPlayerOpening, msg::ColoursDesignerClubOpening};

// Reads the result of findOwnerWithColours: an id that is not a valid owner means nobody wears the
// design.
bool isUnset(std::uint32_t owner) { return !isValidOwnerId(owner); }

// Seven buttons on the first line and six on the second: colour 8 of row 1 lies at x 144 + 24 =
// 168, y 168 + 88 + 24 = 280. Rows 2 and 3 start at y 344 and 432, which kDesignerRowArea must
// match.
Rect colourButtonRect(std::uint32_t row, std::uint32_t j) {
    return {144 + 24 * static_cast<int>(j % 7), 168 + 88 * static_cast<int>(row) + (j >= 7 ? 24 : 0), 24, 24};
}

Rect upperButtonRect(std::uint32_t i) { return {352 + 48 * static_cast<int>(i % 9), 232 + (i >= 9 ? 48 : 0), 32, 32}; }

// The second line starts with pattern 11, so the hidden 9 and 10 leave no gap: pattern 12 lies at
// x 352 + 48 = 400.
Rect lowerButtonRect(std::uint32_t i) {
    if (i <= 8) return {352 + 48 * static_cast<int>(i), 392, 32, 32};
    if (i >= 11) return {352 + 48 * static_cast<int>(i - 11), 440, 32, 32};
    return {352, 440, 32, 32};  // 9 and 10: never shown
}

}  // namespace

// ---- The design ----

void ColoursDesign::resetDesign() {
    rows_ = {};
    upper_ = 0;
    lower_ = 0;
}

void ColoursDesign::setDesignColour(std::uint32_t colour, std::uint32_t row) {
    if (row >= kRows || colour >= kDesignerColours) return;
    rows_[row] = static_cast<std::uint8_t>(colour);
    // While the patterns are linked, the row just changed is the source: colour 5 picked in row 3
    // also sets row 2 to 5.
    if (row == 2 && upper_ == kLinkedPattern) rows_[3] = rows_[2];
    if (row == 3 && lower_ == kLinkedPattern) rows_[2] = rows_[3];
}

// Keeps the rule that both patterns are 6 or neither is. Choosing 6 copies the upper colour to the
// lower row; going from 6 to 3 sets the lower pattern to 0, while a lower pattern other than 6
// stays as it was.
void ColoursDesign::setUpperPattern(std::uint32_t pattern) {
    if (pattern >= kPatterns) return;
    upper_ = static_cast<std::uint8_t>(pattern);
    if (upper_ == kLinkedPattern) {
        lower_ = kLinkedPattern;
        rows_[3] = rows_[2];
    } else if (lower_ == kLinkedPattern) {
        lower_ = 0;
    }
}

// Mirrors setUpperPattern with the lower colour as the source of the copy, and also ignores
// patterns 9 and 10, which the upper setter accepts.
void ColoursDesign::setLowerPattern(std::uint32_t pattern) {
    if (pattern >= kPatterns || !isLowerPatternOffered(pattern)) return;
    lower_ = static_cast<std::uint8_t>(pattern);
    if (lower_ == kLinkedPattern) {
        upper_ = kLinkedPattern;
        rows_[2] = rows_[3];
    } else if (upper_ == kLinkedPattern) {
        upper_ = 0;
    }
}

bool ColoursDesign::isRowShown(std::uint32_t row) const {
    if (row == 2) return upper_ != 0;
    if (row == 3) return lower_ != 0;
    return row < kRows;
}

// The record's array runs in colour-number order, but the rows put colour 4 before colour 3, hence
// the crossed indexes 3 and 2. colours() crosses them back.
void ColoursDesign::loadDesignOf(std::uint32_t owner) {
    const RacingColoursDesign d = qv::loadDesignOf(owner);
    rows_ = {d.colour[0], d.colour[1], d.colour[3], d.colour[2]};
    upper_ = d.pattern2;
    lower_ = d.pattern1;
}

RacingColoursDesign ColoursDesign::colours() const {
    RacingColoursDesign d;
    d.colour = {rows_[0], rows_[1], rows_[3], rows_[2]};
    d.pattern1 = lower_;
    d.pattern2 = upper_;
    return d;
}

// Pattern colours are written even while their pattern is 0.
void ColoursDesign::storeDesign(std::uint32_t owner) const {
    setOwnerColour1(owner, rows_[0]);
    setOwnerColour2(owner, rows_[1]);
    setOwnerColour4(owner, rows_[2]);
    setOwnerColour3(owner, rows_[3]);
    setOwnerPattern2(owner, upper_);
    setOwnerPattern1(owner, lower_);
}

// Draws a whole design again until no other owner wears it. The fields are set directly, not
// through the setters, so the draws themselves must keep the pattern-6 link.
void ColoursDesign::randomDesign(int variant) {
    do {
        const std::uint32_t k = randomBelow(4);
        const auto v = static_cast<std::uint8_t>(randomBelow(kDesignerColours));
        // Each other colour is drawn on its own: two of them may be equal.
        const auto other = [v] {
            // Starting at v forces at least one draw, and the loop goes on until the colour
            // differs from v.
            std::uint8_t c = v;
            while (c == v) c = static_cast<std::uint8_t>(randomBelow(kDesignerColours));
            return c;
        };
        // By k, the two colours (of colour 1, 2, 3, 4) that share v, then the two others.
        static constexpr std::uint8_t kShared[4][4] = {{2, 3, 0, 1}, {0, 1, 2, 3}, {0, 2, 1, 3}, {1, 3, 0, 2}};
        const std::uint8_t* shared = kShared[k];
        std::array<std::uint8_t, 4> c{};  // colour 1, 2, 3, 4
        // Two colours share v, so at most three differ: k = 2 gives v to colours 1 and 3 and draws
        // colours 2 and 4.
        c[shared[0]] = c[shared[1]] = v;
        c[shared[2]] = other();
        c[shared[3]] = other();
        rows_ = {c[0], c[1], c[3], c[2]};
        // Pattern 6 needs equal colours 3 and 4, which only k = 0 guarantees, so any other k draws
        // again. Patterns 9 and 10 are passed over here as well.
        std::uint32_t p2 = randomBelow(kPatterns);
        while (!isLowerPatternOffered(p2) || (p2 == kLinkedPattern && k != 0)) p2 = randomBelow(kPatterns);
        // The lower pattern is 6 exactly when the upper one is; otherwise it is drawn until it is
        // neither 6 nor a pattern without a picture.
        std::uint32_t p1 = kLinkedPattern;
        if (p2 != kLinkedPattern) {
            p1 = randomBelow(kPatterns);
            while (!isLowerPatternOffered(p1) || p1 == kLinkedPattern) p1 = randomBelow(kPatterns);
        }
        upper_ = static_cast<std::uint8_t>(p2);
        lower_ = static_cast<std::uint8_t>(p1);
    } while (!isUnset(findOwnerWithColours(variant)));
}

std::uint32_t ColoursDesign::findOwnerWithColours(int variant) const {
    std::uint16_t candidates[kOwnerCount + 2] = {};
    std::uint32_t n = 0;
    // The player goes in first so that a design worn by both the player and another owner is
    // reported as the player's, for which confirmDesign has its own message.
    if (variant == 1) candidates[n++] = static_cast<std::uint16_t>(kPlayerOwner);
    n += findOwnersByFlags(kOwnersButPlayerAndClub, candidates + n);
    const RacingColoursDesign mine = colours();
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t owner = candidates[i];
        const RacingColoursDesign theirs = qv::loadDesignOf(owner);
        if (theirs.colour[0] != mine.colour[0] || theirs.colour[1] != mine.colour[1] ||
            theirs.pattern1 != mine.pattern1 || theirs.pattern2 != mine.pattern2) {
            continue;
        }
        // The patterns are equal by now, so testing this design's is enough. A pattern colour
        // counts only while its pattern is set: with pattern 1 at 0, designs whose colour 3 is 4
        // and 7 still match.
        if (mine.pattern1 != 0 && theirs.colour[2] != mine.colour[2]) continue;
        if (mine.pattern2 != 0 && theirs.colour[3] != mine.colour[3]) continue;
        return owner;
    }
    return kNoOwner;
}

bool ColoursDesign::usesFourColours() const {
    const RacingColoursDesign d = colours();
    const std::uint32_t a = d.colour[0];
    const std::uint32_t b = d.colour[1];
    // An unset pattern borrows colour 1, which makes a comparison below fail: colours 1, 2, 3, 4
    // without pattern 2 give c = 1 = a, so the answer is false. Linked patterns give c = e and are
    // never refused either.
    const std::uint32_t c = d.pattern2 != 0 ? d.colour[3] : d.colour[0];
    const std::uint32_t e = d.pattern1 != 0 ? d.colour[2] : d.colour[0];
    return a != b && a != c && a != e && b != c && b != e && c != e;
}

// ---- The window ----

FaceKey ColoursDesignerWindow::secretaryPicture() const {
    return variant_ == 0 ? currentSecretaryFace() : currentSecretaryPortrait();
}

std::uint32_t ColoursDesignerWindow::designedOwner() const { return variant_ == 0 ? kPlayerOwner : kClubOwner; }

PushButton* ColoursDesignerWindow::designerButton(std::uint32_t controlId) const {
    if (buttons_.empty()) return nullptr;
    if (controlId >= kDecideId && controlId <= kRandomId) return buttons_[controlId - kDecideId];
    // The vector holds the three command buttons, then the rest in id order: 260 is at index 3 and
    // 312 at 3 + 52 = 55. Id 259 has no button and gives null.
    if (controlId >= kFirstColourId && controlId < kEndId) return buttons_[3 + controlId - kFirstColourId];
    return nullptr;
}

void ColoursDesignerWindow::openColoursDesignerWindow(int variant) {
    variant_ = variant == 1 ? 1 : 0;
    stored_ = false;
    design_.resetDesign();
    // Drops backgrounds saved by an earlier opening; the redraw methods skip an empty buffer until
    // painting fills it again.
    for (auto& under : saved_) under.clear();
    placePopupRect(mainWindowHandle(), kDesignerWindowId, kScreenRect);
    beginDraw(*this);
    // The order of these calls is the order designerButton counts on, so a new button must keep
    // its place by id.
    const auto add = [this](PushButton* b) {
        addChild(b);
        buttons_.push_back(b);
    };
    add(new PushButton(kDecideId, 728, 16, 56, 24, pic::DecideButton, pic::DecideButtonPressed, kNoPicture, 0));
    add(new PushButton(kClearId, 728, 40, 56, 24, pic::ClearButton, pic::ClearButtonPressed, kNoPicture, 0));
    add(new PushButton(kRandomId, 728, 64, 56, 24, pic::RandomButton, pic::RandomButtonPressed, kNoPicture, 0));
    for (std::uint32_t row = 0; row < ColoursDesign::kRows; ++row) {
        for (std::uint32_t j = 0; j < kDesignerColours; ++j) {
            const PictureId picture = pic::ColourButtons + 2 * j;
            add(new PictureRadioButton(static_cast<std::uint16_t>(kFirstColourId + 13 * row + j),
                                       colourButtonRect(row, j), picture, picture + 1, kNoPicture, 0));
        }
    }
    for (std::uint32_t i = 0; i < kPatterns; ++i) {
        // The body has no plain button of its own: the sleeves' serves both.
        const PictureId picture = i == 0 ? pic::SleevePatternButtons : pic::BodyPatternButtons + 2 * (i - 1);
        add(new PictureRadioButton(static_cast<std::uint16_t>(kFirstUpperId + i), upperButtonRect(i), picture,
                                   picture + 1, kNoPicture, 0));
    }
    for (std::uint32_t i = 0; i < kPatterns; ++i) {
        const PictureId picture = pic::SleevePatternButtons + 2 * i;
        add(new PictureRadioButton(static_cast<std::uint16_t>(kFirstLowerId + i), lowerButtonRect(i), picture,
                                   picture + 1, kNoPicture, 0));
    }
    for (std::uint32_t i = 0; i < kPatterns; ++i) {
        designerButton(kFirstLowerId + i)->setControlVisible(isLowerPatternOffered(i) ? 1 : 0);
    }
    // Needs every button to exist already, and runs before showPopup so that the window appears
    // with the state of the reset design.
    pressAllButtons();
    showPopup();
    endDraw(*this);
    showMessageOnce(secretaryPicture(), messageText(kOpeningMessage[variant_]).c_str(), mainWindowHandle());
}

// Can run twice, as it does when openColoursDesigner closes the window and the destructor follows:
// the second call finds no open window and no buttons.
void ColoursDesignerWindow::closeColoursDesignerWindow() {
    if (isWindowOpen()) hidePopup();
    for (PushButton*& b : buttons_) {
        // The window loses its child before the button is deleted, so it keeps no pointer to freed
        // memory.
        removeChild(b);
        delete b;
    }
    buttons_.clear();
}

void ColoursDesignerWindow::pressAllButtons() {
    for (std::uint32_t row = 0; row < ColoursDesign::kRows; ++row) {
        const bool shown = design_.isRowShown(row);
        for (std::uint32_t j = 0; j < kDesignerColours; ++j) {
            PushButton* b = designerButton(kFirstColourId + 13 * row + j);
            b->setControlVisible(shown ? 1 : 0);
            b->setPressed(design_.designColour(row) == j ? 1 : 0);
        }
    }
    for (std::uint32_t i = 0; i < kPatterns; ++i) {
        designerButton(kFirstUpperId + i)->setPressed(design_.upperPattern() == i ? 1 : 0);
        designerButton(kFirstLowerId + i)->setPressed(design_.lowerPattern() == i ? 1 : 0);
    }
}

void ColoursDesignerWindow::refreshPatternColourRows() {
    if (!isWindowOpen()) return;
    beginDraw(*this);
    for (std::uint32_t k = 0; k < 2; ++k) {
        // Putting the background back wipes the buttons of a row that has just been hidden; the
        // visible buttons are then drawn over it. A buffer left empty by a failed read is skipped.
        if (saved_[k].size() == static_cast<std::size_t>(kDesignerRowArea[k].w * kDesignerRowArea[k].h)) {
            drawPixelsIn(kDesignerRowArea[k], kRasterCopy, saved_[k].data());
        }
    }
    for (PushButton* b : buttons_) {
        if (b->isControlVisible()) b->redraw();
    }
    endDraw(*this);
}

void ColoursDesignerWindow::drawColoursPreview() {
    if (!isWindowOpen()) return;
    beginDraw(*this);
    std::vector<Colour>& under = saved_[2];
    // The background goes down first so that nothing of the previous design remains around the new
    // one.
    if (under.size() == static_cast<std::size_t>(kPreviewArea.w * kPreviewArea.h)) {
        drawPixelsIn(kPreviewArea, kRasterCopy, under.data());
    }
    drawRacingColoursDesign(*this, kPreview.x, kPreview.y, design_.colours());
    endDraw(*this);
}

void ColoursDesignerWindow::paintColoursDesigner() {
    beginDraw(*this);
    mainWindowGroup.drawGroupPicture(kDesignerBackground, 0, 0, kRasterCopy, *this);
    const Rect areas[3] = {kDesignerRowArea[0], kDesignerRowArea[1], kPreviewArea};
    // The areas must be read after the background picture is drawn and before the preview is, or
    // the old preview would come back with each restore.
    for (std::size_t k = 0; k < saved_.size(); ++k) {
        saved_[k].assign(static_cast<std::size_t>(areas[k].w * areas[k].h), 0);
        if (readPixelsIn(areas[k], saved_[k].data()) == 0) saved_[k].clear();
    }
    drawRacingColoursDesign(*this, kPreview.x, kPreview.y, design_.colours());
    endDraw(*this);
}

bool ColoursDesignerWindow::confirmDesign() {
    const FaceKey face = secretaryPicture();
    const std::uint32_t owner = design_.findOwnerWithColours(variant_);
    if (!isUnset(owner)) {
        // Only variant 1 has the player among the candidates, so the message about matching the
        // player's own colours belongs to the club's design alone.
        if (variant_ == 0) {
            showMessageOnce(face, messageText(msg::ColoursTakenByOwner).c_str(), mainWindowHandle());
        } else if (owner == kPlayerOwner) {
            showMessageOnce(face, messageText(msg::ColoursSameAsOwn).c_str(), mainWindowHandle());
        } else {
            char text[512];
            formatString(text, messageText(msg::ColoursTakenByHorse).c_str(),
                         isCompanyOwner(owner) ? ownerCompanyName(owner) : ownerPersonName(owner));
            showMessageOnce(face, text, mainWindowHandle());
        }
        return false;
    }
    if (design_.usesFourColours()) {
        showMessageOnce(face, messageText(msg::ColoursTooManyColours).c_str(), mainWindowHandle());
        return false;
    }
    return askYesNoOnce(face, messageText(msg::AskRegisterColours).c_str(), mainWindowHandle()) != 0;
}

void ColoursDesignerWindow::onColoursDesignerEvent(EventRecord& event) {
    if (event.type != kEventLeftButton) return;
    const std::uint32_t code = static_cast<std::uint32_t>(event.code) & 0xFFFF;
    if (code == kDecideId) {
        // A refusal or a no leaves the design and the window as they are, and the player goes on
        // editing.
        if (confirmDesign()) {
            design_.storeDesign(designedOwner());
            stored_ = true;
            requestModalExit();
        }
        return;
    }
    if (code == kClearId) {
        design_.resetDesign();
    } else if (code == kRandomId) {
        design_.randomDesign(variant_);
    } else if (code >= kFirstColourId && code < kFirstUpperId) {
        // The offset splits into row and colour: id 291 gives 31, so 31 / 13 = row 2 and 31 % 13 =
        // colour 5.
        design_.setDesignColour((code - kFirstColourId) % 13, (code - kFirstColourId) / 13);
    } else if (code >= kFirstUpperId && code < kFirstLowerId) {
        design_.setUpperPattern(code - kFirstUpperId);
    } else if (code >= kFirstLowerId && code < kEndId) {
        design_.setLowerPattern(code - kFirstLowerId);
    } else {
        return;
    }
    beginDraw(*this);
    // Visibility has to be settled first, because refreshPatternColourRows redraws only the
    // buttons that are visible. The outer drawing bracket holds all three steps together.
    pressAllButtons();
    refreshPatternColourRows();
    drawColoursPreview();
    endDraw(*this);
}

void openColoursDesigner(int variant) {
    ColoursDesignerWindow window;
    window.openColoursDesignerWindow(variant);
    // Only deciding ends the designer, and deciding stores the design.
    do {
        // Starts again when the modal loop ends with nothing stored, unless the window has been
        // closed, since then no button is left to decide with.
        runModal(mainWindowHandle());
    } while (!window.isDesignStored() && window.isWindowOpen());
    window.closeColoursDesignerWindow();
    if (plat::hasBackend()) plat::backend().log("colours designer " + std::to_string(variant) + " stored");
}

}  // namespace qv
