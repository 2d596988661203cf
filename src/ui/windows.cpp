// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows.h"

#include "ui/written_font.h"

namespace tessaly::ui {

namespace {

// Runs before any window is made, so that each is laid out in its font.
UserDialogs& WithWrittenFont(UserDialogs& dialogs) {
    UseWrittenFontStandIns();
    return dialogs;
}

}  // namespace

TessalyWindows::TessalyWindows(UserDialogs& dialogs)
    : errors_(WithWrittenFont(dialogs)),
      kMapping_(std::make_unique<TKMapping>(dialogs, errors_)),
      form3_(std::make_unique<TForm3>(errors_)),
      fileForm_(std::make_unique<TFileForm>()),
      mapForm_(std::make_unique<TMapForm>(dialogs, errors_)),
      rChoosing_(std::make_unique<TRChoosing>(dialogs, errors_)) {
    kMapping_->Connect({form3_.get(), fileForm_.get(), mapForm_.get(), rChoosing_.get()});
    form3_->Connect(kMapping_.get());
    mapForm_->Connect(kMapping_.get());
    rChoosing_->Connect(kMapping_.get());
}

}  // namespace tessaly::ui
