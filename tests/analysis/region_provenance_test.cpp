// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/region_provenance.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "analysis/map_layout.h"
#include "analysis/region_builder.h"
#include "support/oracles.h"

namespace tessaly {
namespace {

using testing::MarkedSequence;

// Braced initializers are evaluated from left to right, so the name is built from site before the
// second member moves it away. Were the two swapped, the name would be made from a moved-from
// string.
EnzymeEntry Checked(std::string site, std::string min, std::string max) {
    return {"E-" + site, std::move(site), std::move(min), std::move(max), true};
}

using Holding = std::vector<std::optional<WholeFragment>>;

TEST(ExplainRegionsTest, NamesTheFragmentOfEachCheckedEntryThatHoldsEachRegion) {
    // "C" at 10, 40, 70 with 25..35 keeps (10, 40) and (40, 70); "NG" at 40
    // and 90 with 45..55 keeps (40, 90) and the closing fragment from 90
    // round to 40, size 50.
    const Sequence sequence =
        MarkedSequence(100, {{10, 'C'}, {40, 'C'}, {70, 'C'}, {41, 'G'}, {91, 'G'}});
    // The unchecked entry stands in the middle with sizes that are no numbers, so its text must
    // not be parsed. It also keeps its place in the count: the entry after it is expected under
    // index 2, not 1.
    const ConditionsList conditions{
        {Checked("C", "25", "35"), {"Off", "A", "x", "x", false}, Checked("NG", "45", "55")}, 0};
    const RegionList regions = BuildRegions(sequence, conditions);
    ASSERT_EQ(regions, (RegionList{{10, 40}, {40, 40}, {40, 40}, {40, 70}}));

    const std::vector<EntryProvenance> explained = ExplainRegions(sequence, conditions, regions);
    ASSERT_EQ(explained.size(), 2u);
    EXPECT_EQ(explained[0].entryIndex, 0u);
    EXPECT_EQ(explained[1].entryIndex, 2u);
    const WholeFragment c1{10, 40, 30}, c2{40, 70, 30}, closing{90, 40, 50}, g{40, 90, 50};
    // A region gets the first passing fragment that holds it, not the pair it was cut from. The
    // third region, {40, 40}, is where c2 meets the closing fragment, yet c1 also reaches 40 and
    // comes first, so c1 is expected.
    EXPECT_EQ(explained[0].holding, (Holding{c1, c1, c1, c2}));
    EXPECT_EQ(explained[1].holding, (Holding{closing, closing, closing, g}));
}

TEST(ExplainRegionsTest, ASingleSiteHoldsTheWholeCircle) {
    const Sequence sequence = MarkedSequence(100, {{25, 'C'}});
    const ConditionsList conditions{{Checked("C", "99", "101")}, 0};
    // The one fragment runs from 25 round to 25, size 100, inside 99..101. Cut at the origin it
    // gives two regions, and both must name the same whole fragment.
    const RegionList regions = BuildRegions(sequence, conditions);
    const WholeFragment circle{25, 25, 100};
    EXPECT_EQ(ExplainRegions(sequence, conditions, regions)[0].holding, (Holding{circle, circle}));
    // A region no passing fragment holds gets nothing.
    EXPECT_EQ(ExplainRegions(sequence, ConditionsList{{Checked("C", "0", "50")}, 0}, {{10, 20}})
                  .front()
                  .holding,
              Holding{std::nullopt});
}

// The fragments of an entry that pass its window, whole, in the order the
// build meets them: the closing fragment's front piece, the others, its back
// piece. The first that holds the region is the answer.
std::optional<WholeFragment> PlainHolding(const EnzymeEntry& entry, const Sequence& sequence,
                                          const Region& region) {
    const int64_t n = static_cast<int64_t>(sequence.size());
    std::vector<int64_t> p = testing::PlainFindSites(entry.site, sequence);
    if (p.empty()) {
        return std::nullopt;
    }
    // With the first site repeated one turn later, p[i + 1] - p[i] is the size of every fragment,
    // the closing one included. A single site at 25 on 100 bases gives {25, 125}, so last is 0,
    // the loop below does nothing and the closing fragment is the whole circle.
    p.push_back(p.front() + n);
    const int64_t min = std::stoll(entry.minSize), max = std::stoll(entry.maxSize);
    // Both bounds are exclusive: 25..35 passes sizes 26 to 34.
    const auto passes = [&](std::size_t i) {
        return p[i + 1] - p[i] > min && p[i + 1] - p[i] < max;
    };
    const std::size_t last = p.size() - 2;
    const WholeFragment closing{static_cast<int32_t>(p[last]), static_cast<int32_t>(p[0]),
                                p[last + 1] - p[last]};
    // The front piece begins at the origin, so its end alone needs a test.
    if (passes(last) && region.Last <= p[0]) {
        return closing;
    }
    for (std::size_t i = 0; i < last; ++i) {
        // Both ends count as inside, so neighbouring fragments share the position of the site
        // between them, and the order of the tests decides which one is named.
        if (passes(i) && p[i] <= region.First && region.Last <= p[i + 1]) {
            return WholeFragment{static_cast<int32_t>(p[i]), static_cast<int32_t>(p[i + 1]),
                                 p[i + 1] - p[i]};
        }
    }
    // Tested last because a region lying just on p[last] is also held by the fragment that ends
    // there, which goes first if it passes its window.
    if (passes(last) && region.First >= p[last]) {
        return closing;
    }
    return std::nullopt;
}

TEST(ExplainRegionsTest, AgreesWithAPlainSearchAndHoldsEveryRegionOfItsOwnBuild) {
    static constexpr const char* kSites[] = {"A", "C", "GA", "TC", "NG", "ACG", "RY", "W", "CCC"};
    std::mt19937 random(615);
    std::uniform_int_distribution<std::size_t> length(1, 300);
    for (int round = 0; round < 2000; ++round) {
        const Sequence sequence = testing::RandomBases(random, length(random));
        const ConditionsList conditions = testing::RandomConditions(random, kSites, 5, 60);
        const RegionList regions = BuildRegions(sequence, conditions);
        const std::vector<EntryProvenance> explained =
            ExplainRegions(sequence, conditions, regions);
        for (const EntryProvenance& entry : explained) {
            ASSERT_TRUE(conditions.entries[entry.entryIndex].checked);
            ASSERT_EQ(entry.holding.size(), regions.size());
            for (std::size_t r = 0; r < regions.size(); ++r) {
                const auto expected =
                    PlainHolding(conditions.entries[entry.entryIndex], sequence, regions[r]);
                // The regions were built from these same conditions, so a region without a passing
                // fragment in some checked entry would mean that the build and the explanation
                // disagree.
                ASSERT_TRUE(expected.has_value()) << "round " << round << " region " << r;
                ASSERT_EQ(entry.holding[r], expected) << "round " << round << " region " << r;
            }
        }
    }
}

TEST(RegionHoldingTest, FindsTheFirstRegionThatHoldsAPosition) {
    const RegionList regions{{10, 40}, {40, 40}, {40, 70}, {90, 95}};
    struct Case {
        int32_t position;
        std::optional<std::size_t> region;
    };
    // Position 40 lies in the first three regions and must give index 0. 41 is past the first two
    // and gives 2, while 71 falls in the gap before 90 and gives nothing.
    const std::vector<Case> cases = {
        {1, std::nullopt},  {10, 0}, {39, 0}, {40, 0},           {41, 2}, {70, 2},
        {71, std::nullopt}, {90, 3}, {95, 3}, {96, std::nullopt}};
    for (const Case& c : cases) {
        EXPECT_EQ(RegionHolding(regions, c.position), c.region) << c.position;
    }
    EXPECT_EQ(RegionHolding({}, 5), std::nullopt);
}

TEST(PositionAtPixelTest, ReadsTheLayoutBackForEveryPosition) {
    struct Size {
        int32_t width, height, n;
    };
    // No n here exceeds width times height, 21 being just 7 x 3. An exact way back needs this,
    // since two positions on one pixel could not both be read from it.
    for (const Size s : {Size{641, 401, 1}, Size{641, 401, 2}, Size{641, 401, 1283},
                         Size{641, 401, 5000}, Size{7, 3, 21}, Size{7, 3, 20}, Size{5, 4, 13}}) {
        for (int32_t p = 1; p <= s.n; ++p) {
            // A one-position region's stroke starts on the position's pixel.
            const MapStep at = MapLayout(s.width, s.height, s.n, {{p, p}}).strokes[0].steps[0];
            if (at.x >= s.width || at.y >= s.height) {
                continue;  // just outside the image, nothing to point at
            }
            ASSERT_EQ(PositionAtPixel(s.width, s.height, s.n, at.x, at.y), p)
                << s.width << "x" << s.height << " n " << s.n;
        }
    }
}

TEST(PositionAtPixelTest, ManyPositionsAPixelGiveTheNearestAndStayInRange) {
    // 100 positions over 10 pixels: pixel i holds the strip index i, that
    // is position 10 i, and pixel 0 the position 1 at the least.
    for (int32_t x = 0; x < 10; ++x) {
        // At x = 0 the product is 0, which is no position, so 1 is expected; x = 3 gives 30.
        EXPECT_EQ(PositionAtPixel(10, 1, 100, x, 0), std::max(1, 10 * x));
    }
    EXPECT_EQ(PositionAtPixel(10, 1, 100, 10, 0), 100);  // one past the strip
    EXPECT_EQ(PositionAtPixel(10, 1, 0, 3, 0), 0);       // no sequence
}

}  // namespace
}  // namespace tessaly
