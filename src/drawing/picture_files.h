// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPainter>
#include <functional>
#include <memory>
#include <string>

class QGuiApplication;

namespace tessaly {

// Qt's GUI layer where no window runs (the command line), so that fonts can
// be found and measured: started, offscreen unless the caller chose a
// platform, for as long as this lives; nothing where a program with windows
// already runs one.
class OffscreenGui {
  public:
    OffscreenGui();
    ~OffscreenGui();
    OffscreenGui(const OffscreenGui&) = delete;
    OffscreenGui& operator=(const OffscreenGui&) = delete;

  private:
    int argc_ = 1;
    char name_[12] = "tessaly-cli";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> application_;
};

// What `paint` draws on a picture of width x height, as SVG bytes titled
// `title`. Throws an Error when the drawing cannot be made.
std::string SvgOf(int width, int height, const char* title,
                  const std::function<void(QPainter&)>& paint);

}  // namespace tessaly
