// The memorial horse list: the picker over memorial horses with the columns name, statue and
// honour title.
#include <array>
#include <cstring>
#include <string>

#include "honours/Services.h"
#include "honours/world/Memorial.h"
#include "platform/SjisLiteral.h"
#include "screens/Services.h"
#include "ui/views/MemorialTitles.h"
#include "world/HorseNames.h"

namespace qv {

using namespace plat::literals;

namespace {

enum MemorialColumn : std::int32_t { kMemorialColumnName = 0, kMemorialColumnMedal = 1, kMemorialColumnTitle = 2 };
constexpr std::uint32_t kMemorialColumnCount = 3;
const std::array<ListColumn, kMemorialColumnCount> kMemorialColumns = {{
    {"馬名"_sj, 20},
    {"像"_sj, 6},
    {"称号"_sj, 28},
}};

// Fills the key by which sortRowsByText orders the name column; key must have room for 10 bytes. A
// horse without a name code leaves the key as the caller passed it.
void memorialNameKey(std::uint32_t index, std::uint8_t* key) {
    const std::uint8_t* code = memorialHorseNameCode(index);
    if (code != nullptr) std::memcpy(key, code, 10);
}

// Answers the base list's questions about rows whose ids are memorial indexes: cellText for what a
// cell shows, sortKey and sortRows for the order. Names sort by their code, statue and title by
// number.
class MemorialListWindow : public PickerListWindow {
public:
    MemorialListWindow(std::uint16_t* rowIds, ListRowColourCallback colour)
        : PickerListWindow(rowIds, colour, kMemorialColumns.data(), kMemorialColumnCount) {}

    std::uint32_t sortKey(int row, int columnId) override {
        switch (columnId) {
            case kMemorialColumnMedal: return memorialMedal(rowId(row));
            case kMemorialColumnTitle: return memorialTitleNumber(rowId(row));
            // The name column does not come here from sortRows, which compares names as text.
            default: return 0;
        }
    }

    const char* cellText(int row, int pos) override {
        const std::uint32_t index = rowId(row);
        switch (columnAtPosition(pos)) {
            case kMemorialColumnName: return memorialHorseName(index);
            case kMemorialColumnMedal: return medalText(memorialMedal(index));
            case kMemorialColumnTitle:
                if (memorialTitleNumber(index) == kNoMemorialTitle) return "－－－－－－－－－－－－－－"_sj.c_str();
                // The list draws a cell before it asks for the next.
                title_ = memorialHorseTitle(index);
                return title_.c_str();
            default: return "";
        }
    }

    int sortRows(int columnId) override {
        if (columnId == kMemorialColumnName) return sortRowsByText(kMemorialSlots, memorialNameKey);
        return sortRowsByNumber(columnId);
    }

private:
    // Keeps the title alive after cellText has returned a pointer into it; the next titled cell
    // overwrites it.
    std::string title_;
};

PickerListWindow* makeMemorialWindow(std::uint16_t* ids, ListRowColourCallback colour) {
    return new MemorialListWindow(ids, colour);
}

// Built on the first call and kept, so chooseMemorialHorse and closeMemorialList work on the same
// picker, and a list left open by the first can be closed by the second.
Picker& memorialPicker() {
    static Picker picker(
        static_cast<std::uint16_t>(kNoMemorialHorse), [](std::uint32_t id) { return isValidMemorialIndex(id); },
        kMemorialColumnCount, makeMemorialWindow);
    return picker;
}

}  // namespace

std::int32_t chooseMemorialHorse(std::uint16_t* ids, std::uint32_t columnMask, std::uint32_t flags,
                                 std::int32_t sortColumn, std::uint16_t (*rowColour)(int marked, std::uint16_t id),
                                 std::uint32_t scrollTo) {
    // The result is a position in ids as the list has sorted them, so the caller must look it up
    // in ids after the call, not in an earlier copy.
    return memorialPicker().chooseIndex({ids, 1, columnMask, flags, sortColumn, rowColour, scrollTo});
}

void closeMemorialList() { memorialPicker().close(); }

}  // namespace qv
