// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>

#include "domain/region.h"

namespace tessaly {

// The name a BED file gives the sequence: the file's name without its folder
// and its last extension, white space turned into '_' (BED fields may hold
// none), "sequence" when nothing is left.
std::string BedSequenceName(const std::string& sequencePath);

// One line per region, as genome browsers and bedtools read them: the
// sequence name, First - 1 and Last (BED counts from 0, ends excluded), and
// the region's number as its name. Lines end with LF, as BED tools expect.
void WriteBed(std::ostream& out, const std::string& sequenceName, const RegionList& regions);

}  // namespace tessaly
