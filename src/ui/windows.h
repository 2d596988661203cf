// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "ui/Filez.h"
#include "ui/Map.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/error_reporter.h"

namespace tessaly::ui {

// The five windows, created in their fixed order (the main window first,
// the others hidden) and handed the others each one reaches.
class TessalyWindows {
  public:
    explicit TessalyWindows(UserDialogs& dialogs);

    ErrorReporter& Errors() { return errors_; }

    TKMapping& KMapping() { return *kMapping_; }
    TForm3& Form3() { return *form3_; }
    TFileForm& FileForm() { return *fileForm_; }
    TMapForm& MapForm() { return *mapForm_; }
    TRChoosing& RChoosing() { return *rChoosing_; }

  private:
    ErrorReporter errors_;
    std::unique_ptr<TKMapping> kMapping_;
    std::unique_ptr<TForm3> form3_;
    std::unique_ptr<TFileForm> fileForm_;
    std::unique_ptr<TMapForm> mapForm_;
    std::unique_ptr<TRChoosing> rChoosing_;
};

}  // namespace tessaly::ui
