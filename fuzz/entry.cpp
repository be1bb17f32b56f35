// libFuzzer's entry of one fuzz program: the target's own function, which its object names after
// the target (fuzz/CMakeLists.txt), so that one compile of each target serves both its program
// and the library of every target that the test run replays.
#include <cstddef>
#include <cstdint>

extern "C" int QV_FUZZ_ENTRY(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return QV_FUZZ_ENTRY(data, size); }
