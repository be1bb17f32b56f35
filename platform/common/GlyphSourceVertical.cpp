/*
 * Walks a font's raw GSUB table and flattens its vertical-writing features into a sorted list of
 * glyph pairs, which is then searched once per glyph. The walk goes from the header to the feature
 * list, from there to lookup numbers, and on through lookups and subtables to the coverage lists.
 * One Reader is passed down the whole walk, so its failure flag and read count are shared by every
 * step. Scripts and languages are not consulted: a feature record counts whichever script refers
 * to it.
 */
#include "GlyphSourceVertical.h"

#include <algorithm>
#include <cstddef>

namespace plat::glyphs {
namespace {

using VerticalFormTable = std::vector<std::pair<std::uint16_t, std::uint16_t>>;

// Bounds-checked big-endian reads; a read past the end gives ok = false and 0.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint16_t u16(std::size_t at) {
        // A budget keeps a table built to loop for ever from stalling the program.
        if (++reads_ > kReadBudget) return fail();
        // The first test keeps the subtraction from wrapping when at lies beyond the end.
        if (at > bytes_.size() || bytes_.size() - at < 2) return fail();
        return static_cast<std::uint16_t>((bytes_[at] << 8) | bytes_[at + 1]);
    }
    std::uint32_t u32(std::size_t at) {
        const std::uint32_t high = u16(at);
        const std::uint32_t low = u16(at + 2);
        return (high << 16) | low;
    }
    bool ok() const { return ok_; }

private:
    // The flag is never set back, so callers may do several reads and test ok() once before using
    // the values.
    std::uint16_t fail() {
        ok_ = false;
        return 0;
    }
    static constexpr std::size_t kReadBudget = 1u << 22;
    std::span<const std::uint8_t> bytes_;
    std::size_t reads_ = 0;
    bool ok_ = true;
};

// Glyphs of a coverage table in coverage-index order.
std::vector<std::uint16_t> readCoverage(Reader& in, std::size_t at) {
    // A glyph's position in this list is its coverage index, which format 2 substitutions use to
    // find the replacement.
    std::vector<std::uint16_t> glyphs;
    const std::uint16_t format = in.u16(at);
    if (format == 1) {
        const std::uint16_t count = in.u16(at + 2);
        for (std::size_t i = 0; i < count && in.ok(); ++i) glyphs.push_back(in.u16(at + 4 + 2 * i));
    } else if (format == 2) {
        const std::uint16_t ranges = in.u16(at + 2);
        for (std::size_t i = 0; i < ranges && in.ok(); ++i) {
            const std::size_t record = at + 4 + 6 * i;
            const std::uint16_t first = in.u16(record);
            const std::uint16_t last = in.u16(record + 2);
            const std::uint16_t startIndex = in.u16(record + 4);
            if (!in.ok() || last < first) break;
            // Ranges are meant to be ordered by coverage index; anything else is refused.
            if (startIndex != glyphs.size()) break;
            // The counter is wider than a glyph number, since a 16-bit one would wrap at last =
            // 0xFFFF and never end. A range 10 to 12 with start index 0 fills places 0 to 2, so
            // the next range must start at index 3.
            for (std::uint32_t g = first; g <= last; ++g) glyphs.push_back(static_cast<std::uint16_t>(g));
        }
    }
    // A failed read may have pushed a 0 that is no real entry, so the whole list is dropped.
    if (!in.ok()) glyphs.clear();
    return glyphs;
}

void addForm(VerticalFormTable& forms, std::uint16_t from, std::uint16_t to) { forms.emplace_back(from, to); }

void readSingleSubstitution(Reader& in, std::size_t at, VerticalFormTable& forms) {
    const std::uint16_t format = in.u16(at);
    const std::uint16_t coverageOffset = in.u16(at + 2);
    if (!in.ok()) return;
    const std::vector<std::uint16_t> covered = readCoverage(in, at + coverageOffset);
    if (format == 1) {
        // One signed shift serves all covered glyphs, modulo 65536: a stored 0xFFFF is -1 and
        // turns glyph 100 into 99.
        const auto delta = static_cast<std::int16_t>(in.u16(at + 4));
        if (!in.ok()) return;
        for (std::uint16_t g : covered) addForm(forms, g, static_cast<std::uint16_t>(g + delta));
    } else if (format == 2) {
        const std::uint16_t count = in.u16(at + 4);
        // Stops at the shorter of the two lists, so a glyph without a replacement gets no pair.
        for (std::size_t i = 0; i < covered.size() && i < count; ++i) {
            const std::uint16_t to = in.u16(at + 6 + 2 * i);
            if (!in.ok()) return;
            addForm(forms, covered[i], to);
        }
    }
}

void readLookup(Reader& in, std::size_t at, VerticalFormTable& forms) {
    const std::uint16_t type = in.u16(at);
    const std::uint16_t subtables = in.u16(at + 4);
    for (std::size_t i = 0; i < subtables && in.ok(); ++i) {
        std::size_t subtable = at + in.u16(at + 6 + 2 * i);
        std::uint16_t subtableType = type;
        if (type == 7) {  // extension: the real subtable lies further on
            if (in.u16(subtable) != 1) continue;
            subtableType = in.u16(subtable + 2);
            // This 32-bit offset counts from the extension subtable, not from the lookup as the
            // 16-bit ones do.
            subtable += in.u32(subtable + 4);
        }
        if (!in.ok()) return;
        if (subtableType == 1) readSingleSubstitution(in, subtable, forms);
    }
}

// Lookup indices of every feature record with the tag.
std::vector<std::uint16_t> lookupsOfFeature(Reader& in, std::size_t featureList,
                                            const char (&tag)[5]) {
    std::vector<std::uint16_t> lookups;
    // Packed big-endian to match u32: "vert" becomes 0x76657274.
    const std::uint32_t wanted = (std::uint32_t(std::uint8_t(tag[0])) << 24) |
                                 (std::uint32_t(std::uint8_t(tag[1])) << 16) |
                                 (std::uint32_t(std::uint8_t(tag[2])) << 8) |
                                 std::uint32_t(std::uint8_t(tag[3]));
    const std::uint16_t count = in.u16(featureList);
    for (std::size_t i = 0; i < count && in.ok(); ++i) {
        const std::size_t record = featureList + 2 + 6 * i;
        if (in.u32(record) != wanted) continue;
        const std::size_t feature = featureList + in.u16(record + 4);
        const std::uint16_t indexCount = in.u16(feature + 2);
        for (std::size_t k = 0; k < indexCount && in.ok(); ++k) {
            const std::uint16_t index = in.u16(feature + 4 + 2 * k);
            // Several records may name the same lookup; keeping it once avoids reading it again.
            if (in.ok() && std::find(lookups.begin(), lookups.end(), index) == lookups.end()) {
                lookups.push_back(index);
            }
        }
    }
    return lookups;
}

}  // namespace

VerticalFormTable readVerticalSubstitutions(std::span<const std::uint8_t> gsub) {
    VerticalFormTable forms;
    Reader in(gsub);
    // An empty table also ends here, because the failed read gives 0.
    if (in.u16(0) != 1) return forms;  // major version 1 only
    const std::size_t featureList = in.u16(6);
    const std::size_t lookupList = in.u16(8);
    if (!in.ok()) return forms;

    std::vector<std::uint16_t> lookups = lookupsOfFeature(in, featureList, "vert");
    // Also reached when 'vert' records exist but list no lookups.
    if (lookups.empty()) lookups = lookupsOfFeature(in, featureList, "vrt2");
    // Lookups apply in lookup-list order.
    std::sort(lookups.begin(), lookups.end());
    const std::uint16_t lookupCount = in.u16(lookupList);
    for (std::uint16_t index : lookups) {
        if (!in.ok() || index >= lookupCount) continue;
        readLookup(in, lookupList + in.u16(lookupList + 2 + 2 * std::size_t{index}), forms);
    }

    // Keep the first substitution of each glyph.
    std::stable_sort(forms.begin(), forms.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Needs the stable sort, which leaves equal glyphs in lookup order: (5,90), (3,70), (5,91)
    // ends as (3,70), (5,90).
    forms.erase(std::unique(forms.begin(), forms.end(),
                            [](const auto& a, const auto& b) { return a.first == b.first; }),
                forms.end());
    return forms;
}

// The binary search relies on forms being sorted by first glyph. A replacement is not looked up
// again.
std::uint16_t verticalGlyph(const VerticalFormTable& forms, std::uint16_t glyph) {
    const auto it = std::lower_bound(forms.begin(), forms.end(), glyph,
                                     [](const auto& form, std::uint16_t g) { return form.first < g; });
    return it != forms.end() && it->first == glyph ? it->second : glyph;
}

}  // namespace plat::glyphs
