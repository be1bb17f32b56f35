/*
 * Interviews the player for the personal profile and shows the answers on a panel at the right of
 * the screen while they are given. The steps write into one shared set of answers, which the panel
 * and the crown-name pictures read when they draw; the game's own records change when the answers
 * are committed. A first run goes through the six items in order, then a confirmation loop lets
 * the player click an item on the panel and answer it again. Item numbers 0 to 5 tie together
 * buttons, click areas, drawn rows and steps, so their order must stay the same throughout. The
 * crown-name step can also run alone in another message window, and its result then goes to the
 * club.
 */
#include "game/PlayerProfile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>

#include "MessageIds.h"
#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/CursorManager.h"
#include "engine/Format.h"
#include "engine/PictureCache.h"
#include "engine/Screen.h"
#include "engine/ShiftJis.h"
#include "engine/SoundManager.h"
#include "engine/TextCanvas.h"
#include "platform/SjisLiteral.h"
#include "screens/Services.h"
#include "ui/Button.h"
#include "ui/ChoiceList.h"
#include "ui/InputWaits.h"
#include "ui/MessageWindow.h"
#include "ui/NumberEntry.h"
#include "ui/Panel.h"
#include "ui/Popup.h"
#include "ui/views/GameMessageReader.h"
#include "ui/views/NameEntryWindow.h"
#include "world/FriendsAndSecretaries.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr MusicNumber kProfileMusic = 13;
constexpr std::size_t kTextBytes = 512;

// --- Fixed texts ---------------------------------------------------------------------------

const char* itemName(int item) {
    static const std::array<const char*, 6> names = {"氏名"_sj, "誕生日"_sj, "性別"_sj,
                                                     "冠名"_sj, "秘書"_sj,   "呼び名"_sj};
    // An item outside 0 to 5 is pulled to the nearest end, so the table is not read past its
    // bounds.
    return names[static_cast<std::size_t>(std::clamp(item, 0, 5))];
}

const std::array<const char*, 2> kNameLabels = {"名字"_sj, "名前"_sj};
const std::array<const char*, 2> kSexTexts = {"男"_sj, "女"_sj};
const std::array<const char*, 3> kPositionTexts = {"馬名の前に付ける"_sj, "馬名の後に付ける"_sj, "特に指定しない"_sj};
const std::array<const char*, 3> kCountTexts = {"使用しない"_sj, "１つ使用する"_sj, "２つ使用する"_sj};
const std::array<const char*, 3> kRuleTexts = {"なし"_sj, "牡牝"_sj, "自家生産"_sj};
const std::array<const char*, 5> kSecretaryQuestions = {"特にない"_sj, "目標とする秘書"_sj, "競馬経験"_sj,
                                                        "趣味"_sj, "その他"_sj};
// Indexed by month from 0. February has 29 days because no birth year is asked, so a leap day must
// be accepted.
constexpr std::array<std::uint32_t, 12> kDaysInMonth = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
const std::array<const char*, 12> kStarSigns = {"山羊"_sj, "水瓶"_sj, "魚"_sj,   "牡羊"_sj, "牡牛"_sj, "双子"_sj,
                                                "蟹"_sj,   "獅子"_sj, "乙女"_sj, "天秤"_sj, "蠍"_sj,   "射手"_sj};
// The last day, counted from 0, that still belongs to the sign at the same index; later days take
// the next sign.
constexpr std::array<std::uint32_t, 12> kStarSignThresholds = {19, 17, 19, 19, 20, 20, 21, 21, 22, 22, 21, 20};

// The forms of address: format and whether the given name fills it, for each sex.
struct AddressForm {
    const char* format;
    bool given;
};
// The first index is the sex, the second the row in the list. Rows 0 and 1 share a format and
// differ in the name filled in: the family name, then the given name.
const AddressForm kAddressForms[2][6] = {
    {{"%sさん"_sj, false}, {"%sさん"_sj, true}, {"%s社長"_sj, false}, {"%sオーナー"_sj, false},
     {"%sの旦那"_sj, false}, {"%s親分"_sj, false}},
    {{"%sさん"_sj, false}, {"%sさん"_sj, true}, {"%s社長"_sj, false}, {"%sオーナー"_sj, false},
     {"%sお嬢さん"_sj, true}, {"%sの姉御"_sj, true}},
};
// The six forms above plus a last row for a form the player types.
constexpr std::uint32_t kAddressFormRows = 7;

// --- Pictures and places -------------------------------------------------------------------

constexpr PictureId kPanelPicture = pic::ProfilePanel;
constexpr PictureId kCrownPopupPicture = pic::CrownPopups;  // + the slot
constexpr PictureId kBothCrownsPicture = pic::BothCrownsPopup;
constexpr PictureId kSecretaryPictures[2] = {pic::SecretaryChoiceRight, pic::SecretaryChoiceLeft};
constexpr std::uint16_t kPanelWindowId = 240;
constexpr std::uint16_t kCrownPopupWindowId = 241;
constexpr int kPanelWidth = 472;
constexpr int kPanelHeight = 320;
constexpr int kItemCount = 6;
// The item buttons take ids 256 to 261, directly below the two results that follow, which also
// serve as the ids of OK and Cancel. A seventh item would collide with OK.
constexpr std::uint16_t kItemButtonFirst = 256;
constexpr int kOkResult = 262;
constexpr int kCancelResult = 263;
constexpr Rect kItemButtons[kItemCount] = {{32, 48, 60, 28}, {32, 80, 60, 28},  {32, 112, 60, 28},
                                           {32, 144, 60, 28}, {32, 240, 60, 28}, {32, 272, 60, 28}};
// In panel coordinates, like the buttons. They serve both the click test in onEvent and the cursor
// map, so a moved field needs its area moved too. Item 3 is taller because it holds two crown
// names and the rule.
constexpr Rect kItemAreas[kItemCount] = {{96, 48, 160, 24}, {96, 80, 80, 24},   {96, 112, 32, 24},
                                         {96, 144, 336, 88}, {96, 240, 144, 24}, {96, 272, 144, 24}};
constexpr Rect kNameField{104, 52, 144, 16};
constexpr Rect kBirthdayField{104, 84, 64, 16};
constexpr Rect kSexField{104, 116, 16, 16};
constexpr Rect kCrownNameFields[2] = {{168, 148, 80, 16}, {168, 180, 80, 16}};
constexpr Rect kCrownPositionFields[2] = {{312, 148, 128, 16}, {312, 180, 128, 16}};
constexpr Rect kRuleField{232, 212, 64, 16};
constexpr Rect kSecretaryField{104, 244, 96, 16};
constexpr Rect kAddressField{104, 276, 128, 16};

// The working copy of the profile. Months and days count from 0, and a crown-name position of 0
// means the slot is empty.
ProfileAnswers answers;

plat::WindowHandle profileMainWindow() { return mainWindowHandle(); }

Point clientSize() {
    Screen* screen = screenOfWindow(profileMainWindow());
    // Without a screen for the window, a size of 800 by 512 stands in, so that the placement sums
    // still work.
    return screen != nullptr ? screen->screenClientSize() : Point{800, 512};
}

// The place of the crown-name pictures: centred across, 50 pixels above the middle.
Point crownPictureAt(int w, int h) {
    // In a client area of 800 by 512, a picture of 384 by 49 lands at x = (800 - 384) / 2 = 208
    // and y = 231 - 50 = 181.
    const Point client = clientSize();
    return Point{(client.x - w) / 2, (client.y - h) / 2 - 50};
}

// --- The dialogue window -------------------------------------------------------------------

MessageWindow* gDialogue = nullptr;
// Every step talks through this, so reaskCrownNames can redirect the crown-name questions by
// setting the pointer. With the pointer null, the game's usual message window is used.
MessageWindow& dialogue() { return gDialogue != nullptr ? *gDialogue : gameMessageWindow(); }

// A message copied out of the reader, which keeps it only until the next one.
struct Message {
    char text[kTextBytes] = {};
};

Message message(MessageNumber n) {
    Message m;
    // The buffer starts zeroed and at most 511 bytes are copied, so the text stays terminated even
    // when a long message is cut.
    copyStringLimited(m.text, messageText(n).c_str(), kTextBytes - 1);
    return m;
}

template <class... Args>
Message formattedForProfile(MessageNumber n, const Args&... args) {
    // The format gets its own copy because the reader's text lasts only until the next message is
    // fetched.
    const Message format = message(n);
    Message m;
    formatString(m.text, format.text, args...);
    return m;
}

// Returns without waiting for a click, since a list, a text entry or a number entry follows and
// takes the input.
void printForProfile(const Message& m) { dialogue().printMessage(m.text, ClearFirst::Yes, WaitClick::No); }
void sayForProfile(const Message& m) { dialogue().printMessage(m.text, ClearFirst::Yes, WaitClick::Yes); }
// Any value other than 0 is treated as a yes by the steps.
int askForProfile(const Message& m) { return dialogue().askInMessageWindow(m.text, ClearFirst::Yes); }
FaceKey friendFace() { return friendFaceId(0); }

// A row of the texts, centred, without a cancel row; -1 when none was chosen.
template <std::size_t N>
int choose(const std::array<const char*, N>& texts, std::uint32_t count = N) {
    // The count may be smaller than the array, as with the secretary questions, whose unused rows
    // hold null; only the first rows are then offered. A result outside the count becomes -1,
    // which the callers answer by asking again.
    const int row = runChoiceListWindow15(-1, -1, count, texts.data(), ChoiceRowText{}, 0, profileMainWindow(), 0, 10);
    return row >= 0 && static_cast<std::uint32_t>(row) < count ? row : -1;
}

// Text typed in the name entry at the middle of the screen.
void typeText(char* buffer, int capacity, int katakana) { enterText(buffer, capacity, katakana, 0, -1, -1); }

// --- Pictures shown during a question ------------------------------------------------------

// An unframed panel showing one main picture, with rows of text drawn over it.
class PicturePanel : public PanelWindow {
public:
    // The rows function is optional; without it the panel shows the picture alone. It runs at each
    // paint, so whatever it refers to must live as long as the panel.
    PicturePanel(PictureId picture, std::function<void(PicturePanel&)> rows = {})
        : picture_(picture), rows_(std::move(rows)) {}
    void paint() override {
        beginDraw(*this);
        drawCachedPicture(mainPictureCache, picture_, 0, 0, kRasterCopy, *this);
        if (rows_) rows_(*this);
        endDraw(*this);
    }
    void open(int x, int y, int w, int h) { openPanel(x, y, w, h, 0, 0, profileMainWindow()); }

private:
    PictureId picture_;
    std::function<void(PicturePanel&)> rows_;
};

// Prints text in the rows' colour over the background.
void printRowText(TextCanvas& canvas, int x, int y, const char* text) {
    // Set at each call, so the text does not depend on the colour left by earlier drawing.
    canvas.setTextColour(kRasterTransparent, kNearBlack, 0);
    canvas.printText(x, y, text, kNoTextLimit);
}

const char* positionText(std::uint32_t position) {
    // Positions are stored from 1, leaving 0 for an empty slot. Position 2 therefore reads entry
    // 1, 馬名の後に付ける; 0 and values above 3 give an empty text.
    return position >= 1 && position <= 3 ? kPositionTexts[position - 1] : "";
}

const char* ruleText(std::uint32_t rule) { return rule < kRuleTexts.size() ? kRuleTexts[rule] : ""; }

// Shows one slot of the crown names during its confirmation. It paints straight from the shared
// answers, so the name and position must be stored before it opens.
class CrownNamePopup : public PopupWindow {
public:
    explicit CrownNamePopup(int slot) : slot_(slot) {}
    void paint() override {
        beginDraw(*this);
        drawCachedPicture(mainPictureCache, kCrownPopupPicture + slot_, 0, 0, kRasterCopy, *this);
        printRowText(*this, 88, 16, answers.crownNames[slot_]);
        printRowText(*this, 232, 16, positionText(answers.crownNamePositions[slot_]));
        endDraw(*this);
    }
    void open() {
        const Point at = crownPictureAt(384, 49);
        placePopup(profileMainWindow(), kCrownPopupWindowId, at.x, at.y, 384, 49);
        showPopup();
    }

private:
    int slot_;
};

// --- The profile panel ---------------------------------------------------------------------

class ProfilePanelWindow : public PopupWindow {
public:
    ~ProfilePanelWindow() override { close(); }

    void open() {
        // A second open would add the buttons again and run past the array, which has room for
        // exactly one set.
        if (isWindowOpen()) return;
        placePopup(profileMainWindow(), kPanelWindowId, clientSize().x - kPanelWidth, 0, kPanelWidth, kPanelHeight);
        for (int i = 0; i < kItemCount; ++i) {
            const Rect& r = kItemButtons[i];
            // Consecutive items are two pictures apart, in the normal and the pressed series
            // alike: item 3 uses offset 6 in both.
            addButton(static_cast<std::uint16_t>(kItemButtonFirst + i), r, pic::ProfileItemButtons + 2 * i,
                      pic::ProfileItemButtonsPressed + 2 * i);
        }
        addButton(kOkResult, Rect{344, 16, 56, 24}, pic::DecideButton, pic::DecideButtonPressed);
        addButton(kCancelResult, Rect{400, 16, 56, 24}, pic::CancelButton, pic::CancelButtonPressed);
        beginDraw(*this);
        showPopup();
        endDraw(*this);
    }

    // Undoes open: hides the panel, then unhooks and deletes the buttons, which the panel owns.
    // Does nothing when it is already closed.
    void close() {
        if (!isWindowOpen()) return;
        hidePopup();
        for (PushButton*& button : buttons_) {
            if (button == nullptr) continue;
            // Unhooked before it is deleted, so the window keeps no pointer to a dead child.
            removeChild(button);
            delete button;
            button = nullptr;
        }
        // The next open fills the array from its first place again.
        count_ = 0;
    }

    void paint() override {
        beginDraw(*this);
        drawCachedPicture(mainPictureCache, kPanelPicture, 0, 0, kRasterCopy, *this);
        for (int item = 0; item < kItemCount; ++item) drawRow(item);
        endDraw(*this);
    }

    // One answer row: its fields cleared, then its text.
    void drawRow(int item) {
        // Paired with the endDraw at the bottom, because a row is also redrawn alone after a step,
        // outside paint.
        beginDraw(*this);
        switch (item) {
            case 0:
                clearField(kNameField);
                printAt(kNameField.x, kNameField.y, "%s  %s", answers.familyName, answers.givenName);
                break;
            case 1:
                clearField(kBirthdayField);
                // The stored values count from 0: month 3 and day 14 are shown as 4 and 15.
                printAt(kBirthdayField.x, kBirthdayField.y, "%y月%y日"_sj, answers.birthMonth + 1u,
                        answers.birthDay + 1u);
                break;
            case 2:
                clearField(kSexField);
                printRowText(*this, kSexField.x, kSexField.y, kSexTexts[answers.sex != 0 ? 1 : 0]);
                break;
            case 3:
                // All fields are cleared before anything is printed, so a name that was given up
                // vanishes even though its empty slot is skipped below.
                for (int i = 0; i < 2; ++i) {
                    clearField(kCrownNameFields[i]);
                    clearField(kCrownPositionFields[i]);
                }
                clearField(kRuleField);
                for (int i = 0; i < 2; ++i) {
                    if (answers.crownNamePositions[i] == 0) continue;
                    printRowText(*this, kCrownNameFields[i].x, kCrownNameFields[i].y, answers.crownNames[i]);
                    printRowText(*this, kCrownPositionFields[i].x, kCrownPositionFields[i].y,
                                 positionText(answers.crownNamePositions[i]));
                }
                printRowText(*this, kRuleField.x, kRuleField.y, ruleText(answers.crownNameRule));
                break;
            case 4:
                clearField(kSecretaryField);
                printRowText(*this, kSecretaryField.x, kSecretaryField.y, secretaryName(answers.secretary));
                break;
            case 5:
                clearField(kAddressField);
                printRowText(*this, kAddressField.x, kAddressField.y, answers.addressForm);
                break;
            default: break;
        }
        endDraw(*this);
    }

    // A right click anywhere asks to leave.
    int onRightButton(EventRecord& event) override {
        event.code = kCancelResult;
        return 1;
    }

    // Turns clicks into the result that runModal hands to confirmProfile: 0 to 5 for an item, or
    // the OK or Cancel id. A click that hits nothing sets no result, so the panel keeps waiting.
    void onEvent(EventRecord& event) override {
        if (event.type == kEventRightButton) {
            setModalResult(kCancelResult);
            return;
        }
        if (event.type != kEventLeftButton) return;
        if (event.code >= kItemButtonFirst && event.code < kItemButtonFirst + kItemCount) {
            // Button 259, for example, gives item 3, the crown names.
            setModalResult(event.code - kItemButtonFirst);
        } else if (event.code == kOkResult || event.code == kCancelResult) {
            setModalResult(event.code);
        } else {
            // A click beside the buttons picks the item whose answers lie there.
            for (int item = 0; item < kItemCount; ++item) {
                const Rect& a = kItemAreas[item];
                // Both edges count as inside. The areas lie at least 8 pixels apart in height, so
                // no click matches two items.
                if (event.x >= a.x && event.x <= a.x + a.w && event.y >= a.y && event.y <= a.y + a.h) {
                    setModalResult(item);
                    return;
                }
            }
        }
    }

private:
    // Does not check for room: the array holds the six items plus OK and Cancel, and must grow
    // with any further button.
    void addButton(std::uint16_t buttonId, const Rect& r, PictureId normal, PictureId pressed) {
        auto* button = new PushButton(buttonId, r.x, r.y, r.w, r.h, normal, pressed, kNoPicture, 0);
        addChild(button);
        buttons_[static_cast<std::size_t>(count_++)] = button;
    }
    void clearField(const Rect& r) {
        fillRect(r.x, r.y, r.w, r.h, 0, kRasterCopy, kWhite);
        // The name and birthday rows print with printAt, which is given no colour, so it is set
        // here after the fill.
        setTextColour(kRasterTransparent, kNearBlack, 0);
    }

    std::array<PushButton*, kItemCount + 2> buttons_{};
    int count_ = 0;
};

// Built at the first call and kept until the program ends, so all callers share one panel.
ProfilePanelWindow& profilePanel() {
    static ProfilePanelWindow panel;
    return panel;
}

void redrawRow(int item) {
    // The steps may run while the panel is closed; the new answers then appear when it next opens
    // and paints.
    if (profilePanel().isWindowOpen()) profilePanel().drawRow(item);
}

// --- Crown names ---------------------------------------------------------------------------

bool isSameAsFirstCrownName(std::uint32_t position, const char* text) {
    // Both text and position must match. The same word once before and once after the horse's name
    // counts as two different crown names.
    return answers.crownNamePositions[0] == position && std::strcmp(answers.crownNames[0], text) == 0;
}

// Shows the two names and the rule together and asks for a last yes. Its answer becomes the result
// of the second name's question, so a no sends the player back to the number of crown names.
int showBothCrownNames() {
    const Point at = crownPictureAt(384, 128);
    PicturePanel panel(kBothCrownsPicture, [](PicturePanel& p) {
        for (int i = 0; i < 2; ++i) {
            if (answers.crownNamePositions[i] == 0) continue;
            // The second name sits 32 pixels below the first, at y 60.
            printRowText(p, 88, 28 + 32 * i, answers.crownNames[i]);
            printRowText(p, 232, 28 + 32 * i, positionText(answers.crownNamePositions[i]));
        }
        printRowText(p, 152, 92, ruleText(answers.crownNameRule));
    });
    panel.open(at.x, at.y, 384, 128);
    const int yes = askForProfile(formattedForProfile(msg::ProfileCrownConfirmation, 0));
    panel.hidePopup();
    return yes;
}

// which: 0 the only name, 1 the first of two, 2 the second of two.
int askOneCrownName(int which) {
    const int slot = which == 2 ? 1 : 0;
    MessageNumber entry = which == 0 ? msg::ProfileCrownEntry : msg::ProfileCrownEntryOfTwo;
    const MessageNumber positionQuestion = which == 0 ? msg::ProfileCrownPosition : msg::ProfileCrownPositionOfTwo;
    const MessageNumber confirmation = which == 0 ? msg::ProfileCrownConfirmation : msg::ProfileCrownConfirmationOfTwo;
    for (;;) {
        printForProfile(formattedForProfile(entry, which));
        // Cleared on each pass, so a refused name does not carry over into the next entry.
        char text[11] = {};
        typeText(text, sizeof text, 1);
        int row = -1;
        // The position question repeats until a row is chosen, because a stored 0 would mark the
        // slot as empty.
        while (row < 0) {
            printForProfile(formattedForProfile(positionQuestion, which));
            row = choose(kPositionTexts);
        }
        const auto position = static_cast<std::uint8_t>(row + 1);
        // Checked before storing, so a repeat leaves the answers untouched and the entry starts
        // again. It relies on the first name having been asked already.
        if (which == 2 && isSameAsFirstCrownName(position, text)) {
            sayForProfile(message(msg::ProfileSecondRepeatsFirst));
            continue;
        }
        // Stored before the confirmation because the popup draws from the answers; a refused name
        // is overwritten on the next pass.
        copyStringLimited(answers.crownNames[slot], text, sizeof answers.crownNames[slot] - 1);
        answers.crownNamePositions[slot] = position;
        CrownNamePopup popup(slot);
        popup.open();
        const int yes = askForProfile(formattedForProfile(confirmation, which));
        popup.hidePopup();
        if (which == 0) return yes;
        // The first name is finished with a yes, but the second still has to pass the question
        // about both together.
        if (yes != 0) return which == 1 ? 1 : showBothCrownNames();
        entry = msg::ProfileCrownAgainOfTwo;
    }
}

// The counterpart of commitProfileAnswers for the club: it takes the crown names, their positions,
// the rule and the count, and leaves the personal answers out.
void commitClubCrownNames() {
    for (std::uint32_t i = 0; i < 2; ++i) {
        setClubCrownName(i, answers.crownNames[i]);
        setOwnerCrownNamePosition(kClubOwnerId, i, answers.crownNamePositions[i]);
    }
    setOwnerCrownNameRule(kClubOwnerId, answers.crownNameRule);
    setClubCrownNames(answers.crownNameCount);
}

// --- The secretaries -------------------------------------------------------------------------

// Her picture beside the dialogue window.
class SecretaryPicture {
public:
    void open(std::uint32_t secretary) {
        // Assigning the new panel also destroys any earlier one. The number is kept below so that
        // sayWithFace can open the same picture again.
        panel_ = std::make_unique<PicturePanel>(kSecretaryPictures[secretary != 0 ? 1 : 0]);
        panel_->open(320, 64, 384, 320);
        secretary_ = secretary;
    }
    void close() {
        if (panel_) panel_->hidePopup();
        panel_.reset();
    }
    // A new face in the dialogue window: the picture, opened after it, steps aside and comes
    // back, with the screen held so that the change shows at once.
    void sayWithFace(FaceKey face, const Message& m, WaitClick wait) {
        beginDraw(MainCanvas);
        const bool shown = panel_ != nullptr;
        // Hidden and reopened around the change of face. When no picture is open, only the face
        // changes.
        if (shown) panel_->hidePopup();
        dialogue().setMessageFace(face);
        if (shown) open(secretary_);
        endDraw(MainCanvas);
        dialogue().printMessage(m.text, ClearFirst::Yes, wait);
    }

private:
    std::unique_ptr<PicturePanel> panel_;
    std::uint32_t secretary_ = 0;
};

// Opens the message window itself and closes it at the end, so the caller must have closed it
// before. The friend introduces the secretary, she speaks, and the player may question her until
// nothing is left or 特にない is chosen.
void introduceSecretary(std::uint32_t s) {
    setMessageSecretary(s, 0);
    dialogue().openMessageWindow(friendFace(), nullptr, profileMainWindow());
    sayForProfile(message(s == 0 ? msg::ProfileSecretaryIntroduction0 : msg::ProfileSecretaryIntroduction1));
    SecretaryPicture picture;
    picture.open(s);
    picture.sayWithFace(secretaryFace(s), message(s == 0 ? msg::ProfileSecretarySelf0 : msg::ProfileSecretarySelf1),
                        WaitClick::Yes);
    std::array<int, 5> open = {0, 1, 2, 3, 4};  // the questions not asked yet, "特にない" first
    std::size_t left = open.size();
    // Ends when 特にない is the only row left, as there is nothing more to ask.
    while (left > 1) {
        picture.sayWithFace(friendFace(), message(msg::ProfileSecretaryQuestionPrompt), WaitClick::No);
        std::array<const char*, 5> rows{};
        // Rows are rebuilt from the remaining question numbers, so after a removal the row and the
        // question number differ and must be mapped back through the same list.
        for (std::size_t i = 0; i < left; ++i) rows[i] = kSecretaryQuestions[static_cast<std::size_t>(open[i])];
        const int row = choose(rows, static_cast<std::uint32_t>(left));
        if (row < 0) continue;
        const int question = open[static_cast<std::size_t>(row)];
        if (question == 0) break;
        picture.sayWithFace(secretaryFace(s),
                            formattedForProfile(msg::ProfileSecretaryAnswers + question - 1, answers.familyName,
                                                answers.birthMonth + 1u, answers.birthDay + 1u,
                                                starSignName(answers.birthMonth, answers.birthDay)),
                            WaitClick::Yes);
        // Closes the gap left by the asked question. Choosing row 2 of 0 1 2 3 4 leaves 0 1 3 4 in
        // use, so row 2 then stands for question 3. The first entry never moves.
        std::copy(open.begin() + row + 1, open.begin() + static_cast<std::ptrdiff_t>(left), open.begin() + row);
        --left;
    }
    picture.close();
    dialogue().closeMessageWindow();
}

// Returns 0 or 1, and only after a yes; no choice or a no asks again. With replaceQuestion the
// wording changes after the first list, otherwise the same question is repeated.
std::uint32_t chooseSecretary(MessageNumber question, bool replaceQuestion) {
    for (bool firstPass = true;; firstPass = false) {
        printForProfile(message(question));
        const std::array<const char*, 2> names = {secretaryName(0), secretaryName(1)};
        const int row = choose(names);
        // Done before the row is checked, so leaving the first list without a choice also brings
        // the new wording.
        if (firstPass && replaceQuestion) question = msg::ProfileSecretaryAgain;
        if (row < 0) continue;
        const auto chosen = static_cast<std::uint32_t>(row);
        setMessageSecretary(chosen, 0);
        SecretaryPicture picture;
        picture.open(chosen);
        const int yes = askForProfile(message(msg::ProfileSecretaryConfirmation));
        // Closed before the answer is looked at, so the picture is gone whether the loop ends or
        // asks again.
        picture.close();
        if (yes != 0) return chosen;
    }
}

}  // namespace

// --- Answers -------------------------------------------------------------------------------

ProfileAnswers& profileAnswers() { return answers; }

// Discards whatever was in the working copy and refills it from the player's records. Numbers are
// limited to the ranges that the text tables and drawing code index with.
void loadProfileAnswers() {
    // Zeroing everything first keeps the texts terminated, since each copy stops one byte short of
    // its field.
    answers = ProfileAnswers{};
    copyStringLimited(answers.familyName, playerFamilyName(), sizeof answers.familyName - 1);
    copyStringLimited(answers.givenName, playerGivenName(), sizeof answers.givenName - 1);
    copyStringLimited(answers.addressForm, playerAddressForm(), sizeof answers.addressForm - 1);
    answers.secretary = static_cast<std::uint16_t>(currentSecretary() != 0 ? 1 : 0);
    // Limited before the cast to a byte; the other way round, a value of 256 would turn into 0
    // instead of 11.
    answers.birthMonth = static_cast<std::uint8_t>(std::min<std::uint32_t>(playerBirthMonth(), 11));
    answers.birthDay = static_cast<std::uint8_t>(std::min<std::uint32_t>(playerBirthDay(), 30));
    answers.sex = static_cast<std::uint8_t>(ownerSex(kPlayerOwnerId) != 0 ? 1 : 0);
    answers.crownNameCount = static_cast<std::uint8_t>(std::min<std::uint32_t>(playerCrownNameCount(), 2));
    answers.crownNameRule = static_cast<std::uint8_t>(std::min<std::uint32_t>(playerCrownNameRule(), 2));
    for (std::uint32_t i = 0; i < 2; ++i) {
        copyStringLimited(answers.crownNames[i], playerCrownName(i), sizeof answers.crownNames[i] - 1);
        answers.crownNamePositions[i] = static_cast<std::uint8_t>(std::min<std::uint32_t>(playerCrownNamePosition(i), 3));
    }
}

// Writes the whole working copy, crown names included, even if a single item changed. From then on
// loadProfileAnswers returns these values.
void commitProfileAnswers() {
    setPlayerFamilyName(answers.familyName);
    setPlayerGivenName(answers.givenName);
    setPlayerBirthMonth(answers.birthMonth);
    setPlayerBirthDay(answers.birthDay);
    setOwnerSex(kPlayerOwnerId, answers.sex);
    for (std::uint32_t i = 0; i < 2; ++i) {
        setPlayerCrownName(i, answers.crownNames[i]);
        setPlayerCrownNamePosition(i, answers.crownNamePositions[i]);
    }
    setPlayerCrownNameRule(answers.crownNameRule);
    setPlayerCrownNames(answers.crownNameCount);
    setCurrentSecretary(answers.secretary);
    setPlayerAddressForm(answers.addressForm);
}

// Resets names, positions, rule and count together, so no position is left pointing at an erased
// name.
void clearProfileCrownNames() {
    std::memset(answers.crownNames, 0, sizeof answers.crownNames);
    answers.crownNameCount = 0;
    answers.crownNameRule = 0;
    answers.crownNamePositions[0] = 0;
    answers.crownNamePositions[1] = 0;
}

// --- Fixed texts -----------------------------------------------------------------------------

std::uint32_t daysInMonth(std::uint32_t month) { return kDaysInMonth[std::min<std::uint32_t>(month, 11)]; }

const char* starSignName(std::uint32_t month, std::uint32_t day) {
    month = std::min<std::uint32_t>(month, 11);
    // With month 0 and threshold 19, day 19 (the 20th) is still 山羊 and day 20 is 水瓶. In month 11,
    // days above 20 wrap round to entry 0, 山羊 again.
    return kStarSigns[day > kStarSignThresholds[month] ? (month + 1) % 12 : month];
}

// Builds the text from the current names and sex, so those must be answered first. The result sits
// in one static buffer that the next call overwrites; a caller needing several rows must copy
// each.
const char* addressFormText(std::uint32_t row) {
    static char text[sizeof ProfileAnswers::addressForm];
    // The last row is a fixed text and leaves the buffer alone.
    if (row >= 6) return "その他"_sj;
    const AddressForm& form = kAddressForms[answers.sex != 0 ? 1 : 0][row];
    formatString(text, form.format, form.given ? answers.givenName : answers.familyName);
    return text;
}

// --- The panel -------------------------------------------------------------------------------

void openProfilePanel() { profilePanel().open(); }
void closeProfilePanel() { profilePanel().close(); }
bool isProfilePanelOpen() { return profilePanel().isWindowOpen(); }

// Brings an open panel up to date after the answers were replaced as a whole; does nothing while
// it is closed.
void drawProfileRows() {
    for (int item = 0; item < kItemCount; ++item) redrawRow(item);
}

// --- The steps -------------------------------------------------------------------------------

void askPlayerName(int) {
    // Family name first, then given name, with the same loop for both. Each entry is stored at
    // once, but the panel row changes only after runStep gets control back.
    char* const fields[2] = {answers.familyName, answers.givenName};
    bool againTaken = false;
    for (int k = 0; k < 2; ++k) {
        Message question = message(k == 0 ? msg::ProfileFamilyNameQuestion : msg::ProfileGivenNameQuestion);
        for (;;) {
            printForProfile(question);
            char typed[9] = {};
            typeText(typed, sizeof typed, 0);
            // The typing buffer has 9 bytes, so at most 8 are copied, and a refused name is simply
            // overwritten by the next.
            copyStringLimited(fields[k], typed, 8);
            const Message confirmation =
                formattedForProfile(msg::ProfileNameConfirmation, kNameLabels[static_cast<std::size_t>(k)], typed);
            // The asked-again text follows the first family name only.
            if (!againTaken) {
                question = formattedForProfile(msg::ProfileNameAgain, kNameLabels[0]);
                againTaken = true;
            }
            if (askForProfile(confirmation) != 0) break;
        }
    }
}

// Asks month, then day, and repeats both after a no. The first argument picks the opening wording
// of the interview or that of a later change.
void askBirthday(int first) {
    Message question = message(first != 0 ? msg::ProfileBirthdayQuestion : msg::ProfileBirthdayChange);
    for (bool firstPass = true;; firstPass = false) {
        printForProfile(question);
        // The entry works with 1 to 12 and the answers with 0 to 11. The clamp comes before the
        // subtraction, so a result of 0 becomes month 0 rather than -1.
        const int month = std::clamp(askNumber(1, 12, 0, profileMainWindow()), 1, 12) - 1;
        printForProfile(message(msg::ProfileDayQuestion));
        // The month limits the day: April is month 3 and allows 1 to 30, February allows 1 to 29.
        const auto days = static_cast<int>(daysInMonth(static_cast<std::uint32_t>(month)));
        const int day = std::clamp(askNumber(1, static_cast<std::uint32_t>(days), 0, profileMainWindow()), 1, days) - 1;
        answers.birthMonth = static_cast<std::uint8_t>(month);
        answers.birthDay = static_cast<std::uint8_t>(day);
        const Message confirmation = formattedForProfile(msg::ProfileBirthdayConfirmation, month + 1, day + 1);
        if (firstPass) question = message(msg::ProfileBirthdayAgain);
        if (askForProfile(confirmation) != 0) return;
    }
}

void askPlayerSex(int first) {
    Message question = message(first != 0 ? msg::ProfileSexQuestion : msg::ProfileSexChange);
    for (bool firstPass = true;; firstPass = false) {
        printForProfile(question);
        const int row = choose(kSexTexts);
        // Replaced before the row is checked, so a list left without a choice is followed by the
        // asked-again text too.
        if (firstPass) question = message(msg::ProfileSexAgain);
        if (row < 0) continue;
        if (askForProfile(formattedForProfile(msg::ProfileSexConfirmation, kSexTexts[static_cast<std::size_t>(row)])) !=
            0) {
            // Stored only after the yes, so a refused choice leaves the earlier answer in place.
            answers.sex = static_cast<std::uint8_t>(row);
            return;
        }
    }
}

// Asks how many crown names to use, then the details for one or two. Any no that reaches this
// level starts again from the count.
void askCrownNames(int first) {
    MessageNumber question = first != 0 ? msg::ProfileCrownQuestion : msg::ProfileCrownChange;
    bool ruleAnswered = false;
    for (;;) {
        // Every round begins empty, so names, rule and positions from a refused round cannot
        // survive into a smaller choice, such as going from two names to none.
        clearProfileCrownNames();
        printForProfile(message(question));
        const int count = choose(kCountTexts);
        if (count < 0) continue;
        answers.crownNameCount = static_cast<std::uint8_t>(count);
        int accepted = 0;
        if (count == 0) {
            if (askForProfile(message(msg::ProfileNoCrownConfirmation)) != 0) return;
            continue;
        }
        if (count == 1) {
            accepted = askOneCrownName(0);
        } else {
            for (;;) {
                // The flag outlives the outer round: a player who comes back to two names after a
                // refusal gets the asked-again wording at once.
                printForProfile(message(ruleAnswered ? msg::ProfileRuleAgain : msg::ProfileRuleQuestion));
                const int rule = choose(kRuleTexts);
                if (rule < 0) continue;
                ruleAnswered = true;
                // The confirmation messages follow the order of the rule rows, so rule 2 uses the
                // third of them.
                if (askForProfile(message(msg::ProfileRuleConfirmation + rule)) != 0) {
                    answers.crownNameRule = static_cast<std::uint8_t>(rule);
                    break;
                }
            }
            // The result is not needed, since the question for the first of two names returns only
            // after a yes. It must come before the second, which is compared with it.
            askOneCrownName(1);
            accepted = askOneCrownName(2);
        }
        if (accepted != 0) return;
        question = msg::ProfileCrownCountAgain;
    }
}

// A later change goes straight to the choice; the first interview introduces both secretaries
// beforehand. Either way the message window is open on return.
void askSecretary(int first) {
    if (first == 0) {
        answers.secretary = static_cast<std::uint16_t>(chooseSecretary(msg::ProfileSecretaryChange, false));
        return;
    }
    sayForProfile(message(msg::ProfileSecretaryOpening));
    // Closed here because introduceSecretary opens and closes the window by itself; it is opened
    // again below for the choice.
    dialogue().closeMessageWindow();
    introduceSecretary(0);
    introduceSecretary(1);
    dialogue().openMessageWindow(friendFace(), nullptr, profileMainWindow());
    const std::uint32_t chosen = chooseSecretary(msg::ProfileSecretaryChoice, true);
    answers.secretary = static_cast<std::uint16_t>(chosen);
    dialogue().sayWithFace(secretaryFace(chosen), message(msg::ProfileSecretaryGreeting).text, ClearFirst::Yes,
                           WaitClick::Yes);
    // The chosen secretary has just spoken, so the friend's face is put back for the questions
    // that follow.
    dialogue().setMessageFace(friendFace());
}

// Offers the six ready forms filled with the player's own name, plus a row for free entry. The
// finished text is stored, not the row, so a later change of name or sex does not alter it.
void askAddressForm(int first) {
    Message question = message(first != 0 ? msg::ProfileAddressQuestion : msg::ProfileAddressChange);
    for (bool firstPass = true;; firstPass = false) {
        printForProfile(question);
        std::array<std::array<char, sizeof ProfileAnswers::addressForm>, kAddressFormRows> texts{};
        std::array<const char*, kAddressFormRows> rows{};
        for (std::uint32_t r = 0; r < kAddressFormRows; ++r) {
            // Each row needs its own copy, as addressFormText reuses one buffer and all rows would
            // otherwise show the last text written there.
            copyStringLimited(texts[r].data(), addressFormText(r), sizeof ProfileAnswers::addressForm - 1);
            rows[r] = texts[r].data();
        }
        const int row = choose(rows);
        if (firstPass) question = message(msg::ProfileAddressAgain);
        if (row < 0) continue;
        char text[sizeof ProfileAnswers::addressForm] = {};
        // Row 6 is the free entry; its label must not be taken as the form of address itself.
        if (row == 6) {
            printForProfile(message(msg::ProfileAddressEntry));
            typeText(text, sizeof text, 0);
        } else {
            copyString(text, rows[static_cast<std::size_t>(row)]);
        }
        if (askForProfile(formattedForProfile(msg::ProfileAddressConfirmation, text)) != 0) {
            copyString(answers.addressForm, text);
            return;
        }
    }
}

namespace {

// Runs the step of one item and then redraws its row. The argument first is 1 in the interview and
// 0 for a change from the panel, which selects the wording and, for the secretary, the shorter
// course.
void runStep(int item, int first) {
    switch (item) {
        case 0: askPlayerName(first); break;
        case 1: askBirthday(first); break;
        case 2: askPlayerSex(first); break;
        case 3: askCrownNames(first); break;
        case 4: askSecretary(first); break;
        case 5: askAddressForm(first); break;
        default: return;
    }
    redrawRow(item);
}

// The pointing cursor over each item's answers and its button.
void setProfileItemCursors() {
    const Point panel{clientSize().x - kPanelWidth, 0};
    std::array<std::int32_t, kItemCount> kinds{};
    std::array<Rect, kItemCount> rects{};
    for (int i = 0; i < kItemCount; ++i) {
        const Rect& a = kItemAreas[i];
        kinds[static_cast<std::size_t>(i)] = kCursorPointing;
        // The areas start at x 96 and the buttons at 32, so 64 more pixels on the left cover both.
        // In a window 800 wide the panel starts at 328, and item 0 gets x 360 and width 224.
        rects[static_cast<std::size_t>(i)] = Rect{panel.x + a.x - 64, panel.y + a.y, a.w + 64, a.h};
    }
    pushCursorMap(kItemCount, kinds.data(), rects.data());
}

}  // namespace

// Commits the answers, then asks for a final yes. After a no the player may change items on the
// panel until OK, or until a confirmed Cancel, and the final question comes again.
void confirmProfile() {
    // This first commit also fixes what Cancel returns to: the answers as they stood on entry, not
    // the records from before the interview. Changes made below reach the records only with the
    // final yes.
    commitProfileAnswers();
    sayForProfile(message(msg::ProfileSummary));
    for (;;) {
        if (askForProfile(message(msg::ProfileFinalQuestion)) != 0) {
            commitProfileAnswers();
            return;
        }
        // The player picks on the panel what to change.
        for (bool pick = true; pick;) {
            // The message window is closed while the panel takes the clicks and opened again
            // before anything is asked, since the undo question and the steps print into it.
            dialogue().closeMessageWindow();
            setProfileItemCursors();
            const int result = runModal(profileMainWindow());
            // Matches the cursor map pushed before the modal loop, so each pass leaves the cursor
            // as it was.
            restoreCursorKind();
            dialogue().openMessageWindow(friendFace(), nullptr, profileMainWindow());
            if (result == kOkResult) {
                pick = false;
            } else if (result == kCancelResult) {
                // A no here keeps the changes and returns to picking on the panel.
                if (askForProfile(message(msg::ProfileUndoQuestion)) != 0) {
                    loadProfileAnswers();
                    drawProfileRows();
                    pick = false;
                }
            } else if (result >= 0 && result < kItemCount) {
                sayForProfile(formattedForProfile(msg::ProfileChangeItem, itemName(result)));
                runStep(result, 0);
            }
        }
    }
}

// Runs the whole interview. The answers are loaded before the panel opens because its paint reads
// them, and the message window opens before the steps because they print into it.
void askPlayerProfile() {
    playMusic(kProfileMusic);
    loadProfileAnswers();
    openProfilePanel();
    dialogue().openMessageWindow(friendFace(), message(msg::ProfileOpening).text, profileMainWindow());
    waitForClick(profileMainWindow());
    // The order matters: the secretaries' answers use the name and birthday, and the forms of
    // address use the names and sex, so those items come earlier.
    for (int item = 0; item < kItemCount; ++item) runStep(item, 1);
    confirmProfile();
    dialogue().closeMessageWindow();
    closeProfilePanel();
    openColoursDesigner(0);
}

// Asks for the crown names again in the given window and stores them for the club; the player's
// own records stay as they are. Loading replaces the shared answers, so uncommitted ones are lost.
void reaskCrownNames(MessageWindow& window) {
    MessageWindow* const previous = gDialogue;
    gDialogue = &window;
    loadProfileAnswers();
    askCrownNames(1);
    commitClubCrownNames();
    // Put back so that later questions no longer go to the caller's window, which this code does
    // not own.
    gDialogue = previous;
}

}  // namespace qv
