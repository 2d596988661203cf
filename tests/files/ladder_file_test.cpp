// SPDX-License-Identifier: GPL-3.0-or-later
// The ladder files, and the migration model and calibration on every
// shipped ladder.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/gel_migration.h"
#include "domain/parse_error.h"
#include "files/ladder_file.h"

namespace tessaly {
namespace {

std::vector<Ladder> Read(const std::string& text) {
    std::istringstream in(text);
    return ReadLadders(in, "MY.TXT");
}

// Every percentage from the least to the most, by tenths.
std::vector<double> EveryPercentage() {
    std::vector<double> percentages;
    for (int tenths = 5; tenths <= 30; ++tenths) {
        percentages.push_back(tenths / 10.0);
    }
    return percentages;
}

TEST(LadderFileTest, ReadsNamesAndBandsLargestFirstWhateverTheLineEnds) {
    const std::vector<Ladder> ladders =
        Read("# my ladders\r\n\r\nMine  \t500:20 3000:12.5\t1000:.5\nOther\t42:1\r");
    const std::vector<Ladder> expected{{"Mine", {{3000, 12.5}, {1000, 0.5}, {500, 20}}},
                                       {"Other", {{42, 1}}}};
    EXPECT_EQ(ladders, expected);
}

TEST(LadderFileTest, RefusesWhatIsNoLadderNamingTheFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"A\t100:1\nB 100:1\n", "line 2 has no tab between the ladder's name and its bands"},
        {"\t100:1\n", "line 1 gives a ladder no name"},
        {"A\t\n", "line 1 gives the ladder 'A' no band"},
        {"A\t100\n", "line 1 has '100', which is no band SIZE:MASS (bp from 1 up, ng above 0)"},
        {"A\t0:5\n", "line 1 has '0:5', which is no band"},
        {"A\t-100:5\n", "line 1 has '-100:5', which is no band"},
        {"A\t1e3:5\n", "line 1 has '1e3:5', which is no band"},
        {"A\t100:0\n", "line 1 has '100:0', which is no band"},
        {"A\t100:x\n", "line 1 has '100:x', which is no band"},
        {"A\t100:1.2.3\n", "line 1 has '100:1.2.3', which is no band"},
        {"A\t99999999999:1\n", "line 1 has '99999999999:1', which is no band"},
        {"A\t100:1 200:1 100:2\n", "line 1 gives the size 100 twice"},
        {"A\t100:1\n# b\nB\t5:1\na\t7:1\n", "line 4 names the ladder 'a' again (line 1)"},
    };
    for (const Case& c : cases) {
        try {
            Read(c.text);
            ADD_FAILURE() << c.text << " was read";
        } catch (const ParseError& error) {
            EXPECT_EQ(error.Path(), "MY.TXT");
            EXPECT_NE(error.Message().find(std::string("Cannot read file MY.TXT: ") + c.message),
                      std::string::npos)
                << error.Message();
        }
    }
}

TEST(LadderFileTest, TheShippedLaddersAreTheSampleFilesAndTheUsersTakeTheirPlace) {
    const std::vector<Ladder>& shipped = ShippedLadders();
    EXPECT_EQ(ReadLaddersFile(std::string(TESSALY_EXAMPLES_DIR) + "/LADDERS.TXT"), shipped);
    for (const char* name : {"1 kb", "1 kb Plus", "100 bp", "100 bp Plus", "50 bp",
                             "lambda HindIII", "lambda EcoRI+HindIII"}) {
        EXPECT_EQ(FindLadder(shipped, name).name, name);
    }
    // The gel's first ladder, the 1 kb one, is the default.
    EXPECT_EQ(FindLadder(shipped, "1 KB").bands.front().size, 10000);
    EXPECT_EQ(FindLadder(shipped, kDefaultLadderName).bands.back().size, 500);

    const std::vector<Ladder> user = Read("100 BP\t700:5\nMine\t300:1\n");
    const std::vector<Ladder> known = WithUserLadders(shipped, user);
    ASSERT_EQ(known.size(), shipped.size() + 1);
    EXPECT_EQ(FindLadder(known, "100 bp"), user[0]);
    EXPECT_EQ(known.back(), user[1]);
    try {
        FindLadder(known, "2 kb");
        ADD_FAILURE() << "an unknown ladder was found";
    } catch (const Error& error) {
        EXPECT_NE(error.Message().find("no ladder named '2 kb'"), std::string::npos);
        EXPECT_NE(error.Message().find("'Mine'"), std::string::npos);
    }
}

TEST(MigrationModelTest, BandsRunLessFarTheLargerTheyAreOnEveryGel) {
    for (const double percent : EveryPercentage()) {
        const MigrationModel model(percent);
        for (const Ladder& ladder : ShippedLadders()) {
            for (std::size_t i = 0; i + 1 < ladder.bands.size(); ++i) {
                const double larger = model.Distance(static_cast<double>(ladder.bands[i].size));
                const double smaller =
                    model.Distance(static_cast<double>(ladder.bands[i + 1].size));
                ASSERT_LT(larger, smaller) << ladder.name << " at " << percent << " %";
            }
        }
        double previous = model.Distance(1);
        for (double size = 2; size < 100'000; size *= 1.01) {
            const double distance = model.Distance(size);
            ASSERT_LT(distance, previous) << size << " bp at " << percent << " %";
            ASSERT_GT(distance, 0);
            ASSERT_LT(distance, 1);
            previous = distance;
        }
    }
}

TEST(MigrationModelTest, TheCalibrationPassesThroughTheLaddersOwnBands) {
    for (const double percent : EveryPercentage()) {
        const MigrationModel model(percent);
        for (const Ladder& ladder : ShippedLadders()) {
            const LadderCalibration calibration(ladder, model);
            for (const LadderBand& band : ladder.bands) {
                ASSERT_EQ(calibration.SizeAt(model.Distance(static_cast<double>(band.size))),
                          band.size)
                    << ladder.name << " at " << percent << " %";
            }
            // Between two bands the size read lies between theirs.
            for (std::size_t i = 0; i + 1 < ladder.bands.size(); ++i) {
                const double middle =
                    (model.Distance(static_cast<double>(ladder.bands[i].size)) +
                     model.Distance(static_cast<double>(ladder.bands[i + 1].size))) /
                    2;
                const auto read = calibration.SizeAt(middle);
                ASSERT_TRUE(read.has_value());
                ASSERT_LE(*read, ladder.bands[i].size);
                ASSERT_GE(*read, ladder.bands[i + 1].size);
            }
            const double largest = model.Distance(static_cast<double>(ladder.bands[0].size));
            EXPECT_FALSE(calibration.SizeAt(largest / 2).has_value());
        }
    }
}

TEST(MigrationModelTest, MoreAgaroseSpreadsSmallFragmentsAndCrowdsLargeOnes) {
    const auto gap = [](double percent, double a, double b) {
        const MigrationModel model(percent);
        return std::abs(model.Distance(a) - model.Distance(b));
    };
    for (double lower = 0.5; lower < 3; lower += 0.5) {
        const double higher = lower + 0.5;
        const ResolvingRange less = AgaroseResolvingRange(lower);
        const ResolvingRange more = AgaroseResolvingRange(higher);
        // Fragments too small for the weaker gel, inside the stronger one's
        // range, run further apart on it; those inside the weaker one's range
        // and too large for the stronger one closer together.
        const double small = more.smallest * 1.05;
        EXPECT_GT(gap(higher, small, small * 1.25), gap(lower, small, small * 1.25)) << lower;
        const double large = less.largest * 0.95;
        EXPECT_LT(gap(higher, large, large / 1.25), gap(lower, large, large / 1.25)) << lower;
        EXPECT_GT(less.smallest, more.smallest);
        EXPECT_GT(less.largest, more.largest);
    }
    // The published ranges themselves.
    EXPECT_NEAR(AgaroseResolvingRange(2).smallest, 100, 1e-9);
    EXPECT_NEAR(AgaroseResolvingRange(2).largest, 2000, 1e-9);
    EXPECT_NEAR(AgaroseResolvingRange(1.5).smallest, 200, 1e-9);
}

}  // namespace
}  // namespace tessaly
