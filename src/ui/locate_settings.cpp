// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/locate_settings.h"

namespace tessaly::ui {

ChangeSearch SearchOf(const LocateSettings& settings) {
    if (settings.HasInsert()) {
        return ChangeSearch::InsertOf(settings.insert.letters);
    }
    ChangeSearch search;
    switch (settings.change) {
        case SoughtChange::Any:
            return search;
        case SoughtChange::Insertion:
            search = ChangeSearch::InsertionOf(0);
            break;
        case SoughtChange::Deletion:
            search = ChangeSearch::DeletionOf(0);
            break;
    }
    search.size = settings.length;
    return search;
}

bool IsDefault(const LocateSettings& settings) {
    const BandReading usual;
    return settings.reading.toleranceMillipercent == usual.toleranceMillipercent &&
           settings.reading.smallest == usual.smallest && settings.change == SoughtChange::Any &&
           !settings.length && !settings.HasInsert();
}

}  // namespace tessaly::ui
