// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <string>

#include "ui/locate_settings_form.h"

class QComboBox;
class QLineEdit;

namespace tessaly::ui {

// The real Locate settings dialog: the tolerance, the smallest band, the
// kind of change and its length, as typed. A length belongs to an insertion
// or a deletion, so it is cleared and closed to typing while any change is
// sought; with an insert in force the change is its insertion, of its
// length, shown and closed to typing.
class LocateSettingsDialog : public QDialog {
  public:
    LocateSettingsDialog(QWidget* parent, const LocateSettingsForm& shown);

    // What the fields hold now.
    LocateSettingsForm Form() const;

  private:
    void FollowChange();

    QLineEdit* tolerance_;
    QLineEdit* smallest_;
    QComboBox* change_;
    QLineEdit* length_;
    std::string insert_;
};

}  // namespace tessaly::ui
