// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/terminal_progress.h"

#include <string>

namespace tessaly {

namespace {

constexpr int kBarWidth = 40;

}  // namespace

void TerminalProgressSink::Start() {
    maximum_ = 0;
    progress_ = 0;
    shownPercentage_ = -1;
    Draw();
}

void TerminalProgressSink::SetMaximum(int32_t maximum) {
    maximum_ = maximum;
    progress_ = 0;
    Draw();
}

void TerminalProgressSink::Step() {
    if (progress_ < maximum_) {
        ++progress_;
    }
    Draw();
}

void TerminalProgressSink::Finish() {
    std::fprintf(terminal_, "\r%*s\r", kBarWidth + 16, "");
    std::fflush(terminal_);
}

void TerminalProgressSink::Draw() {
    const int percentage = ProgressPercentage(progress_, maximum_);
    if (percentage == shownPercentage_) {
        return;
    }
    shownPercentage_ = percentage;
    const int filled = percentage * kBarWidth / 100;
    const std::string bar = std::string(filled, '#') + std::string(kBarWidth - filled, '.');
    std::fprintf(terminal_, "\rReading [%s] %d%%", bar.c_str(), percentage);
    std::fflush(terminal_);
}

}  // namespace tessaly
