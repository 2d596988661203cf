// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/fragment_export.h"

#include <algorithm>

#include "files/atomic_file.h"
#include "files/text_output.h"

namespace tessaly {

std::string_view FragmentStretch(const Sequence& sequence, int32_t first, int64_t count) {
    const int64_t length = static_cast<int64_t>(sequence.size());
    const int64_t start = std::max<int64_t>(first, 1);
    if (start > length || count <= 0) {
        return {};
    }
    const int64_t taken = std::min(count, length - start + 1);
    return std::string_view(sequence).substr(static_cast<std::size_t>(start - 1),
                                             static_cast<std::size_t>(taken));
}

void ExportFragment(std::ostream& out, const Sequence& sequence, int32_t first, int64_t count) {
    WriteLine(out, FragmentStretch(sequence, first, count));
}

void ExportFragment(const Sequence& sequence, int32_t first, int64_t count,
                    const std::string& path) {
    WriteFileAtomically(path,
                        [&](std::ostream& out) { ExportFragment(out, sequence, first, count); });
}

}  // namespace tessaly
