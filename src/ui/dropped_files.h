// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace tessaly::ui {

// What a file dropped on the main window opens as, told by its name alone:
// the raw loader would take the A, C, G and T letters of any text, so a
// catalogue dropped by mistake must not become a sequence.
enum class DroppedFile {
    Conditions,  // *.RFL, as Open RFL opens it
    Sequence,    // *.SEQ or a name the sequence formats know, as Change loads it
    Other,       // refused
};

DroppedFile KindOfDroppedFile(const std::string& path);

// The message refusing a dropped file, named as `fileName`.
std::string DropRefusal(const std::string& fileName);

inline constexpr const char* kDropOneFile =
    "Only one file can be dropped at a time, a conditions list (*.RFL) or a sequence file "
    "(*.SEQ, FASTA, GenBank or EMBL), and it must be on this machine";

}  // namespace tessaly::ui
