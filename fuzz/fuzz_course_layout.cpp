// RACETBL.QVL comes from a file on disk: any bytes must be read or refused, and every route and
// scenery list of a layout read must stay inside its records. The first byte chooses the track.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/DataFile.h"
#include "race/rules/CourseLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    qv::DataFile file;
    if (!file.openMemory(std::span<const std::uint8_t>(data + 1, size - 1))) return 0;
    static qv::CourseLayout layout;
    if (!qv::readCourseLayout(file, data[0] % 64, layout)) return 0;
    if (layout.pointCount > qv::kMaxCoursePoints || layout.itemCount > qv::kMaxSceneryItems) __builtin_trap();
    for (const auto& surface : layout.starts) {
        for (const qv::CourseStart& start : surface) {
            std::uint32_t point = start.firstPoint;
            for (std::uint32_t steps = 0; point != qv::kCourseListEnd && steps < 1000; ++steps) {
                if (point >= layout.pointCount) __builtin_trap();
                point = layout.points[point].next;
            }
            std::uint32_t item = start.firstItem;
            for (std::uint32_t steps = 0; item != qv::kCourseListEnd && steps < 1000; ++steps) {
                if (item >= layout.itemCount) __builtin_trap();
                item = layout.items[item].next;
            }
        }
    }
    return 0;
}
