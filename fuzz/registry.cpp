// The fuzz targets by name, so that the test run can replay their seed corpora.
#include "fuzz/registry.h"

// Gives every fuzz target a distinct C symbol, so that many can be linked into one program even
// though the target sources each define LLVMFuzzerTestOneInput. The declarations are written by
// hand and C linkage leaves the parameter types out of the symbol, so the linker will not notice a
// signature that differs from the definition. A new target needs a declaration here and a row in
// the table below: with the declaration alone it builds but is missing from the list.
extern "C" int fuzz_pack_entry(const std::uint8_t* data, std::size_t size);
extern "C" int fuzz_format_entry(const std::uint8_t* data, std::size_t size);
extern "C" int fuzz_avi_entry(const std::uint8_t* data, std::size_t size);
extern "C" int fuzz_message_entry(const std::uint8_t* data, std::size_t size);
extern "C" int fuzz_picture_pack_entry(const std::uint8_t* data, std::size_t size);
extern "C" int fuzz_group_file_entry(const std::uint8_t* data, std::size_t size);
extern "C" int fuzz_cursor_entry(const std::uint8_t* data, std::size_t size);
extern "C" int fuzz_names_entry(const std::uint8_t* data, std::size_t size);
extern "C" int fuzz_vertical_forms_entry(const std::uint8_t* data, std::size_t size);
extern "C" int fuzz_race_tables_entry(const std::uint8_t* data, std::size_t size);
extern "C" int fuzz_save_entry(const std::uint8_t* data, std::size_t size);
extern "C" int fuzz_course_layout_entry(const std::uint8_t* data, std::size_t size);
extern "C" int fuzz_horse_password_entry(const std::uint8_t* data, std::size_t size);
extern "C" int fuzz_versus_file_entry(const std::uint8_t* data, std::size_t size);
extern "C" int fuzz_replay_entry(const std::uint8_t* data, std::size_t size);
extern "C" int fuzz_master_files_entry(const std::uint8_t* data, std::size_t size);
extern "C" int fuzz_name_attributes_entry(const std::uint8_t* data, std::size_t size);
extern "C" int fuzz_secretaries_entry(const std::uint8_t* data, std::size_t size);
extern "C" int fuzz_new_jockeys_entry(const std::uint8_t* data, std::size_t size);
extern "C" int fuzz_race_calendar_entry(const std::uint8_t* data, std::size_t size);
extern "C" int fuzz_race_messages_entry(const std::uint8_t* data, std::size_t size);
extern "C" int fuzz_versus_tables_entry(const std::uint8_t* data, std::size_t size);

namespace qvfuzz {

// The list is built on the first call and shared by later ones. Targets called in one process also
// share the game's global blocks: fuzz_race_calendar, for one, leaves the table it loaded in place
// for whatever runs next.
const std::vector<Target>& targets() {
    // Each row pairs a name with its entry by hand, as "fuzz_save" with fuzz_save_entry; the
    // compiler cannot tell if a name sits beside another target's function.
    static const std::vector<Target> all = {
        {"fuzz_pack", fuzz_pack_entry},
        {"fuzz_format", fuzz_format_entry},
        {"fuzz_avi", fuzz_avi_entry},
        {"fuzz_message", fuzz_message_entry},
        {"fuzz_picture_pack", fuzz_picture_pack_entry},
        {"fuzz_group_file", fuzz_group_file_entry},
        {"fuzz_cursor", fuzz_cursor_entry},
        {"fuzz_names", fuzz_names_entry},
        {"fuzz_vertical_forms", fuzz_vertical_forms_entry},
        {"fuzz_race_tables", fuzz_race_tables_entry},
        {"fuzz_save", fuzz_save_entry},
        {"fuzz_course_layout", fuzz_course_layout_entry},
        {"fuzz_horse_password", fuzz_horse_password_entry},
        {"fuzz_versus_file", fuzz_versus_file_entry},
        {"fuzz_replay", fuzz_replay_entry},
        {"fuzz_master_files", fuzz_master_files_entry},
        {"fuzz_name_attributes", fuzz_name_attributes_entry},
        {"fuzz_secretaries", fuzz_secretaries_entry},
        {"fuzz_new_jockeys", fuzz_new_jockeys_entry},
        {"fuzz_race_calendar", fuzz_race_calendar_entry},
        {"fuzz_race_messages", fuzz_race_messages_entry},
        {"fuzz_versus_tables", fuzz_versus_tables_entry},
    };
    // The reference stays valid after the return because the vector is static.
    return all;
}

}  // namespace qvfuzz
