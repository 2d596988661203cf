// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "ui/background_work.h"
#include "ui/error_reporter.h"
#include "ui/file_dialog.h"
#include "ui/mapping_session.h"

class QLabel;
class QPushButton;

namespace tessaly::ui {

// Under Locate in the map window: the line naming the insert in force,
// Insert..., which reads one from a sequence file or takes it away, and
// Locate Settings..., which sets how the gel is read and what change is
// sought. What they set is the session's, where Locate reads it.
class LocateControls : public QWidget {
    Q_OBJECT

  public:
    // `window` is the map window, over which the dialogs open; `work` runs
    // the splitting of a record file off the event thread.
    LocateControls(QWidget* window, MappingSession& session, UserDialogs& dialogs,
                   ErrorReporter& errors, BackgroundWork& work);

    void InsertButtonClick();
    void LocateSettingsButtonClick();

    QLabel* InsertLabel;
    QPushButton* InsertButton;
    QPushButton* LocateSettingsButton;
    FileDialog InsertDialog;

  private:
    void ShowInsert();
    // Reads the insert from the file the user chooses; nothing changes when
    // the user cancels or the read fails.
    void ChooseInsert();
    // Back to an insert of unknown letters, and the kind and length set
    // before it.
    void DropInsert();

    QWidget* window_;
    MappingSession& session_;
    UserDialogs& dialogs_;
    BackgroundWork& work_;
};

}  // namespace tessaly::ui
