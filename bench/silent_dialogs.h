// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "ui/user_dialogs.h"

namespace tessaly::bench {

// Nothing is asked while the windows are measured: every question is
// cancelled and every error is passed over.
class SilentDialogs : public ui::UserDialogs {
  public:
    std::optional<std::string> ChooseFile(QWidget*, ui::FileDialogKind,
                                          const ui::FileDialogSettings&) override {
        return std::nullopt;
    }
    std::optional<std::string> AskText(QWidget*, const ui::InputBoxSettings&) override {
        return std::nullopt;
    }
    std::optional<std::size_t> ChooseItem(QWidget*, const ui::ItemChoiceSettings&) override {
        return std::nullopt;
    }
    std::optional<ui::LocateSettingsForm> AskLocateSettings(
        QWidget*, const ui::LocateSettingsForm&) override {
        return std::nullopt;
    }
    ui::UnsavedAnswer AskToSave(QWidget*, const std::string&, const std::string&) override {
        return ui::UnsavedAnswer::Cancel;
    }
    void ShowError(QWidget*, const std::string&, const std::string&) override {}
};

}  // namespace tessaly::bench
