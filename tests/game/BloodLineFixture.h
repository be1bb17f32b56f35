// A small world with the ancestor and blood-line tables: every ancestor and line empty, a
// farm in the United States, and a helper that names a line and gives it its family's root.
// The blood-line ranking and the new sire line start from it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/SjisLiteral.h"
#include "tests/game/SeasonFixture.h"
#include "world/Ancestors.h"
#include "world/BloodLines.h"

namespace qv::test {

class BloodLineWorldTest : public SeasonWorldTest {
protected:
    static constexpr std::uint32_t kJapanFarm = 0;
    static constexpr std::uint32_t kUsaFarm = 40;

    void SetUp() override {
        SeasonWorldTest::SetUp();
        ASSERT_TRUE(AncestorTable::allocate());
        ASSERT_TRUE(BloodLineTable::allocate());
        for (std::uint32_t a = 0; a < kAncestorCount; ++a) initAncestor(a);
        for (std::uint32_t l = 0; l < kBloodLineCount; ++l) setBloodLineName(l, "");
        setBreederRegion(kUsaFarm, 8);
    }
    void TearDown() override {
        AncestorMem.free();
        BloodMem.free();
        SeasonWorldTest::TearDown();
    }

    static void makeLine(std::uint32_t l, std::uint32_t root) {
        using namespace plat::literals;
        setBloodLineName(l, "ライン"_sj);
        setBloodLineRoot(l, root);
    }
};

}  // namespace qv::test
