// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dropped_files.h"

#include "domain/text_case.h"
#include "files/path_names.h"
#include "files/sequence_formats.h"

namespace tessaly::ui {

namespace {

bool EndsWithIgnoringCase(const std::string& name, const std::string& ending) {
    return name.size() >= ending.size() &&
           FoldAsciiCase(name.substr(name.size() - ending.size())) == FoldAsciiCase(ending);
}

}  // namespace

DroppedFile KindOfDroppedFile(const std::string& path) {
    const std::string name = FileNameOf(path);
    if (EndsWithIgnoringCase(name, ".RFL")) {
        return DroppedFile::Conditions;
    }
    if (EndsWithIgnoringCase(name, ".SEQ") || FormatOfPath(path) != SequenceFormat::Raw) {
        return DroppedFile::Sequence;
    }
    return DroppedFile::Other;
}

std::string DropRefusal(const std::string& fileName) {
    return "Cannot open '" + fileName +
           "' by dropping it: only a conditions list (*.RFL) or a sequence file (*.SEQ, FASTA, "
           "GenBank or EMBL) opens that way";
}

}  // namespace tessaly::ui
