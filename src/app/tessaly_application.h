// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

namespace tessaly::ui {
class ErrorReporter;
}

namespace tessaly {

// The application object. Handlers report their own failures; notify() is
// the last line, so that nothing thrown while an event is delivered ever
// unwinds through Qt's event loop.
class TessalyApplication : public QApplication {
    Q_OBJECT

  public:
    TessalyApplication(int& argc, char** argv);
    void SetErrorReporter(ui::ErrorReporter* errors) { errors_ = errors; }
    bool notify(QObject* receiver, QEvent* event) override;

  private:
    ui::ErrorReporter* errors_ = nullptr;
};

}  // namespace tessaly
