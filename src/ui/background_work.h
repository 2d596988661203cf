// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <utility>

class QLabel;

namespace tessaly::ui {
class ErrorReporter;
}

namespace tessaly::ui {

// Long work (a map, a gel, the chooser's counts, a search for the change)
// runs on a worker thread while the event loop goes on turning: windows
// repaint, and input is dropped as during a load, so that nothing runs
// against what the work reads. After half a second the pointer turns busy
// and the window's working line says "Working..." with the time so far.
// The work's failure is carried back and thrown again here, on the event
// thread, where the handler that asked for the work lets it reach the
// error reporter; nothing the work throws crosses a thread.
class BackgroundWork {
  public:
    // `line` is the window's working line, hidden while nothing runs;
    // `handlers`, when given, holds its handlers while the work runs.
    explicit BackgroundWork(QLabel* line, ErrorReporter* handlers = nullptr)
        : line_(line), handlers_(handlers) {}

    // Returns once `work` has ended, with what it returned, or throws what
    // it threw. The work must only read what the event thread leaves alone
    // meanwhile: input is dropped, so no handler runs until it ends.
    template <typename Work>
    auto Run(Work work) -> decltype(work()) {
        using Result = decltype(work());
        if constexpr (std::is_void_v<Result>) {
            RunOnWorker(work);
        } else {
            std::optional<Result> result;
            RunOnWorker([&] { result.emplace(work()); });
            return std::move(*result);
        }
    }

    // How long work runs before the busy pointer and the line show; tests
    // set 0 to see them at once.
    void SetShowAfter(int milliseconds) { showAfter_ = milliseconds; }

  private:
    void RunOnWorker(const std::function<void()>& work);

    QLabel* line_;
    ErrorReporter* handlers_;
    int showAfter_ = 500;
};

// The working line's text after `milliseconds`: "Working... 1.5 s".
QString WorkingText(qint64 milliseconds);

}  // namespace tessaly::ui
