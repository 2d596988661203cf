// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "domain/ladder.h"

namespace tessaly {

// The name of the user's own ladder file in the work folder.
inline constexpr const char* kUserLaddersFileName = "LADDERS.TXT";

// The ladders of a ladder file: one a line, the name, a tab, then the bands
// as SIZE:MASS pairs apart by blanks, SIZE a whole number of bp from 1 up
// and MASS the ng the band holds (a decimal number above 0). Any line end
// ends a line; lines that begin with '#' and blank lines are passed over.
// Throws a ParseError naming `path` and the line for a line with no tab, no
// name or no band, a pair that is not SIZE:MASS, a size given twice in one
// ladder, and a name given twice (letter case ignored). The bands come
// largest first.
std::vector<Ladder> ReadLadders(std::istream& in, const std::string& path);
std::vector<Ladder> ReadLaddersFile(const std::string& path);

// The ladders the program ships (examples/LADDERS.TXT, built in).
const std::vector<Ladder>& ShippedLadders();

// The shipped ladders with the user's: a user's ladder of a shipped name
// (letter case ignored) takes its place, the others follow in file order.
std::vector<Ladder> WithUserLadders(const std::vector<Ladder>& shipped,
                                    const std::vector<Ladder>& user);

// The ladder of `name`, letter case ignored, or null.
const Ladder* LadderNamed(const std::vector<Ladder>& ladders, const std::string& name);

// The ladder of `name`, letter case ignored; throws an Error naming the
// names known when there is none.
const Ladder& FindLadder(const std::vector<Ladder>& ladders, const std::string& name);

}  // namespace tessaly
