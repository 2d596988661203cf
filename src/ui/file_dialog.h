// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "ui/user_dialogs.h"

namespace tessaly::ui {

// A file dialog object that keeps its settings from one use to the next;
// after a successful run its file name is the chosen full path.
class FileDialog {
  public:
    FileDialog(UserDialogs& dialogs, FileDialogKind kind) : dialogs_(dialogs), kind_(kind) {}

    FileDialogSettings& Settings() { return settings_; }
    const FileDialogSettings& Settings() const { return settings_; }
    const std::string& FileName() const { return settings_.fileName; }

    // Where the dialog opens and what it lists; of the remembered file name
    // only the name is kept, without its folder.
    void SetPlace(std::string initialFolder, std::string filter, std::string defaultExtension);
    void ClearFileName() { settings_.fileName.clear(); }

    // Shows the dialog; false when the user cancels.
    bool Execute(QWidget* parent);

  private:
    UserDialogs& dialogs_;
    FileDialogKind kind_;
    FileDialogSettings settings_;
};

// The modal input box: the typed text, or the default when cancelled.
std::string InputBox(UserDialogs& dialogs, QWidget* parent, const std::string& caption,
                     const std::string& prompt, const std::string& defaultText);

}  // namespace tessaly::ui
