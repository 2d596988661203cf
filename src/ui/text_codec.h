// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace tessaly::ui {

// The one place where the core's 8-bit texts meet Qt's strings, in the local
// 8-bit encoding. Models keep the core's bytes and convert only what is shown
// or typed, so an untouched text comes back byte for byte.
QString ToQt(std::string_view text);
std::string FromQt(const QString& text);

}  // namespace tessaly::ui
