// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

namespace tessaly::ui {

// The windows' captions and columns were measured in MS Sans Serif, 8
// points. Where that font is missing, the font system would take its
// default sans, so much wider that captions are clipped in their columns
// ("umber of Fragmen"); these stand in instead, the metric twins of Arial
// first, whose widths are close to the original's.
void UseWrittenFontStandIns();

// MS Sans Serif, 8 points, or its stand-in.
QFont WrittenFont();

}  // namespace tessaly::ui
