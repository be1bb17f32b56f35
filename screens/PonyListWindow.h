// The young-horse list: young horses (foals of this year and two-year-olds, PonyIds) with
// their age and sex, blood line, breeder, farm, owner, sire, valuation and trial time, built
// on the list pattern of screens/PickerList.h. It is the one list of the family that other
// subsystems also run themselves: the sales build their own window over the shared state
// (PonyListRun), set the marks and run it in their own loops.
#pragma once

#include <cstdint>
#include <vector>

#include "screens/PickerList.h"

namespace qv {

enum PonyListColumn : std::int32_t {
    kPonyColumnName = 0,
    kPonyColumnAgeSex = 1,
    kPonyColumnBloodLine = 2,
    kPonyColumnBreeder = 3,
    kPonyColumnFarm = 4,
    kPonyColumnOwner = 5,
    kPonyColumnSire = 6,
    kPonyColumnPrice = 7,
    kPonyColumnTime = 8,
};

// The callers' column masks: columns 1-7; 1, 2, 3, 6, 7; and 1, 2, 3, 6, 7, 8.
inline constexpr std::uint32_t kPonyColumnsAll = 254;
inline constexpr std::uint32_t kPonyColumnsSale = 206;
inline constexpr std::uint32_t kPonyColumnsOffer = 462;

class PonyListWindow : public PickerListWindow {
public:
    PonyListWindow(std::uint16_t* rowIds, ListRowColourCallback colour);

    std::uint32_t sortKey(int row, int columnId) override;
    const char* cellText(int row, int pos) override;
    int sortRows(int columnId) override;
};

// The breeder column's text: "米・" for a breeder of region 8, "欧・" for 9 to 11, then the
// breeder's name in half width.
const char* ponyBreederWithRegion(std::uint32_t pony, char* out, std::size_t capacity);

// The list's state (place, scroll, sort) kept for the whole run and shared by every use.
Picker& ponyPicker();
ListWindowState& ponyListState();

PonyListWindow* constructPonyList(std::uint16_t* ids, ListRowColourCallback colour);
// Counts the rows up to the first invalid id and opens the window with the arguments; the
// caller then shows it.
void fillPonyList(PonyListWindow& window, ListWindowState& state, std::uint32_t limit, std::uint16_t flags,
                  std::int32_t sortColumn, const std::int32_t* order, const Rect& rect);
// 0, each bit number 0 to 8 set in the mask, then 255.
void bitsToIndexList(std::uint32_t mask, std::int32_t* out /* room for 11 */);

// The run of the list (see Picker::run); ids end at the first invalid young-horse id.
int runPonyList(std::uint16_t* ids, std::uint32_t limit, std::uint32_t columnMask, std::uint32_t flags,
                std::int32_t sortColumn, ListRowColourCallback colour, std::uint32_t scrollRow);
void closePonyList();
void redrawPonyListRow(int row);
// The first marked row's id (2300 none) and position (-1 none).
std::uint16_t firstMarkedPony(const std::uint16_t* ids);
std::int32_t firstMarkedPonyIndex(const std::uint16_t* ids);

// A young-horse list the caller runs itself over its array of count ids: each run shows the
// list until the player confirms (the number marked), cancels (-1) or, with flag 0x80, marks
// a row (0x8000 + row). The window sorts the caller's array and the marks alike. Flag 0x02
// opens a later run where the last one was left, with the marks as they stand; after a row's
// press the list is still open then and only its rows are drawn again.
class PonyListRun {
public:
    PonyListRun(std::uint16_t* ids, std::uint32_t count, std::uint32_t columnMask, std::int32_t sortColumn);
    ~PonyListRun() { close(); }

    int run(std::uint16_t flags);
    void close();

private:
    bool reopenKept(std::uint16_t flags, std::uint32_t count);

    std::uint16_t* caller_;
    std::vector<std::uint16_t> ids_;
    std::int32_t order_[11] = {};
    std::int32_t sortColumn_;
    PickerListWindow* window_ = nullptr;
    bool rowPressed_ = false;  // the last run ended on a row's press, the list left open
};

}  // namespace qv
