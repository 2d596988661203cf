// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/background_work.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>
#include <atomic>
#include <exception>
#include <thread>

#include "ui/error_reporter.h"
#include "ui/input_blocker.h"

namespace tessaly::ui {

namespace {

// Often enough that the elapsed time moves in tenths.
constexpr int kTickMilliseconds = 100;

// The busy pointer and the working line, shown once the work has run a
// while and taken away again however it ends.
class BusyShow {
  public:
    explicit BusyShow(QLabel* line) : line_(line) {}
    BusyShow(const BusyShow&) = delete;
    BusyShow& operator=(const BusyShow&) = delete;
    ~BusyShow() {
        if (pointerSet_) {
            QApplication::restoreOverrideCursor();
        }
        if (line_ != nullptr) {
            line_->hide();
        }
    }

    void Update(qint64 elapsed) {
        if (!pointerSet_) {
            QApplication::setOverrideCursor(Qt::BusyCursor);
            pointerSet_ = true;
        }
        if (line_ != nullptr) {
            line_->setText(WorkingText(elapsed));
            line_->show();
        }
    }

  private:
    QLabel* line_;
    bool pointerSet_ = false;
};

// Handlers held for as long as the work runs, however it ends.
class HeldHandlers {
  public:
    explicit HeldHandlers(ErrorReporter* handlers) : handlers_(handlers) {
        if (handlers_ != nullptr) {
            handlers_->HoldHandlers();
        }
    }
    HeldHandlers(const HeldHandlers&) = delete;
    HeldHandlers& operator=(const HeldHandlers&) = delete;
    ~HeldHandlers() {
        if (handlers_ != nullptr) {
            handlers_->ReleaseHandlers();
        }
    }

  private:
    ErrorReporter* handlers_;
};

}  // namespace

QString WorkingText(qint64 milliseconds) {
    return QStringLiteral("Working... %1 s")
        .arg(static_cast<double>(milliseconds) / 1000.0, 0, 'f', 1);
}

void BackgroundWork::RunOnWorker(const std::function<void()>& work) {
    InputBlocker blocker;
    blocker.Install();
    const HeldHandlers held(handlers_);
    QElapsedTimer clock;
    clock.start();
    BusyShow busy(line_);
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        if (clock.elapsed() >= showAfter_) {
            busy.Update(clock.elapsed());
        }
    });
    ticks.start(kTickMilliseconds);
    if (showAfter_ == 0) {
        busy.Update(0);
    }
    std::exception_ptr failure;
    std::atomic<bool> done{false};
    QAbstractEventDispatcher* const events = QAbstractEventDispatcher::instance();
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        done.store(true, std::memory_order_release);
        // A wake given before the event thread waits ends its next wait.
        events->wakeUp();
    });
    // The event thread turns until the work is done, whatever else asks
    // the loops to end meanwhile (the application quitting): the work reads
    // what the windows hold.
    while (!done.load(std::memory_order_acquire)) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    worker.join();
    blocker.Remove();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace tessaly::ui
