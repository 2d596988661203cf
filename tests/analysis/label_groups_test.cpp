// SPDX-License-Identifier: GPL-3.0-or-later
// Grouping crowded labels: the joins of neighbours, closest first, against
// the plain model that joins one closest pair at a time, and the texts of a
// group as room allows.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "analysis/label_groups.h"

namespace tessaly {
namespace {

// The plain model: while too many runs remain, join the leftmost of the
// pairs of neighbours whose gap is smallest.
std::vector<LabelRun> PlainJoins(const std::vector<double>& places, std::size_t target) {
    std::vector<LabelRun> runs;
    for (std::size_t p = 0; p < places.size(); ++p) {
        runs.push_back({p, p});
    }
    while (runs.size() > std::max<std::size_t>(target, 1)) {
        std::size_t closest = 0;
        double smallest = INFINITY;
        for (std::size_t r = 0; r + 1 < runs.size(); ++r) {
            const double gap = std::abs(places[runs[r + 1].first] - places[runs[r].last]);
            if (gap < smallest) {
                smallest = gap;
                closest = r;
            }
        }
        runs[closest].last = runs[closest + 1].last;
        runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(closest) + 1);
    }
    return runs;
}

TEST(LabelGroupsTest, JoinsTheClosestNeighboursFirstAsThePlainModelDoes) {
    std::mt19937 random(3);
    for (int round = 0; round < 2000; ++round) {
        std::vector<double> places(random() % 60);
        double place = random() % 2 == 0 ? 0.0 : 1000.0;
        const double direction = place == 0.0 ? 1.0 : -1.0;  // the left column runs upwards
        for (double& each : places) {
            // Whole steps, so that equal gaps, and their ties, are common.
            place += direction * static_cast<double>(random() % 5);
            each = place;
        }
        const std::size_t target = random() % (places.size() + 2);
        const std::vector<LabelRun> fast = JoinClosestNeighbours(places, target);
        const std::vector<LabelRun> plain = PlainJoins(places, target);
        ASSERT_EQ(fast.size(), plain.size()) << round;
        for (std::size_t r = 0; r < fast.size(); ++r) {
            ASSERT_EQ(fast[r].first, plain[r].first) << round << " run " << r;
            ASSERT_EQ(fast[r].last, plain[r].last) << round << " run " << r;
        }
    }
}

TEST(LabelGroupsTest, AGroupSaysAsMuchAsItsRoomHolds) {
    const std::vector<LabelWish> wishes{
        {"HincII (651)", 651, "HincII"}, {"SalI (651)", 651, "SalI"},
        {"DraI (3230)", 3230, "DraI"},   {"DraI (3249)", 3249, "DraI"},
        {"DraI (3941)", 3941, "DraI"},   {"PstI (3607)", 3607, "PstI"},
    };
    const std::vector<std::size_t> order{0, 1, 2, 3, 5, 4};
    const auto width = [](const std::string& text) {
        return 5.0 * static_cast<double>(text.size());
    };
    struct Case {
        LabelRun run;
        double widest;
        std::string text;
    };
    for (const Case& c : {
             Case{{2, 2}, 10, "DraI (3230)"},  // one wish, however narrow the room
             Case{{0, 1}, 500, "HincII (651), SalI (651)"},
             Case{{2, 5}, 500, "DraI (3230), DraI (3249), PstI (3607), DraI (3941)"},
             Case{{2, 5}, 100, "DraI x3, PstI"}, Case{{0, 5}, 100, "HincII and 3 more"},
             Case{{0, 5}, 130, "HincII, SalI and 2 more"},
             Case{{2, 4}, 10, "DraI x2, PstI"},  // "and 1 more" would say no less
         }) {
        EXPECT_EQ(RunText(wishes, order, c.run, c.widest, width), c.text)
            << c.run.first << ".." << c.run.last << " in " << c.widest;
    }
}

}  // namespace
}  // namespace tessaly
