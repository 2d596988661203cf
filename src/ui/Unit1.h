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
#include "ui/background_work.h"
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
    // What runs Build Map off the event thread; tests set when it shows.
    BackgroundWork& Work() { return work_; }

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
    QLabel* WorkingLabel;
    FileDialog OpenDialog1;
    FileDialog SaveDialog1;
    // The catalogue Locate ranks the next digest from, when the chooser
    // holds none.
    FileDialog NextCatalogueDialog;

  protected:
    // Closing with a changed conditions list asks whether to save it first.
    void closeEvent(QCloseEvent* event) override;
    // A conditions list or a sequence file dropped on the window opens as
    // Open RFL or Change would open it.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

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
    void LoadSequenceFrom(const std::string& path);
    void ReadConditionsFrom(const std::string& path);
    void OpenDroppedFile(const std::string& path);
    // Save RFL's work; false when the user cancels the file dialog.
    bool SaveConditions();
    bool SavedOrDiscarded();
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
    BackgroundWork work_;
    // Since the list was last opened or saved.
    bool conditionsChanged_ = false;
};

}  // namespace tessaly::ui
