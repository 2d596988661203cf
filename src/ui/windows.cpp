// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows.h"

#include <QApplication>

#include "ui/written_font.h"

namespace tessaly::ui {

namespace {

// Runs before any window is made, so that each is laid out in its font:
// one font for every window and dialog.
UserDialogs& WithWrittenFont(UserDialogs& dialogs) {
    UseWrittenFontStandIns();
    QApplication::setFont(WrittenFont());
    return dialogs;
}

}  // namespace

TessalyWindows::TessalyWindows(UserDialogs& dialogs)
    : errors_(WithWrittenFont(dialogs)),
      form3_(std::make_unique<TForm3>(session_, errors_)),
      fileForm_(std::make_unique<TFileForm>()),
      mapForm_(std::make_unique<TMapForm>(session_, dialogs, errors_)),
      rChoosing_(std::make_unique<TRChoosing>(session_, dialogs, errors_)),
      kMapping_(std::make_unique<TKMapping>(
          session_, dialogs, errors_,
          TKMapping::ShownWindows{*form3_, *fileForm_, *mapForm_, *rChoosing_})) {}

}  // namespace tessaly::ui
