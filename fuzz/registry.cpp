// The fuzz targets by name, so that the test run can replay their seed corpora.
#include "fuzz/registry.h"

namespace qvfuzz {

const std::vector<Target>& targets() {
    static const std::vector<Target> all = {};
    return all;
}

}  // namespace qvfuzz
