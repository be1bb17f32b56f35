/*
 * Draws a full-size board of best times and holders, one block of courses at a time, and runs it
 * as a modal popup. showNationalRecords keeps the window on its stack and calls show, the modal
 * loop and hide in that order. A press on a block button reaches onEvent, and chooseBlock stores
 * the block in shownBlock_ and redraws. paint works from shownBlock_ alone and reads times and
 * holders from the record table, so nothing on the board is cached.
 */
#include "programme/NationalRecordWindow.h"

#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/GroupPictureFile.h"
#include "engine/TextCanvas.h"
#include "platform/SjisLiteral.h"
#include "programme/Services.h"
#include "programme/world/NationalRecords.h"
#include "ui/DrawingFunctions.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr MainWindowKey kRecordBackground = pic::mainwin::RecordsBoard;
constexpr PictureId kCloseNormal = pic::CloseButton;
constexpr PictureId kClosePressed = pic::CloseButtonPressed;
constexpr PictureId kBlockNormal = pic::RecordBlockButtons;          // + block
constexpr PictureId kBlockPressed = pic::RecordBlockButtonsPressed;  // + block
constexpr int kButtonX = 728;
constexpr int kRecordButtonWidth = 56;
constexpr int kRecordButtonHeight = 24;

constexpr Colour kHeadColour = 0x46FF;
constexpr Colour kHeadShadow = 0x0014;

// The title text of blocks 0-10.
const char* const kBlockTitles[kNationalRecordBlocks] = {
    "日本"_sj.c_str(), "東京"_sj.c_str(), "中山"_sj.c_str(), "京都"_sj.c_str(), "阪神"_sj.c_str(), "札幌"_sj.c_str(),
    "函館"_sj.c_str(), "新潟"_sj.c_str(), "福島"_sj.c_str(), "中京"_sj.c_str(), "小倉"_sj.c_str(),
};

// The colour of a holder's name by its kind: the data file's, another owner's, the player's,
// the club's.
Colour holderColour(std::uint32_t kind) {
    switch (kind) {
        case 3: return kWhite;
        case 2: return 0x577D;
        case 0: return 0x7FE0;
        case 1: return 0x7DE0;
        default: return kNearBlack;
    }
}

// The row of a course: turf 0-12 down the left half, turf 13-15 and dirt 16-24 down the right.
struct CourseRow {
    int labelX, timeX, nameX, y;
};
// Both halves step 32 pixels a row. On the right, course 13 lands on y 80, level with course 0,
// and course 16 on y 208, beside the dirt heading; courses 12 and 24 both end on y 464.
CourseRow courseRow(std::uint32_t course) {
    const int c = static_cast<int>(course);
    if (c <= 12) return {64, 128, 200, 80 + 32 * c};
    return {416, 480, 552, c <= 15 ? 32 * c - 336 : 32 * c - 304};
}

}  // namespace

// The title is built in a static buffer, so the next call overwrites it; use or copy the text
// before asking for another. A block past the last gives an empty title instead of reading beyond
// kBlockTitles.
const char* nationalRecordTitle(std::uint32_t block) {
    static char title[48];
    if (block == 0) return formatString(title, "%sレコード"_sj.c_str(), kBlockTitles[0]);
    if (block >= kNationalRecordBlocks) return "";
    return formatString(title, "%s競馬場  レコード"_sj.c_str(), kBlockTitles[block]);
}

// 1475 tenths give 2 minutes, 875 / 10 % 60 style seconds of 27 and 5 tenths, so "2.27.5". The
// text sits in a static buffer that the next call reuses.
const char* recordTimeText(std::uint32_t tenths) {
    static char text[24];
    if (tenths == kNoRecordTime) return "-.--.-";
    return formatString(text, "%d.%02d.%d", tenths / 600, tenths % 600 / 10, tenths % 10);
}

NationalRecordWindow::~NationalRecordWindow() { hide(); }

// The buttons are added and block 0's button is pressed before the popup is shown, so the window
// comes up complete. The early return keeps a second call from overwriting the button pointers and
// leaking them.
void NationalRecordWindow::show() {
    if (isWindowOpen()) return;
    placePopup(mainWindowHandle(), kWindowId, 0, 0, 800, 512);
    closeButton_ = new PushButton(kCloseId, kButtonX, 16, kRecordButtonWidth, kRecordButtonHeight, kCloseNormal,
                                  kClosePressed, kNoPicture, 0);
    addChild(closeButton_);
    for (std::uint32_t block = 0; block < blockButtons_.size(); ++block) {
        const int y = 96 + 24 * static_cast<int>(block);
        blockButtons_[block] =
            new PictureRadioButton(static_cast<std::uint16_t>(kFirstBlockId + block), kButtonX, y, kRecordButtonWidth,
                                   kRecordButtonHeight, kBlockNormal + block, kBlockPressed + block, kNoPicture, 0);
        addChild(blockButtons_[block]);
    }
    shownBlock_ = 0;
    blockButtons_[0]->setPressed(1);
    beginDraw(*this);
    showPopup();
    endDraw(*this);
}

void NationalRecordWindow::hide() {
    if (!isWindowOpen()) return;
    hidePopup();
    // Each button leaves the child list before it is deleted, so the window never holds a pointer
    // to a dead child.
    removeChild(closeButton_);
    delete closeButton_;
    closeButton_ = nullptr;
    for (PictureRadioButton*& button : blockButtons_) {
        removeChild(button);
        delete button;
        button = nullptr;
    }
}

// A press that no child takes ends the window; either way the press counts as handled.
int NationalRecordWindow::onLeftButton(EventRecord& event) {
    if (dispatchLeftButton(event) != 0) return 1;
    requestModalExit();
    return 1;
}

int NationalRecordWindow::onRightButton(EventRecord&) {
    requestModalExit();
    return 1;
}

// The old button is released before the new one is pressed. When the shown block is chosen again
// both are the same button, and the other order would leave it released.
void NationalRecordWindow::chooseBlock(std::uint32_t block) {
    blockButtons_[shownBlock_]->setPressed(0);
    blockButtons_[block]->setPressed(1);
    shownBlock_ = block;
    beginDraw(*this);
    redraw();
    endDraw(*this);
}

void NationalRecordWindow::onEvent(EventRecord& event) {
    if (event.type != kEventLeftButton) return;
    if (event.code == kCloseId) {
        requestModalExit();
    } else if (event.code >= kFirstBlockId && event.code < kFirstBlockId + static_cast<int>(kNationalRecordBlocks)) {
        // Ids 1793 to 1803 map to blocks 0 to 10, which keeps chooseBlock within blockButtons_.
        chooseBlock(static_cast<std::uint32_t>(event.code - kFirstBlockId));
    }
}

void NationalRecordWindow::paint() {
    mainWindowGroup.drawGroupPicture(kRecordBackground, 0, 0, kRasterCopy, *this);
    // The plain title of block 0 is shorter than a track's, so it starts further right.
    drawShadowText(*this, shownBlock_ == 0 ? 336 : 272, 16, kWhite, kBlack, nationalRecordTitle(shownBlock_));

    for (const int x : {64, 416}) drawShadowText(*this, x, 48, kHeadColour, kHeadShadow, "距離"_sj.c_str());
    for (const int x : {128, 480}) drawShadowText(*this, x, 48, kHeadColour, kHeadShadow, "タイム"_sj.c_str());
    for (const int x : {240, 592}) drawShadowText(*this, x, 48, kHeadColour, kHeadShadow, "馬名"_sj.c_str());
    drawShadowText(*this, 32, 80, kHeadColour, kHeadShadow, "芝"_sj.c_str());
    drawShadowText(*this, 384, 80, kHeadColour, kHeadShadow, "芝"_sj.c_str());
    drawShadowText(*this, 384, 208, kHeadColour, kHeadShadow, "ダ"_sj.c_str());

    char label[8];
    for (std::uint32_t course = 0; course < kNationalRecordCourses; ++course) {
        const CourseRow row = courseRow(course);
        formatString(label, "%d00", kRecordCourseMetres[course] / 100);
        drawShadowText(*this, row.labelX, row.y, kHeadColour, kHeadShadow, label);
        // Records lie block after block with 25 courses in each: block 2, course 3 is record 53.
        const std::uint32_t index = shownBlock_ * kNationalRecordCourses + course;
        const std::uint32_t time = nationalRecordTime(index);
        drawShadowText(*this, row.timeX, row.y, kWhite, kBlack, recordTimeText(time));
        // The holder's kind and name are read only for a record that has a time; otherwise dashes
        // fill the name column.
        if (time == kNoRecordTime) {
            drawShadowText(*this, row.nameX, row.y, kWhite, kBlack, "－－－－－－－－－"_sj.c_str());
        } else {
            drawShadowText(*this, row.nameX, row.y, holderColour(nationalRecordHolderKind(index)), kBlack,
                           nationalRecordHolderName(index));
        }
    }
}

void showNationalRecords() {
    NationalRecordWindow window;
    window.show();
    runModal(mainWindowHandle());
    window.hide();
}

}  // namespace qv
