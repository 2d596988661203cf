// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/failure_text.h"

namespace tessaly {

namespace {

// Builds the printed line for a failure; the Error overload adds an operation and a path where it
// can, and otherwise falls back on the string overload.
const char* const kProgram = "tessaly-cli: ";

}  // namespace

std::string FailureLine(const Error& error) {
    const auto* fileError = dynamic_cast<const FileError*>(&error);
    // The words "file " and the path are sought together, so a message that holds the path in
    // another wording still gets the prefix.
    if (fileError == nullptr || fileError->Path().empty() ||
        error.Message().find("file " + fileError->Path()) != std::string::npos) {
        return FailureLine(error.Message());
    }
    const char* const doing =
        fileError->Operation() == FileOperation::Write ? "cannot write " : "cannot read ";
    return kProgram + (doing + fileError->Path()) + ": " + WithFullStop(error.Message()) + "\n";
}

std::string FailureLine(const std::string& message) {
    return kProgram + WithFullStop(message) + "\n";
}

}  // namespace tessaly
