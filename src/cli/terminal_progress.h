// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>

#include "domain/progress_sink.h"

namespace tessaly {

// Draws a one-line progress bar on a terminal, redrawn only when the
// percentage changes, and wipes it at the end.
class TerminalProgressSink final : public ProgressSink {
  public:
    explicit TerminalProgressSink(std::FILE* terminal) : terminal_(terminal) {}

    void Start() override;
    void SetMaximum(int32_t maximum) override;
    void PumpEvents() override {}
    void Step() override;
    void Finish() override;

  private:
    void Draw();

    std::FILE* terminal_;
    int32_t maximum_ = 0;
    int32_t progress_ = 0;
    int shownPercentage_ = -1;
};

}  // namespace tessaly
