/*
 * Keeps one process-wide string, empty until set, behind a setter and a getter.
 */
#include "platform/TestEntry.h"

namespace plat {
namespace {

std::string& entry() {
    static std::string name;
    return name;
}

}  // namespace

void setTestEntry(const std::string& name) { entry() = name; }
const std::string& testEntry() { return entry(); }

}  // namespace plat
