// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include "domain/enzyme_entry.h"
#include "ui/background_work.h"
#include "ui/enzyme_list_model.h"
#include "ui/error_reporter.h"
#include "ui/file_dialog.h"
#include "ui/mapping_session.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace tessaly::ui {

// The enzyme chooser: a catalogue read from a list file, from which the
// checked enzymes are appended to the session's conditions list. Shown
// modally; it keeps its rows, marks and order from one showing to the next.
// It counts its entries' cuts again whenever the session's sequence or
// digest changes.
class TRChoosing : public QDialog {
    Q_OBJECT

  public:
    TRChoosing(MappingSession& session, UserDialogs& dialogs, ErrorReporter& errors);

    // Shows the window modally; control returns to the caller at once, and
    // the other windows take no input until it closes.
    void ShowModal();
    // Counts again how often each entry cuts the session's sequence, as its
    // digest reads it. With no sequence the Cuts column is empty.
    void RefreshCuts();
    const ConditionsList& ChooserList() const { return chooserList_; }
    EnzymeListModel& ChooserModel() { return chooserModel_; }

    void ChangeButtonClick();
    void SelectAllButtonClick();
    void ListView1ColumnClick(int column);
    void AddButtonClick();
    void CancelButtonClick();
    void CutsFilterBoxChange();

    // Which rows the filter shows, one flag per entry.
    std::vector<bool> ShownRows() const;

    QTreeView* ListView1;
    QLineEdit* RSetEdit;
    QPushButton* ChangeButton;
    QPushButton* AddButton;
    QPushButton* CancelButton;
    QPushButton* SelectAllButton;
    QComboBox* CutsFilterBox;
    QLineEdit* NameFilterEdit;
    QLabel* ShownCountLabel;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* WorkingLabel;
    FileDialog OpenEnzymeListDialog;

  private:
    void BuildControls();
    void ConnectHandlers();
    // Hides the rows the filter leaves out.
    void ApplyFilter();

    MappingSession& session_;
    ErrorReporter& errors_;
    ConditionsList chooserList_;
    EnzymeListModel chooserModel_;
    BackgroundWork work_{nullptr};  // the counts, off the event thread
};

}  // namespace tessaly::ui
