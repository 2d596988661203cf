// SPDX-License-Identifier: GPL-3.0-or-later
#include "domain/error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace tessaly {
namespace {

// Checks the texts shown to users: the one chosen for a system error number, and the full stop
// added at the end. Several numbers may share a text, and one without a text of its own is shown
// as a number, as EIO gives 'I/O error 5'.
TEST(ErrorTest, SystemErrorsBecomeTheUsersTexts) {
    struct Case {
        int error;
        std::string message;
    };
    const std::vector<Case> cases = {
        {ENOENT, "File not found"},
        {ENOTDIR, "Invalid filename"},
        {EMFILE, "Too many open files"},
        {ENFILE, "Too many open files"},
        {EACCES, "File access denied"},
        {EPERM, "File access denied"},
        {EISDIR, "File access denied"},
        {ENOSPC, "Disk full"},
        {EIO, "I/O error 5"},
        {EFBIG, "I/O error 27"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MessageForSystemError(c.error), c.message) << c.error;
    }
}

// The last character decides. '!' and ')' have lower codes than '.', so nothing is added, while
// '/' comes right after it and gets a stop. An empty text stays empty.
TEST(ErrorTest, AFullStopIsAppendedAfterCharactersThatSortAfterIt) {
    struct Case {
        std::string message;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"'abc' is not a valid integer value", "'abc' is not a valid integer value."},
        {"I/O error 5", "I/O error 5."},
        {"Done.", "Done."},
        {"Stop!", "Stop!"},
        {"(see above)", "(see above)"},
        {"", ""},
        {"ends in a slash/", "ends in a slash/."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithFullStop(c.message), c.shown);
    }
}

}  // namespace
}  // namespace tessaly
