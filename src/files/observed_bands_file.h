// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "domain/observed_bands.h"

namespace tessaly {

// The first line of an observed-bands file.
inline constexpr const char* kObservedBandsHeader = "Enzyme\tObserved Size";

// The bands of an observed-bands file, its lines read by the written rule:
// a first line that is the header is passed over, and so is an empty line;
// every other line is a band, its first field the entry's name and its
// second the size (empty when the line has no tab), both as they stand.
// Sizes are checked where the bands are used (MatchObservedBands).
std::vector<ObservedBand> ReadObservedBands(std::istream& in);

// Writes the header and one "NAME\tSIZE" line per band, CR LF ended.
void WriteObservedBands(std::ostream& out, const std::vector<ObservedBand>& bands);

// The same for the file at `path`; a save replaces what stood there only
// once the whole new file has been written.
std::vector<ObservedBand> ReadObservedBandsFile(const std::string& path);
void WriteObservedBandsFile(const std::string& path, const std::vector<ObservedBand>& bands);

}  // namespace tessaly
