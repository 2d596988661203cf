// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/next_digest.h"
#include "files/sequence_file.h"
#include "ui/error_reporter.h"
#include "ui/file_dialog.h"
#include "ui/mapping_session.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace tessaly::ui {

class TForm3;
class TFileForm;
class TMapForm;
class TRChoosing;

// The main window: the sequence file box, the conditions list and the
// buttons from which every operation is reached. It works on the session it
// is given and shows the windows it is given.
class TKMapping : public QWidget {
    Q_OBJECT

  public:
    // The windows the main window's buttons show.
    struct ShownWindows {
        TForm3& editor;
        TFileForm& progress;
        TMapForm& map;
        TRChoosing& chooser;
    };

    TKMapping(MappingSession& session, UserDialogs& dialogs, ErrorReporter& errors,
              const ShownWindows& shown);
    // Where Build Map reads the memory its build may use, when it starts;
    // the machine's own budget unless a test gives another.
    void SetMapMemoryBudget(std::function<uint64_t()> budget) {
        mapMemoryBudget_ = std::move(budget);
    }

    MappingSession& Session() { return session_; }

    // Handlers.
    void ChangeButtonClick();
    void AddButtonClick();
    void RedButtonClick();
    void DelButtonClick();
    void SelectAllButtonClick();
    void ListView1ColumnClick(int column);
    void MapButtonClick();
    void SaveButtonClick();
    void OpenRFLButtonClick();
    void SaveRFLButtonClick();
    // The map window's Locate.
    void LocateClick();

    QTreeView* ListView1;
    QPushButton* AddButton;
    QPushButton* RedButton;
    QPushButton* DelButton;
    QLineEdit* SeqFileEdit;
    QPushButton* ChangeButton;
    QPushButton* MapButton;
    QPushButton* SaveButton;
    QPushButton* SelectAllButton;
    QCheckBox* DistinctCheckBox;
    QCheckBox* LinearCheckBox;
    QCheckBox* BothStrandsCheckBox;
    QPushButton* OpenRFLButton;
    QPushButton* SaveRFLButton;
    QLabel* Label1;
    QLabel* LoadedLabel;
    FileDialog OpenDialog1;
    FileDialog SaveDialog1;
    // The catalogue Locate ranks the next digest from, when the chooser
    // holds none.
    FileDialog NextCatalogueDialog;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildControls();
    void ConnectHandlers();
    void ConnectShortcuts();
    // The digest the check boxes ask for.
    DigestOptions DigestOfBoxes() const;
    // A load sets the Linear box from what its record says.
    void ShowLoadedTopology();
    // The line under the list: the file, record, length and topology.
    void ShowWhatIsLoaded();
    // Asks which record to load from a file of several.
    std::optional<std::size_t> ChooseRecord(const std::string& path,
                                            const std::vector<RecordSummary>& records);
    // Lists the ranked next digests; the one picked joins the conditions list.
    void OfferNextDigest(const std::vector<NextDigest>& ranked,
                         const std::vector<EnzymeEntry>& catalogue);

    MappingSession& session_;
    UserDialogs& dialogs_;
    ErrorReporter& errors_;
    ShownWindows shown_;
    std::function<uint64_t()> mapMemoryBudget_;
};

}  // namespace tessaly::ui
