// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Unit1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeView>
#include <QVBoxLayout>
#include <filesystem>
#include <memory>
#include <optional>

#include "analysis/feature_overlap.h"
#include "analysis/gel_lanes.h"
#include "analysis/region_builder.h"
#include "analysis/region_provenance.h"
#include "domain/error.h"
#include "domain/size_rule.h"
#include "files/conditions_file.h"
#include "files/fragment_export.h"
#include "files/memory_budget.h"
#include "files/path_names.h"
#include "files/sequence_file.h"
#include "ui/Filez.h"
#include "ui/Map.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/controls.h"
#include "ui/data_folders.h"
#include "ui/handlers.h"
#include "ui/item_views.h"
#include "ui/text_codec.h"

namespace tessaly::ui {

namespace {

constexpr int kListColumnWidth = 80;

constexpr const char* kSequenceChanged = "The sequence has changed since this map was built.";

constexpr const char* kSequenceFilter =
    "Sequences|*.SEQ|GenBank|*.gb;*.gbk;*.genbank;*.gbff|FASTA|*.fa;*.fasta;*.fna;*.fas;*.ffn|"
    "EMBL|*.embl;*.emb|All files|*";

// The features that overlap a stretch, in file order, as one line.
std::string FeatureLine(const std::vector<Feature>& features, const Region& region) {
    std::string line;
    for (const std::size_t index : FeaturesOverlapping(features, region)) {
        line += (line.empty() ? "" : "; ") + FeatureText(features[index]);
    }
    return line;
}

// One line per checked entry, in list order, naming its fragment that holds
// the region: "DraI: fragment 2308..2900, size 592"; a closing fragment
// reads "fragment 4500..120 across the origin, size 725". Then one line per
// feature of the sequence that overlaps the region.
std::vector<std::string> ProvenanceLines(const Sequence& sequence, const ConditionsList& conditions,
                                         const DigestOptions& digest,
                                         const std::vector<Feature>& features,
                                         const Region& region) {
    std::vector<std::string> lines;
    for (const EntryProvenance& entry : ExplainRegions(sequence, conditions, {region}, digest)) {
        std::string line = conditions.entries[entry.entryIndex].name + ": ";
        const std::optional<WholeFragment>& fragment = entry.holding.front();
        if (!fragment) {
            line += "no fragment holds this region";
        } else {
            line += "fragment " + std::to_string(fragment->first) + ".." +
                    std::to_string(fragment->last);
            // Only the closing fragment ends at or before where it starts;
            // a linear molecule has none.
            if (!digest.linear && fragment->first >= fragment->last) {
                line += " across the origin";
            }
            line += ", size " + std::to_string(fragment->size);
        }
        lines.push_back(std::move(line));
    }
    for (const std::size_t index : FeaturesOverlapping(features, region)) {
        lines.push_back("Feature: " + FeatureText(features[index]));
    }
    return lines;
}

}  // namespace

TKMapping::TKMapping(UserDialogs& dialogs, ErrorReporter& errors)
    : OpenDialog1(dialogs, FileDialogKind::Open),
      SaveDialog1(dialogs, FileDialogKind::Save),
      dialogs_(dialogs),
      errors_(errors),
      conditionsModel_(conditions_, {kColumnCount, false, false}),
      mapMemoryBudget_([] { return MapMemoryBudget(); }) {
    setObjectName("KMapping");
    setWindowTitle("Tessaly");
    resize(491, 362);
    BuildControls();
    ConnectHandlers();
    FormCreate();
}

void TKMapping::BuildControls() {
    Label1 = NamedLabel(this, "Label1", "File to Analyse");
    SeqFileEdit = new QLineEdit(this);
    SeqFileEdit->setObjectName("SeqFileEdit");
    ListView1 = MakeReportList(this, "ListView1", &conditionsModel_);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->header()->setDefaultSectionSize(kListColumnWidth);
    for (int column = 0; column < kColumnCount; ++column) {
        ListView1->header()->resizeSection(column, kListColumnWidth);
    }
    AddButton = NamedButton(this, "AddButton", "Add Enzyme(s)");
    RedButton = NamedButton(this, "RedButton", "Edit");
    DelButton = NamedButton(this, "DelButton", "Delete");
    ChangeButton = NamedButton(this, "ChangeButton", "Change");
    MapButton = NamedButton(this, "MapButton", "Build Map");
    SaveButton = NamedButton(this, "SaveButton", "Save Fragment");
    SelectAllButton = NamedButton(this, "SelectAllButton", "Select All");
    // Off at start, so that a map is what the written steps give unless the
    // user asks for each stretch once.
    DistinctCheckBox = NamedCheckBox(this, "DistinctCheckBox", "Distinct regions");
    DistinctCheckBox->setToolTip(
        "List each stretch once: where several enzymes cut at one position, that position is "
        "otherwise repeated for every way their fragments meet there.");
    // Set from each loaded record's topology; raw and FASTA files are
    // circular.
    LinearCheckBox = NamedCheckBox(this, "LinearCheckBox", "Linear molecule");
    LinearCheckBox->setToolTip(
        "The molecule has two ends: no site runs across them, and they cut like sites at "
        "position 1 and past the last position.");
    // Off at start, so that sites are searched on the given strand only.
    BothStrandsCheckBox = NamedCheckBox(this, "BothStrandsCheckBox", "Both strands");
    BothStrandsCheckBox->setToolTip(
        "Also find each site where its reverse complement lies on the given strand: a site "
        "that is not a palindrome (BsaI GGTCTC) is otherwise missed on the other strand.");
    OpenRFLButton = NamedButton(this, "OpenRFLButton", "Open RFL");
    SaveRFLButton = NamedButton(this, "SaveRFLButton", "Save RFL");

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(SeqFileEdit, 1, 0);
    grid->addWidget(ChangeButton, 1, 1);
    grid->addWidget(SaveButton, 2, 1);
    grid->addWidget(ListView1, 3, 0);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {AddButton, RedButton, DelButton, MapButton, SelectAllButton}) {
        buttons->addWidget(button);
    }
    for (QCheckBox* box : {DistinctCheckBox, LinearCheckBox, BothStrandsCheckBox}) {
        buttons->addWidget(box);
    }
    buttons->addStretch();
    grid->addLayout(buttons, 3, 1);
    auto* files = new QHBoxLayout;
    files->addWidget(OpenRFLButton);
    files->addWidget(SaveRFLButton);
    files->addStretch();
    grid->addLayout(files, 4, 0);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(0, 1);

    SetTabOrder({ListView1, AddButton, RedButton, DelButton, SeqFileEdit, ChangeButton, MapButton,
                 SaveButton, SelectAllButton, DistinctCheckBox, LinearCheckBox, BothStrandsCheckBox,
                 OpenRFLButton, SaveRFLButton});
}

void TKMapping::ConnectHandlers() {
    ConnectClick(ChangeButton, errors_, this, [this] { ChangeButtonClick(); });
    ConnectClick(AddButton, errors_, this, [this] { AddButtonClick(); });
    ConnectClick(RedButton, errors_, this, [this] { RedButtonClick(); });
    ConnectClick(DelButton, errors_, this, [this] { DelButtonClick(); });
    ConnectClick(SelectAllButton, errors_, this, [this] { SelectAllButtonClick(); });
    ConnectClick(MapButton, errors_, this, [this] { MapButtonClick(); });
    ConnectClick(SaveButton, errors_, this, [this] { SaveButtonClick(); });
    ConnectClick(OpenRFLButton, errors_, this, [this] { OpenRFLButtonClick(); });
    ConnectClick(SaveRFLButton, errors_, this, [this] { SaveRFLButtonClick(); });
    ConnectColumnClick(ListView1, errors_, this,
                       [this](int column) { ListView1ColumnClick(column); });
    // The chooser counts cuts as these boxes read the sequence.
    for (QCheckBox* box : {LinearCheckBox, BothStrandsCheckBox}) {
        connect(box, &QCheckBox::toggled, this,
                [this] { errors_.Run(this, [this] { RefreshChooserCuts(); }); });
    }
}

void TKMapping::FormCreate() {
    std::error_code ignored;
    workFolder_ = std::filesystem::current_path(ignored).string();
}

std::string TKMapping::SequenceFileText() const {
    return FromQt(SeqFileEdit->text());
}

DigestOptions TKMapping::Digest() const {
    return {.linear = LinearCheckBox->isChecked(), .bothStrands = BothStrandsCheckBox->isChecked()};
}

void TKMapping::ChangeButtonClick() {
    OpenDialog1.SetPlace(DataFolder(workFolder_, "SEQ"), kSequenceFilter, "SEQ");
    OpenDialog1.ClearFileName();
    if (!OpenDialog1.Execute(this)) {
        return;
    }
    const std::string path = OpenDialog1.FileName();
    const QString shownBefore = SeqFileEdit->text();
    SeqFileEdit->setText(ToQt(FileNameOf(path)));
    // A failed load empties the sequence, so it counts as a change whatever
    // its outcome; only a record choice the user cancels leaves the
    // sequence, and the box, as they were.
    ++sequenceLoads_;
    bool loaded = false;
    try {
        loaded = LoadSequenceFile(
            path,
            [&](const std::vector<RecordSummary>& records) { return ChooseRecord(path, records); },
            sequence_, facts_, *peers_.progress);
    } catch (...) {
        RefreshChooserCuts();  // the failed load left no sequence to count on
        throw;
    }
    if (!loaded) {
        --sequenceLoads_;
        SeqFileEdit->setText(shownBefore);
        return;
    }
    {
        // One count for the new sequence, not one more for the box.
        const QSignalBlocker quiet(LinearCheckBox);
        LinearCheckBox->setChecked(facts_.topology == Topology::Linear);
    }
    RefreshChooserCuts();
}

void TKMapping::RefreshChooserCuts() {
    if (peers_.chooser != nullptr) {
        peers_.chooser->RefreshCuts();
    }
}

std::optional<std::size_t> TKMapping::ChooseRecord(const std::string& path,
                                                   const std::vector<RecordSummary>& records) {
    ItemChoiceSettings settings{
        "Choose Record",
        FileNameOf(path) + " holds " + std::to_string(records.size()) + " records. Load which one?",
        {}};
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string& name = records[i].name;
        settings.items.push_back(std::to_string(i + 1) + ". " +
                                 (name.empty() ? "(no name)" : name) + ", " +
                                 std::to_string(records[i].length) + " bases");
    }
    return dialogs_.ChooseItem(this, settings);
}

void TKMapping::AddButtonClick() {
    peers_.chooser->ShowModal();
}

void TKMapping::RedButtonClick() {
    peers_.editor->Fill(conditions_.entries);
    peers_.editor->show();
    peers_.editor->raise();
    peers_.editor->activateWindow();
}

void TKMapping::DelButtonClick() {
    std::vector<bool> selected(conditions_.entries.size(), false);
    for (const QModelIndex& row : ListView1->selectionModel()->selectedRows()) {
        selected[static_cast<std::size_t>(row.row())] = true;
    }
    conditionsModel_.DeleteRows(selected);
}

void TKMapping::SelectAllButtonClick() {
    conditionsModel_.ToggleAll();
}

void TKMapping::ListView1ColumnClick(int column) {
    conditionsModel_.Order(column);
}

void TKMapping::MapButtonClick() {
    const DigestOptions digest = Digest();
    const RegionList regions = BuildRegions(sequence_, conditions_,
                                            {.distinct = DistinctCheckBox->isChecked(),
                                             .memoryBudget = mapMemoryBudget_(),
                                             .digest = digest});
    peers_.map->ShowRegions(regions, SequenceLength(sequence_), ExplainerOfThisBuild(digest),
                            FeatureNamerOfThisBuild());
    peers_.map->ShowGel(GelMakerOfThisBuild(digest));
}

RegionExplainer TKMapping::ExplainerOfThisBuild(const DigestOptions& digest) const {
    // The table and the picture each hold the explainer; they share one copy.
    return
        [&sequence = sequence_, &facts = facts_, &loads = sequenceLoads_, builtOn = sequenceLoads_,
         digest,
         conditions = std::make_shared<const ConditionsList>(conditions_)](const Region& region) {
            if (loads != builtOn) {
                return std::vector<std::string>{kSequenceChanged};
            }
            return ProvenanceLines(sequence, *conditions, digest, facts.features, region);
        };
}

TMapForm::GelMaker TKMapping::GelMakerOfThisBuild(const DigestOptions& digest) const {
    return [&sequence = sequence_, &loads = sequenceLoads_, builtOn = sequenceLoads_, digest,
            conditions = conditions_] {
        if (loads != builtOn) {
            throw Error(std::string(kSequenceChanged) + " Build the map again to see its gel.");
        }
        return BuildGelLanes(sequence, conditions, digest);
    };
}

FeatureNamer TKMapping::FeatureNamerOfThisBuild() const {
    return
        [&facts = facts_, &loads = sequenceLoads_, builtOn = sequenceLoads_](const Region& region) {
            return loads == builtOn ? FeatureLine(facts.features, region) : std::string();
        };
}

void TKMapping::SaveButtonClick() {
    const int32_t first = ParseCoordinate(
        InputBox(dialogs_, this, "First Coordinate", "\nInput First Coordinate", "0"));
    const int32_t second = ParseCoordinate(
        InputBox(dialogs_, this, "Second Coordinate", "\nInput Second Coordinate", "0"));
    const int64_t count = FragmentCount(first, second);
    if (!SaveDialog1.Execute(this)) {
        return;
    }
    ExportFragment(sequence_, first, count, SaveDialog1.FileName());
}

void TKMapping::OpenRFLButtonClick() {
    OpenDialog1.SetPlace(DataFolder(workFolder_, "RFL"), "Fragment Length Files|*.RFL", "RFL");
    OpenDialog1.ClearFileName();
    if (!OpenDialog1.Execute(this)) {
        return;
    }
    conditionsModel_.ReadConditions(OpenDialog1.FileName());
}

void TKMapping::SaveRFLButtonClick() {
    SaveDialog1.SetPlace(DataFolder(workFolder_, "RFL"), "Conditions|*.RFL", "RFL");
    if (!SaveDialog1.Execute(this)) {
        return;
    }
    WriteConditionsFile(SaveDialog1.FileName(), conditions_);
}

void TKMapping::closeEvent(QCloseEvent* event) {
    event->accept();
    QCoreApplication::quit();
}

}  // namespace tessaly::ui
