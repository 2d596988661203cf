// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/region_explanation.h"

#include <array>
#include <string>

#include "files/text_output.h"

namespace tessaly {

void WriteRegionExplanation(std::ostream& out, const ConditionsList& conditions,
                            const RegionList& regions,
                            const std::vector<EntryProvenance>& provenance) {
    for (std::size_t r = 0; r < regions.size(); ++r) {
        const std::array<std::string, 3> heading = {"Region " + std::to_string(r + 1),
                                                    std::to_string(regions[r].First),
                                                    std::to_string(regions[r].Last)};
        WriteTabbedLine(out, heading);
        for (const EntryProvenance& entry : provenance) {
            const auto& fragment = entry.holding[r];
            if (!fragment) {
                continue;
            }
            const std::array<std::string, 5> line = {
                "", conditions.entries[entry.entryIndex].name, std::to_string(fragment->first),
                std::to_string(fragment->last), std::to_string(fragment->size)};
            WriteTabbedLine(out, line);
        }
    }
}

}  // namespace tessaly
