// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/observed_bands_file.h"

#include <string_view>

#include "files/atomic_file.h"
#include "files/file_streams.h"
#include "files/text_output.h"
#include "files/text_rules.h"

namespace tessaly {

std::vector<ObservedBand> ReadObservedBands(std::istream& in) {
    std::vector<ObservedBand> bands;
    LineReader reader(in);
    for (std::size_t number = 1; !reader.AtEnd(); ++number) {
        const std::string line = reader.ReadLine();
        if (line.empty() || (number == 1 && line == kObservedBandsHeader)) {
            continue;
        }
        std::string_view rest = line;
        ObservedBand band;
        // The order of the two calls matters: the second reads what the first left in `rest`. The
        // band takes its own strings, as `line` lasts for one turn of the loop only.
        band.enzyme = std::string(NextField(rest));
        band.size = std::string(NextField(rest));
        band.line = number;
        bands.push_back(std::move(band));
    }
    return bands;
}

void WriteObservedBands(std::ostream& out, const std::vector<ObservedBand>& bands) {
    WriteLine(out, kObservedBandsHeader);
    for (const ObservedBand& band : bands) {
        const std::string_view fields[] = {band.enzyme, band.size};
        WriteTabbedLine(out, fields);
    }
}

std::vector<ObservedBand> ReadObservedBandsFile(const std::string& path) {
    FileReadBuffer file(path);
    // The stream keeps a pointer to `file`, which is declared first so that it is destroyed last.
    std::istream in(&file);
    return ReadObservedBands(in);
}

void WriteObservedBandsFile(const std::string& path, const std::vector<ObservedBand>& bands) {
    // The callback borrows `bands` by reference, so it has to run before this call returns.
    WriteFileAtomically(path, [&](std::ostream& out) { WriteObservedBands(out, bands); });
}

}  // namespace tessaly
