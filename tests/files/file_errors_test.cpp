// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/file_errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace tessaly {
namespace {

TEST(FileErrorsTest, AMissingFolderIsAnInvalidNameAndAMissingFileIsNotFound) {
    EXPECT_EQ(std::string(CreateError(ENOENT, "/tmp/new.RFL").what()), "Invalid filename");
    EXPECT_EQ(std::string(OpenError(ENOENT, "/tmp/missing.RFL").what()), "File not found");
    EXPECT_EQ(std::string(OpenError(ENOENT, "/no/such/folder/a.RFL").what()), "Invalid filename");
}

}  // namespace
}  // namespace tessaly
