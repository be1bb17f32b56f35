// The cursors of the race-day views: a column and a row that a view keeps between its showings
// (the highlighted past-race block of the horse cards, the outlined cell of the odds board).
// The base stores nothing through its setters; each view's cursor has its bounds, and a value
// out of them that is not none is stored as 0.
#pragma once

#include <cstdint>

namespace qv {

inline constexpr std::uint32_t kNoCursorValue = 0xFFFF;

class ViewCursor {
public:
    virtual ~ViewCursor() = default;
    virtual void setColumn(std::uint32_t) {}
    virtual void setRow(std::uint32_t) {}

    void set(std::uint32_t c, std::uint32_t r) {
        setColumn(c);
        setRow(r);
    }
    bool isNone() const { return column == kNoCursorValue; }
    bool operator==(const ViewCursor& other) const { return column == other.column && row == other.row; }

    std::uint32_t column = 0;
    std::uint32_t row = 0;
};

// Both values none, through the cursor's own setters.
inline void resetViewCursor(ViewCursor& cursor) { cursor.set(kNoCursorValue, kNoCursorValue); }

template <std::uint32_t LastColumn, std::uint32_t LastRow>
class BoundedViewCursor : public ViewCursor {
public:
    void setColumn(std::uint32_t c) override { column = bounded(c, LastColumn); }
    void setRow(std::uint32_t r) override { row = bounded(r, LastRow); }

private:
    static std::uint32_t bounded(std::uint32_t v, std::uint32_t last) {
        return v == kNoCursorValue || v <= last ? v : 0;
    }
};

// The horse cards: column 0-15 (runner 15 - column), row 0-1 (the race before the latest, then
// the latest).
class HorseCardCursor : public BoundedViewCursor<15, 1> {};
// The odds board: column 0-7, row 0-15.
class OddsBoardCursor : public BoundedViewCursor<7, 15> {};

// A cursor of that kind with both values none.
template <class Cursor>
Cursor noneCursor() {
    Cursor cursor;
    resetViewCursor(cursor);
    return cursor;
}

}  // namespace qv
