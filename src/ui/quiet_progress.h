// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "domain/progress_sink.h"
#include "ui/input_blocker.h"

namespace tessaly::ui {

// The progress of a read too small to show a progress window for (an
// insert), which might still be a large file: between its chunks the event
// loop turns, so the windows repaint, and input is dropped meanwhile, as
// under the progress window.
class QuietProgress final : public ProgressSink {
  public:
    void Start() override { inputBlocker_.Install(); }
    void SetMaximum(int32_t) override {}
    void PumpEvents() override;
    void Step() override {}
    void Finish() override;

  private:
    InputBlocker inputBlocker_;
};

}  // namespace tessaly::ui
