// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ui/locate_settings_form.h"

class QWidget;

namespace tessaly::ui {

// What a file dialog is set up with; a setting a handler does not give
// keeps what the dialog's last use left. The filter is pairs of description
// and pattern separated by "|", as in "Sequences|*.SEQ".
struct FileDialogSettings {
    std::string title;
    std::string initialFolder;
    std::string fileName;
    std::string filter;
    std::string defaultExtension;

    friend bool operator==(const FileDialogSettings&, const FileDialogSettings&) = default;
};

enum class FileDialogKind { Open, Save };

struct InputBoxSettings {
    std::string caption;
    std::string prompt;
    std::string defaultText;
    int maxLength = 255;
};

// A modal list to pick one line from, the first one selected.
struct ItemChoiceSettings {
    std::string caption;
    std::string prompt;
    std::vector<std::string> items;
};

// What to do with unsaved work before it would be lost.
enum class UnsavedAnswer { Save, Discard, Cancel };

// Every modal question the windows ask goes through here, so that tests can
// answer them and check how they were set up.
class UserDialogs {
  public:
    virtual ~UserDialogs() = default;

    // The chosen path, or nothing when the user cancels.
    virtual std::optional<std::string> ChooseFile(QWidget* parent, FileDialogKind kind,
                                                  const FileDialogSettings& settings) = 0;
    // The typed text, or nothing when the user cancels.
    virtual std::optional<std::string> AskText(QWidget* parent,
                                               const InputBoxSettings& settings) = 0;
    // The index of the picked line, or nothing when the user cancels.
    virtual std::optional<std::size_t> ChooseItem(QWidget* parent,
                                                  const ItemChoiceSettings& settings) = 0;
    // The Locate settings as the user leaves them, or nothing when the user
    // cancels.
    virtual std::optional<LocateSettingsForm> AskLocateSettings(
        QWidget* parent, const LocateSettingsForm& shown) = 0;
    // Asks whether to save work that would otherwise be lost: Save (the
    // default), Discard or Cancel; closing the box cancels.
    virtual UnsavedAnswer AskToSave(QWidget* parent, const std::string& caption,
                                    const std::string& text) = 0;
    // A modal error box with one OK button.
    virtual void ShowError(QWidget* parent, const std::string& caption,
                           const std::string& text) = 0;
};

}  // namespace tessaly::ui
