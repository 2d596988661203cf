// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "ui/Filez.h"
#include "ui/Map.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/error_reporter.h"
#include "ui/mapping_session.h"

namespace tessaly::ui {

// The session and the five windows over it. The session comes first, so
// the work folder is the directory the program started in; each window
// then exists before the one that shows it, the main window last. The
// main window is the one shown at start and the one whose closing ends the
// program; the others start hidden.
class TessalyWindows {
  public:
    explicit TessalyWindows(UserDialogs& dialogs);

    ErrorReporter& Errors() { return errors_; }
    MappingSession& Session() { return session_; }

    TKMapping& KMapping() { return *kMapping_; }
    TForm3& Form3() { return *form3_; }
    TFileForm& FileForm() { return *fileForm_; }
    TMapForm& MapForm() { return *mapForm_; }
    TRChoosing& RChoosing() { return *rChoosing_; }

  private:
    ErrorReporter errors_;
    MappingSession session_;
    std::unique_ptr<TForm3> form3_;
    std::unique_ptr<TFileForm> fileForm_;
    std::unique_ptr<TMapForm> mapForm_;
    std::unique_ptr<TRChoosing> rChoosing_;
    std::unique_ptr<TKMapping> kMapping_;
};

}  // namespace tessaly::ui
