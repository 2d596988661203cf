// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include "ui/user_dialogs.h"

namespace tessaly::ui {

// The real dialogs: Qt's file dialog set up from the settings (no question
// before overwriting, a typed name of a missing file accepted), a small
// input box, a list to pick from, the Locate settings, and a critical
// message box.
class QtUserDialogs : public UserDialogs {
  public:
    std::optional<std::string> ChooseFile(QWidget* parent, FileDialogKind kind,
                                          const FileDialogSettings& settings) override;
    std::optional<std::string> AskText(QWidget* parent, const InputBoxSettings& settings) override;
    std::optional<std::size_t> ChooseItem(QWidget* parent,
                                          const ItemChoiceSettings& settings) override;
    std::optional<LocateSettingsForm> AskLocateSettings(QWidget* parent,
                                                        const LocateSettingsForm& shown) override;
    UnsavedAnswer AskToSave(QWidget* parent, const std::string& caption,
                            const std::string& text) override;
    void ShowError(QWidget* parent, const std::string& caption, const std::string& text) override;
};

// "Sequences|*.SEQ" as Qt writes it: "Sequences (*.SEQ)", one per pair.
QStringList NameFiltersOf(const std::string& filter);

}  // namespace tessaly::ui
