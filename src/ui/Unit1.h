// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "analysis/gel_lanes.h"
#include "domain/digest_options.h"
#include "domain/enzyme_entry.h"
#include "domain/sequence.h"
#include "domain/sequence_record.h"
#include "files/sequence_file.h"
#include "ui/enzyme_list_model.h"
#include "ui/error_reporter.h"
#include "ui/file_dialog.h"
#include "ui/region_table_model.h"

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
// buttons from which every operation is reached. It owns the sequence and
// the conditions list.
class TKMapping : public QWidget {
    Q_OBJECT

  public:
    struct Peers {
        TForm3* editor;
        TFileForm* progress;
        TMapForm* map;
        TRChoosing* chooser;
    };

    TKMapping(UserDialogs& dialogs, ErrorReporter& errors);
    void Connect(const Peers& peers) { peers_ = peers; }
    // Where Build Map reads the memory its build may use, when it starts;
    // the machine's own budget unless a test gives another.
    void SetMapMemoryBudget(std::function<uint64_t()> budget) {
        mapMemoryBudget_ = std::move(budget);
    }

    // What the other windows reach.
    EnzymeListModel& ConditionsModel() { return conditionsModel_; }
    const ConditionsList& Conditions() const { return conditions_; }
    const Sequence& LoadedSequence() const { return sequence_; }
    const SequenceFacts& LoadedFacts() const { return facts_; }
    // The digest the check boxes ask for now.
    DigestOptions Digest() const;
    const std::string& WorkFolder() const { return workFolder_; }
    std::string SequenceFileText() const;

    // Handlers.
    void FormCreate();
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
    FileDialog OpenDialog1;
    FileDialog SaveDialog1;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildControls();
    void ConnectHandlers();
    // Explains the regions of the map being built, with a copy of the
    // conditions as they are now and the sequence as long as no other file
    // has been loaded into it.
    RegionExplainer ExplainerOfThisBuild(const DigestOptions& digest) const;
    // Has the chooser count its entries' cuts on the sequence as it is now.
    void RefreshChooserCuts();
    // Gives the gel of the map being built, from a copy of the conditions as
    // they are now, as long as no other file has been loaded.
    std::function<std::vector<GelLane>()> GelMakerOfThisBuild(const DigestOptions& digest) const;
    // Names the loaded sequence's features that overlap a stretch.
    FeatureNamer FeatureNamerOfThisBuild() const;
    // Asks which record to load from a file of several.
    std::optional<std::size_t> ChooseRecord(const std::string& path,
                                            const std::vector<RecordSummary>& records);

    UserDialogs& dialogs_;
    ErrorReporter& errors_;
    Peers peers_{};
    std::string workFolder_;
    Sequence sequence_;
    SequenceFacts facts_;
    // Goes up each time a load replaces the sequence, so that an explainer
    // can tell that its map was built on an earlier one.
    uint64_t sequenceLoads_ = 0;
    ConditionsList conditions_;
    EnzymeListModel conditionsModel_;
    std::function<uint64_t()> mapMemoryBudget_;
};

}  // namespace tessaly::ui
