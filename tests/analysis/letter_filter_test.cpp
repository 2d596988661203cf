// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/letter_filter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "analysis/cpu_features.h"

namespace tessaly {
namespace {

std::string PlainLetters(const std::string& bytes) {
    std::string letters;
    for (char byte : bytes) {
        switch (byte) {
            case 'A':
            case 'a':
                letters += 'A';
                break;
            case 'C':
            case 'c':
                letters += 'C';
                break;
            case 'G':
            case 'g':
                letters += 'G';
                break;
            case 'T':
            case 't':
                letters += 'T';
                break;
            default:
                break;
        }
    }
    return letters;
}

// Bytes drawn mostly from the letters, with dropped bytes at a given rate:
// line ends, N, U, NUL, bytes with the top bit set, and the case-folded
// neighbours of the letters (a, c, g, t with bit 5 cleared or set wrongly).
std::string RandomBytes(std::mt19937& random, std::size_t length, int droppedPercent) {
    static const std::string kLetters = "ACGTacgt";
    static const std::string kDropped =
        std::string("\r\nNnUu \x01\xC1\xE3\xA7\xB4!#'4") + std::string(1, '\0');
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<std::size_t> letter(0, kLetters.size() - 1);
    std::uniform_int_distribution<std::size_t> dropped(0, kDropped.size() - 1);
    std::string bytes(length, 'A');
    for (char& byte : bytes) {
        byte =
            percent(random) < droppedPercent ? kDropped[dropped(random)] : kLetters[letter(random)];
    }
    return bytes;
}

TEST(KeepLettersTest, EveryLevelKeepsExactlyTheLettersAndWritesNoFurther) {
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> length(0, 700);
    const int rates[] = {0, 1, 3, 10, 50, 100};
    for (VectorLevel level : AvailableVectorLevels()) {
        for (int round = 0; round < 600; ++round) {
            const std::string bytes = RandomBytes(random, length(random), rates[round % 6]);
            const std::string expected = PlainLetters(bytes);
            std::string input = bytes + std::string(kLetterFilterSlack, 'a');
            const char guard = '#';
            std::string output(bytes.size() + kLetterFilterSlack + 16, guard);
            const std::size_t kept = KeepLetters(level, input.data(), bytes.size(), output.data());
            ASSERT_EQ(output.substr(0, kept), expected) << "level " << static_cast<int>(level);
            for (std::size_t i = bytes.size() + kLetterFilterSlack; i < output.size(); ++i) {
                ASSERT_EQ(output[i], guard) << "wrote past the slack at " << i;
            }
        }
    }
}

// The kernels ask for the best level by itself; it must be the last of
// the levels the processor can run, plainest first.
TEST(VectorLevelTest, TheBestLevelIsTheLastAvailable) {
    const std::vector<VectorLevel> levels = AvailableVectorLevels();
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.front(), VectorLevel::Portable);
    EXPECT_EQ(BestVectorLevel(), levels.back());
}

}  // namespace
}  // namespace tessaly
