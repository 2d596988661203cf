// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <functional>
#include <string>

#include "ui/user_dialogs.h"

namespace tessaly::ui {

// The application's one top-level handler for failures: runs a handler and,
// when it throws, shows the message in a modal box captioned with the
// application title, then returns so the event loop goes on. Nothing that a
// handler throws gets past it into Qt.
class ErrorReporter {
  public:
    explicit ErrorReporter(UserDialogs& dialogs) : dialogs_(dialogs) {}

    // Runs the handler unless handlers are held.
    void Run(QWidget* parent, const std::function<void()>& handler) noexcept;
    void Report(QWidget* parent, const std::exception_ptr& failure) noexcept;

    // While long work runs, a handler that a timer starts (a mnemonic's
    // delayed click) is dropped as input is: it would run against what the
    // work reads. Holds nest.
    void HoldHandlers() { ++held_; }
    void ReleaseHandlers() { --held_; }

  private:
    UserDialogs& dialogs_;
    int held_ = 0;
};

// The message a failure shows, before the full-stop rule.
std::string MessageOf(const std::exception_ptr& failure);

inline constexpr const char* kApplicationTitle = "Tessaly";

}  // namespace tessaly::ui
