// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/file_dialog.h"

#include "files/path_names.h"

namespace tessaly::ui {

void FileDialog::SetPlace(std::string initialFolder, std::string filter,
                          std::string defaultExtension) {
    settings_.initialFolder = std::move(initialFolder);
    // A remembered name with its folder would move the dialog there, away
    // from the folder it is given: only the name is offered again.
    settings_.fileName = FileNameOf(settings_.fileName);
    settings_.filter = std::move(filter);
    settings_.defaultExtension = std::move(defaultExtension);
}

bool FileDialog::Execute(QWidget* parent) {
    const auto chosen = dialogs_.ChooseFile(parent, kind_, settings_);
    if (!chosen) {
        return false;
    }
    settings_.fileName = *chosen;
    return true;
}

std::string InputBox(UserDialogs& dialogs, QWidget* parent, const std::string& caption,
                     const std::string& prompt, const std::string& defaultText) {
    const InputBoxSettings settings{caption, prompt, defaultText, 255};
    return dialogs.AskText(parent, settings).value_or(defaultText);
}

}  // namespace tessaly::ui
