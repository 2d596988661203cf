// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/error_reporter.h"

#include <new>

#include "domain/error.h"

namespace tessaly::ui {

std::string MessageOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return "Out of memory";
    } catch (const Error& error) {
        return error.Message();
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "Unknown error";
    }
}

void ErrorReporter::Run(QWidget* parent, const std::function<void()>& handler) noexcept {
    if (held_ > 0) {
        return;
    }
    try {
        handler();
    } catch (...) {
        Report(parent, std::current_exception());
    }
}

void ErrorReporter::Report(QWidget* parent, const std::exception_ptr& failure) noexcept {
    try {
        dialogs_.ShowError(parent, kApplicationTitle, WithFullStop(MessageOf(failure)));
    } catch (...) {
        // Nothing sensible is left to show a failure of the message box with.
    }
}

}  // namespace tessaly::ui
