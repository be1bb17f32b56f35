// The files of the versus mode on disk: the in-game chooser over the user's versus folder, horse
// files written and read, passwords shown and typed, and replays written before a race and
// chosen from the menu. Every file read is checked whole before anything of the game changes.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "MessageIds.h"
#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/ShiftJis.h"
#include "game/world/GameState.h"
#include "platform/Cp932.h"
#include "platform/Files.h"
#include "platform/SjisLiteral.h"
#include "platform/VersusFolder.h"
#include "race/rules/RaceConditions.h"
#include "ui/DrawingFunctions.h"
#include "ui/MessageBox.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "ui/views/NameEntryWindow.h"
#include "versus/VersusWindow.h"
#include "versus/rules/HorsePassword.h"
#include "versus/rules/VersusFiles.h"
#include "world/EnumerationNames.h"
#include "world/FriendsAndSecretaries.h"
#include "world/HorseRecords.h"

namespace qv {

using namespace plat::literals;

namespace {

// Lets the player pick files from one folder in a modal popup, and moves horses, passwords and
// replays between memory and disk. The chooser deals in bare file names; the two functions around
// it supply the folder, build full paths and settle overwriting. Reading loads a file with a size
// limit and hands the bytes to a rule function that accepts or refuses them, while writing fills a
// fixed-size buffer first and stores it in one go. An empty path or list means that nothing was
// chosen, and callers take it as a quiet end. The roster and the replay roster of the versus
// window receive what was read.
constexpr std::uint16_t kChooserId = 244;
constexpr int kChooserX = 200;
constexpr int kChooserY = 40;
constexpr int kChooserW = 400;
constexpr int kChooserH = 432;
// Twelve rows of 24 pixels starting at y 72 end at y 360, just above the name button at 364. More
// rows would need a new layout.
constexpr std::uint32_t kChooserRows = 12;
constexpr std::uint16_t kOk = 300;
constexpr std::uint16_t kCancel = 301;
constexpr std::uint16_t kPrevPage = 302;
constexpr std::uint16_t kNextPage = 303;
constexpr std::uint16_t kRename = 304;
// Rows take the ids 310 to 321, and onEvent gets the row back by subtraction, so no other control
// may use an id in that range.
constexpr std::uint16_t kFirstRow = 310;

// A name as the game prints it: the file system's UTF-8 in CP932, "?" for what it cannot hold.
std::string printableName(const std::string& utf8) {
    // When the conversion fails, each byte from 0x80 up adds its own "?", so a character of three
    // UTF-8 bytes shows as three. The result is for display only; files are opened by their
    // unconverted names.
    std::string out;
    if (plat::utf8ToCp932(utf8, out)) return out;
    for (const char c : utf8) out.push_back(static_cast<unsigned char>(c) < 0x80 ? c : '?');
    return out;
}

// True means that the expected bytes arrived, not that the size is right. A shorter file comes
// back at its own length and an oversized one as largest + 1 bytes, so the caller's format check
// has to look at bytes.size().
bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::uint32_t largest) {
    plat::File file;
    if (!file.open(path, plat::FileAccess::Read)) return false;
    const std::int64_t size = file.size();
    // A negative size has to be refused here, because the cast below would turn it into a huge
    // unsigned count.
    if (size < 0) return false;
    // Anything larger than the format is the wrong size; one byte more is enough to tell.
    const auto n = static_cast<std::uint32_t>(size > largest ? largest + 1 : size);
    bytes.resize(n);
    return file.read(bytes.data(), n) == n;
}

bool writeWholeVersusFile(const std::string& path, const std::uint8_t* bytes, std::uint32_t n) {
    plat::File file;
    if (!file.create(path)) return false;
    const bool written = file.write(bytes, n) == n;
    // The close comes first in the condition so that it also runs after a short write; an error
    // reported only on closing makes the whole write fail.
    return file.closeChecked() && written;
}

// The chooser: a page of file names, OK and cancel; in the save form the name to write.
class FileChooser : public PopupWindow {
public:
    // Only the pointer of the title is kept, so its text must outlive the chooser. The save form
    // ignores the marks and works on saveName_ alone.
    FileChooser(const char* title, std::vector<std::string> names, bool several, bool save, std::string saveName)
        : title_(title), names_(std::move(names)), marks_(names_.size(), 0), several_(several), save_(save),
          saveName_(std::move(saveName)) {}

    // The chosen names (the save form: the one name), empty when cancelled.
    std::vector<std::string> run() {
        placePopup(mainWindowHandle(), kChooserId, kChooserX, kChooserY, kChooserW, kChooserH);
        add(new PushButton(kOk, 272, 396, 56, 24, pic::DecideButton, pic::DecideButtonPressed, kNoPicture, 0));
        add(new PushButton(kCancel, 332, 396, 56, 24, pic::CancelButton, pic::CancelButtonPressed, kNoPicture, 0));
        add(new PushButton(kPrevPage, 12, 396, 16, 24, pic::ArrowLeftButton, pic::ArrowLeftButtonPressed,
                           pic::ArrowLeftDisabled, 0));
        add(new PushButton(kNextPage, 32, 396, 16, 24, pic::ArrowRightButton, pic::ArrowRightButtonPressed,
                           pic::ArrowRightDisabled, 0));
        for (std::uint32_t r = 0; r < kChooserRows; ++r) {
            auto* b = new CaptionButton(static_cast<std::uint16_t>(kFirstRow + r), 12, 72 + 24 * static_cast<int>(r), 376, 24, "");
            // The look of the game's other choices: a chosen row stays pressed, the others do not.
            b->setFrameStyle(10);
            b->setCaptionColours(kWhite | (kVersusChosenCaption << 16));
            b->setCaptionOutline(kVersusTextOutline);
            rows_[r] = b;
            add(b);
        }
        if (save_) {
            rename_ = new CaptionButton(kRename, 12, 364, 376, 24, "");
            rename_->setCaptionColours(kBlack);
            add(rename_);
        }
        // Captions and button states are set before the popup appears; false leaves out the
        // drawing, which needs the open window.
        refresh(false);
        beginDraw(*this);
        showPopup();
        endDraw(*this);
        const int result = runModal(mainWindowHandle());
        beginDraw(*this);
        hidePopup();
        endDraw(*this);
        // The controls are deleted but the pointers to them stay in the members, so an object is
        // good for one run. chooseVersusFileToSave therefore builds a new chooser on each pass.
        for (Control* c : controls_) {
            removeChild(c);
            delete c;
        }
        std::vector<std::string> chosen;
        if (result != kOk) return chosen;
        if (save_) {
            chosen.push_back(saveName_);
            return chosen;
        }
        // Names come back in list order, not in the order in which they were clicked.
        for (std::size_t i = 0; i < names_.size(); ++i) {
            if (marks_[i] != 0) chosen.push_back(names_[i]);
        }
        return chosen;
    }

    int onRightButton(EventRecord& event) override {
        event.code = id;
        return 1;
    }
    // Cancelling is tested first and leaves the result different from kOk, which run() turns into
    // an empty list. After that only left clicks count, sorted by the id of the control.
    void onEvent(EventRecord& event) override {
        if (event.type == kEventRightButton || (event.type == kEventLeftButton && event.code == kCancel)) {
            requestModalExit();
            return;
        }
        if (event.type != kEventLeftButton) return;
        const int code = event.code;
        if (code == kOk) {
            // Marks are only ever 0 or 1, so searching for 1 finds any chosen row. With none
            // chosen, OK does nothing and the popup stays open; the save form always has a name to
            // accept.
            if (save_ || std::find(marks_.begin(), marks_.end(), 1) != marks_.end()) setModalResult(kOk);
        } else if (code == kPrevPage && page_ > 0) {
            --page_;
            refresh(true);
        } else if (code == kNextPage && (page_ + 1) * kChooserRows < names_.size()) {
            ++page_;
            refresh(true);
        } else if (code == kRename) {
            typeSaveName();
        } else if (code >= kFirstRow && code < kFirstRow + static_cast<int>(kChooserRows)) {
            // Pages count from 0, so on page 2 the row with id 313 stands for name 2 * 12 + 3 =
            // 27. A row past the end of the list is ignored.
            const std::size_t i = page_ * kChooserRows + static_cast<std::size_t>(code - kFirstRow);
            if (i >= names_.size()) return;
            if (save_) {
                saveName_ = names_[i];
            } else {
                // The new mark is worked out before the others are cleared. In the other order, a
                // second click on the only marked row could never unmark it.
                const int flag = marks_[i] != 0 ? 0 : 1;
                if (!several_) std::fill(marks_.begin(), marks_.end(), 0);
                marks_[i] = flag;
            }
            refresh(true);
        } else if (code == id) {
            dragWindow();
        }
    }
    void paint() override {
        drawPanel(*this, 0, 0, kChooserW, kChooserH, 1);
        setTextColour(4, kBlack, 0);
        printText(16, 14, title_, kNoTextLimit);
        printText(16, 44, messageText(save_ ? msg::SaveNamePrompt : msg::ChooseFilesPrompt).c_str(), kNoTextLimit);
        if (names_.empty() && !save_) printText(16, 80, messageText(msg::NoFilesNotice).c_str(), kNoTextLimit);
    }

private:
    void add(Control* c) {
        controls_.push_back(c);
        addChild(c);
    }
    // Brings rows and name button in line with page_, marks_ and saveName_, so every change of
    // those has to be followed by this call. Unused rows on the last page are emptied, disabled
    // and hidden.
    void refresh(bool redraw) {
        for (std::uint32_t r = 0; r < kChooserRows; ++r) {
            const std::size_t i = page_ * kChooserRows + r;
            const bool used = i < names_.size();
            captions_[r] = used ? printableName(names_[i]) : std::string();
            rows_[r]->setCaption(captions_[r].c_str());
            rows_[r]->setButtonEnabled(used ? 1 : 0);
            rows_[r]->setControlVisible(used ? 1 : 0);
            // The save form presses the row whose name equals the name to write, so typing the
            // name of a listed file marks that file too.
            const bool marked = used && (save_ ? names_[i] == saveName_ : marks_[i] != 0);
            rows_[r]->setPressed(marked ? 1 : 0);
        }
        if (rename_ != nullptr) {
            saveCaption_ = printableName(saveName_);
            rename_->setCaption(saveCaption_.c_str());
            rename_->setFillColour(kWhite);
        }
        if (!redraw) return;
        beginDraw(*this);
        paint();
        for (Control* c : controls_) c->redraw();
        endDraw(*this);
    }
    // Only the part before the last dot can be edited: "a.b.VTR" offers "a.b" and gets ".VTR" back
    // afterwards. Cancelling or leaving the text empty keeps the former name.
    void typeSaveName() {
        char text[64] = {};
        std::string stem = saveName_;
        const std::size_t dot = stem.rfind('.');
        const std::string extension = dot == std::string::npos ? std::string() : stem.substr(dot);
        if (dot != std::string::npos) stem.resize(dot);
        copyStringLimited(text, printableName(stem).c_str(), 40);
        if (enterText(text, 40, 0, 1, 240, 200) == 0 || text[0] == 0) return;
        saveName_ = safeFileName(text) + extension;
        refresh(true);
    }

    const char* title_;
    std::vector<std::string> names_;
    // Must stay declared after names_. Members are initialised in declaration order, and the
    // constructor takes the number of marks from names_ once it has been filled.
    std::vector<int> marks_;
    bool several_;
    bool save_;
    std::string saveName_;
    std::size_t page_ = 0;
    std::vector<Control*> controls_;
    CaptionButton* rows_[kChooserRows] = {};
    CaptionButton* rename_ = nullptr;
    // Own the text behind the pointers given to setCaption, so those stay valid after refresh()
    // returns, until the next refresh replaces them.
    std::string captions_[kChooserRows];
    std::string saveCaption_;
};

}  // namespace

// Returns full paths. The list is empty both when there is no versus folder and when the player
// cancels; the first case shows no chooser at all.
std::vector<std::string> chooseVersusFilesToOpen(const char* title, const char* extension, bool several) {
    const std::string folder = plat::versusFolder();
    std::vector<std::string> paths;
    if (folder.empty()) return paths;
    FileChooser chooser(title, plat::listFilesWithExtension(folder, extension), several, false, {});
    for (const std::string& name : chooser.run()) paths.push_back(folder + "/" + name);
    return paths;
}

// Repeats until the player cancels, names a file that cannot be opened for reading, or agrees to
// overwrite. Declining opens a fresh chooser, which lists the folder again and starts from the
// default name.
std::string chooseVersusFileToSave(const char* title, const std::string& defaultName) {
    const std::string folder = plat::versusFolder();
    if (folder.empty()) return {};
    // Without a dot the start is the length of the name, which gives an empty extension; passing
    // npos to substr would throw.
    const std::string extension = defaultName.substr(defaultName.rfind('.') == std::string::npos ? defaultName.size()
                                                                                                 : defaultName.rfind('.'));
    for (;;) {
        FileChooser chooser(title, plat::listFilesWithExtension(folder, extension), false, true, defaultName);
        const std::vector<std::string> chosen = chooser.run();
        if (chosen.empty()) return {};
        const std::string path = folder + "/" + chosen.front();
        plat::File existing;
        if (!existing.open(path, plat::FileAccess::Read)) return path;
        // Closed before the question, so that no handle is still open on the path when the caller
        // creates the file.
        existing.close();
        const std::string question = formatMessage(msg::AskOverwriteFile, printableName(chosen.front()).c_str());
        if (askYesNo(question.c_str(), 0, mainWindowHandle()) == 1) return path;
    }
}

// --- Horse files and passwords -------------------------------------------------------------------

int writeVersusFile(VersusWindow&, std::uint32_t horse) {
    // The profile has to be filled before the chooser opens, because the default file name is made
    // from it. Cancelling returns 0 without a message; a failed write returns 0 with one.
    RunnerProfile profile{};
    char password[kHorsePasswordBufferSize];
    encodeHorsePasswordOfHorse(horse, profile, password);
    const std::string path =
        chooseVersusFileToSave("対戦ファイルの選択"_sj, defaultVersusFileName(profile, currentMonth()));
    if (path.empty()) return 0;
    std::uint8_t bytes[kVersusFileSize];
    // The image takes month and week one higher than the game counts them, while the default name
    // above takes the month as it is: a currentMonth() of 4 is stored as 5.
    buildVersusFileImage(profile, password, currentMonth() + 1, currentWeek() + 1, bytes);
    if (!writeWholeVersusFile(path, bytes, kVersusFileSize)) {
        showVersusMessage(msg::HorseFileNotWritten);
        return 0;
    }
    showVersusMessage(msg::HorseFileWritten);
    return 1;
}

// Adds at most one horse and returns how many were added. It reports its own failures, so a caller
// reading several files only has to sum the results.
int readVersusFile(VersusWindow& window, const std::string& path) {
    const std::string shown = printableName(path);
    std::vector<std::uint8_t> bytes;
    if (!readWholeFile(path, bytes, kVersusFileSize)) {
        showVersusText(versusMessageWith(msg::HorseFileCannotBeRead, shown.c_str()).c_str());
        return 0;
    }
    if (addHorseFromVersusFile(window.roster, bytes) != VersusFileCheck::Added) {
        showVersusText(versusMessageWith(msg::NotAHorseFile, shown.c_str()).c_str());
        return 0;
    }
    return 1;
}

int readVersusFiles(VersusWindow& window) {
    if (window.roster.rosterCount() >= kRosterSize) return 0;
    const std::vector<std::string> paths = chooseVersusFilesToOpen("対戦ファイルの選択"_sj, ".VS", true);
    if (paths.empty()) return 0;
    // The number of chosen files is weighed against the roster before the first one is read, so a
    // refused choice adds no horse.
    if (const MessageNumber refusal =
            versusFilesRefusal(static_cast<std::uint32_t>(paths.size()), window.roster.rosterCount());
        refusal != kNoMessage) {
        showVersusMessage(refusal);
        return 0;
    }
    int added = 0;
    // A bad file does not stop the ones after it; one added horse is enough for the success
    // message and the result 1.
    for (const std::string& path : paths) added += readVersusFile(window, path);
    if (added == 0) return 0;
    beginDraw(window);
    for (std::uint32_t i = 0; i < kRosterSize; ++i) window.paintRosterRow(i);
    endDraw(window);
    showVersusMessage(msg::HorseFilesRead);
    return 1;
}

int enterHorsePassword(VersusWindow& window) {
    if (window.roster.rosterCount() >= kRosterSize) return 0;
    char text[kHorsePasswordBufferSize + 8] = {};
    openMessageWindow(friendFaceId(0), messageText(msg::PasswordPrompt).c_str(), mainWindowHandle());
    const int confirmed =
        enterPasswordText(text, [](const char* typed) { return decodeHorsePassword(nullptr, typed) != 0; });
    closeMessageWindow();
    if (confirmed == 0) return 0;
    return window.roster.addRosterHorseFromPassword(text);
}

void showHorsePassword(std::uint32_t horse) {
    RunnerProfile profile{};
    char password[kHorsePasswordBufferSize];
    encodeHorsePasswordOfHorse(horse, profile, password);
    char head[80];
    formatString(head, "%s %w%s", profileName(profile), horseAge(horse), horseSexName(horse));
    char text[400];
    formatString(text, "%=44s\n", head);
    std::size_t at = std::strlen(text);
    // Prints 72 characters of the password as two lines of three groups of 12; the last group of
    // the second line starts at 12 * (3 + 2) = 60. With two separators of 4 bytes a line is 44
    // wide, the same as the heading.
    for (int line = 0; line < 2; ++line) {
        for (int group = 0; group < 3; ++group) {
            if (group > 0) {
                copyString(text + at, " ｜ "_sj);
                at += std::strlen(text + at);
            }
            std::memcpy(text + at, password + 12 * (3 * line + group), 12);
            at += 12;
        }
        text[at++] = '\n';
    }
    // The groups and line breaks are copied without a terminator, so it has to be set by hand at
    // the end.
    text[at] = 0;
    showMessage(text, mainWindowHandle());
}

// --- Replays -----------------------------------------------------------------------------------

int writeReplayFile(VersusWindow& window) {
    // Returns 0 when written, 1 when writing failed and 2 when the player gave up; runVersusRace
    // offers another try only after 1. Leaving the chooser is not yet giving up: any answer but
    // yes opens it again.
    std::string path;
    for (;;) {
        path = chooseVersusFileToSave("ＶＴＲファイルの選択"_sj, defaultReplayFileName());
        if (!path.empty()) break;
        if (askVersusQuestion(msg::AskGiveUpSavingReplay) == 1) return 2;
    }
    std::uint8_t record[kReplayFileSize];
    buildReplayRecord(window.roster, record);
    return writeWholeVersusFile(path, record, kReplayFileSize) ? 0 : 1;
}

namespace {

// 1 when a replay is ready or the player cancelled or declined; 0 after a refused file.
int readReplayFile(VersusWindow& window) {
    // Emptied first, so that cancelling leaves no runners of an earlier replay behind for
    // chooseReplayFile to count.
    window.replayRoster.clearRoster();
    const std::vector<std::string> paths = chooseVersusFilesToOpen("ＶＴＲファイルの選択"_sj, ".VTR", false);
    if (paths.empty()) return 1;
    std::vector<std::uint8_t> bytes;
    if (!readWholeFile(paths.front(), bytes, kReplayFileSize) || applyReplayRecord(bytes, window.replayRoster) == 0) {
        window.replayRoster.clearRoster();
        showVersusText(versusMessageWith(msg::ReplayCannotBeRead, printableName(paths.front()).c_str()).c_str());
        return 0;
    }
    const std::string question = versusMessageWith(msg::AskWatchReplay, standAloneRaceConditions().raceNameText());
    // Declining also returns 1, which ends the loop in chooseReplayFile; the emptied roster is
    // what tells the menu not to start.
    if (askVersusText(question.c_str()) != 1) window.replayRoster.clearRoster();
    return 1;
}

}  // namespace

// Offers the chooser again after each refused file. A result of 0 means there is nothing to watch.
std::uint32_t chooseReplayFile(VersusWindow& window) {
    while (readReplayFile(window) == 0) {
    }
    return window.replayRoster.rosterCount();
}

}  // namespace qv
