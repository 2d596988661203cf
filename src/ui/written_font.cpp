// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/written_font.h"

#include <QStringList>

namespace tessaly::ui {

namespace {

constexpr const char* kWrittenFamily = "MS Sans Serif";
constexpr int kWrittenPoints = 8;

}  // namespace

void UseWrittenFontStandIns() {
    if (QFont::substitutes(kWrittenFamily).isEmpty()) {
        QFont::insertSubstitutions(kWrittenFamily,
                                   {"Microsoft Sans Serif", "Liberation Sans", "Arimo", "Arial",
                                    "Nimbus Sans", "Helvetica", "FreeSans"});
    }
}

QFont WrittenFont() {
    return QFont(kWrittenFamily, kWrittenPoints);
}

}  // namespace tessaly::ui
