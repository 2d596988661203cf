// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Unit1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <optional>

#include "domain/error.h"
#include "domain/size_rule.h"
#include "files/conditions_file.h"
#include "files/enzyme_list_file.h"
#include "files/fragment_export.h"
#include "files/memory_budget.h"
#include "files/path_names.h"
#include "files/sequence_file.h"
#include "texts/locate_texts.h"
#include "texts/map_state_texts.h"
#include "ui/Filez.h"
#include "ui/Map.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/controls.h"
#include "ui/data_folders.h"
#include "ui/dropped_files.h"
#include "ui/error_reporter.h"
#include "ui/handlers.h"
#include "ui/item_views.h"
#include "ui/locating.h"
#include "ui/map_building.h"
#include "ui/sequence_choice.h"
#include "ui/text_codec.h"

namespace tessaly::ui {

namespace {

// Main window for a digest-mapping program: a list of enzyme conditions, the sequence to analyse
// and the buttons that build a map from both. The sequence, the conditions and the digest options
// live in the session; clicks, shortcuts and drops change it, and its signals come back to refresh
// the label and the boxes. Results go to the map window, which also sends back the request to
// locate a change. Long work runs through BackgroundWork, and a flag tracks conditions not yet
// saved, so that closing can ask first. The controls must exist before the handlers are connected.
constexpr int kListColumnWidth = 80;

constexpr const char* kUnsavedConditionsQuestion =
    "The conditions list has changed since it was last opened or saved. Save it before "
    "closing?";

}  // namespace

// The order of the body matters. BuildControls makes WorkingLabel, so work_ starts with nullptr
// and gets its real label only afterwards; ConnectHandlers and ShowWhatIsLoaded use the widgets as
// well. The memory budget is kept as a function, not a number, so each build asks for it afresh.
TKMapping::TKMapping(MappingSession& session, UserDialogs& dialogs, ErrorReporter& errors,
                     const ShownWindows& shown)
    : OpenDialog1(dialogs, FileDialogKind::Open),
      SaveDialog1(dialogs, FileDialogKind::Save),
      NextCatalogueDialog(dialogs, FileDialogKind::Open),
      session_(session),
      dialogs_(dialogs),
      errors_(errors),
      shown_(shown),
      mapMemoryBudget_([] { return MapMemoryBudget(); }),
      work_(nullptr) {
    setObjectName("KMapping");
    setWindowTitle("Tessaly");
    NextCatalogueDialog.Settings().title = "Catalogue for the Next Digest";
    resize(491, 362);
    // Qt delivers no drag or drop events to a widget without this, so dragEnterEvent and dropEvent
    // depend on it.
    setAcceptDrops(true);
    BuildControls();
    work_ = BackgroundWork(WorkingLabel, &errors_);
    ConnectHandlers();
    ShowWhatIsLoaded();
}

void TKMapping::BuildControls() {
    Label1 = NamedLabel(this, "Label1", "File to Analyse");
    SeqFileEdit = new QLineEdit(this);
    SeqFileEdit->setObjectName("SeqFileEdit");
    // The list is a view on the session's model and keeps no entries of its own, so the handlers
    // change the model and leave the view alone.
    ListView1 = MakeReportList(this, "ListView1", &session_.ConditionsModel());
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // DelButtonClick relies on this: selectedRows() returns only rows selected in every column, so
    // picking single cells would delete nothing.
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // No cell is edited in place; names, sites and size windows are changed in the editor window
    // that RedButton opens.
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->header()->setDefaultSectionSize(kListColumnWidth);
    for (int column = 0; column < kColumnCount; ++column) {
        ListView1->header()->resizeSection(column, kListColumnWidth);
    }
    AddButton = NamedButton(this, "AddButton", "&Add Enzyme(s)",
                            "Choose enzymes from a catalogue and add them to the list");
    RedButton = NamedButton(this, "RedButton", "&Edit",
                            "Edit the names, sites and size windows of the list in a table");
    DelButton = NamedButton(this, "DelButton", "&Delete",
                            "Take the selected entries out of the list (Delete)");
    ChangeButton =
        NamedButton(this, "ChangeButton", "&Change", "Load the sequence to analyse from a file");
    MapButton =
        NamedButton(this, "MapButton", "Build &Map",
                    "Map where every checked enzyme leaves one fragment inside its window (F5)");
    SaveButton = NamedButton(this, "SaveButton", "Save &Fragment",
                             "Write the bases between two coordinates to a file");
    SelectAllButton = NamedButton(this, "SelectAllButton", "&Select All",
                                  "Check every entry of the list, or uncheck them all");
    // Off at start, so that a map is what the written steps give unless the
    // user asks for each stretch once.
    DistinctCheckBox = NamedCheckBox(this, "DistinctCheckBox", "D&istinct regions");
    DistinctCheckBox->setToolTip(
        "List each stretch once: where several enzymes cut at one position, that position is "
        "otherwise repeated for every way their fragments meet there.");
    // Set from each loaded record's topology; raw and FASTA files are
    // circular.
    LinearCheckBox = NamedCheckBox(this, "LinearCheckBox", "&Linear molecule");
    LinearCheckBox->setToolTip(
        "The molecule has two ends: no site runs across them, and they cut like sites at "
        "position 1 and past the last position.");
    // Off at start, so that sites are searched on the given strand only.
    BothStrandsCheckBox = NamedCheckBox(this, "BothStrandsCheckBox", "&Both strands");
    BothStrandsCheckBox->setToolTip(
        "Also find each site where its reverse complement lies on the given strand: a site "
        "that is not a palindrome (BsaI GGTCTC) is otherwise missed on the other strand.");
    OpenRFLButton = NamedButton(this, "OpenRFLButton", "&Open RFL",
                                "Open a conditions list (*.RFL) in place of this one (Ctrl+O)");
    SaveRFLButton = NamedButton(this, "SaveRFLButton", "Save &RFL",
                                "Save the conditions list to a file (Ctrl+S)");
    // Under everything, last in the focus chain: what is loaded, as the box
    // above may be typed over.
    LoadedLabel = NamedLabel(this, "LoadedLabel", "");
    // Under it, while long work runs.
    WorkingLabel = NamedLabel(this, "WorkingLabel", "");
    WorkingLabel->hide();

    // Built with this window as parent, the grid becomes its layout. The two inner box layouts
    // have no parent until addLayout hands them to the grid, which then owns them.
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
    grid->addWidget(LoadedLabel, 5, 0, 1, 2);
    grid->addWidget(WorkingLabel, 6, 0, 1, 2);
    // Row 3 and column 0 meet at the list, so a larger window gives its extra space to the list
    // while the buttons keep their size.
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(0, 1);

    // The focus order differs from the order on screen: the list comes first, although the file
    // box stands above it.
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
    // Either box sends both options together, as SetDigest takes the whole DigestOptions. The
    // session's DigestChanged then refreshes the line that says what is loaded.
    for (QCheckBox* box : {LinearCheckBox, BothStrandsCheckBox}) {
        connect(box, &QCheckBox::toggled, this, [this] { session_.SetDigest(DigestOfBoxes()); });
    }
    // textChanged also fires for setText, so the session hears of names that LoadSequenceFrom puts
    // in the box as well as of typed ones.
    connect(SeqFileEdit, &QLineEdit::textChanged, this,
            [this](const QString& text) { session_.SetSequenceFileText(FromQt(text)); });
    connect(&session_, &MappingSession::SequenceChanged, this, [this] {
        ShowLoadedTopology();
        ShowWhatIsLoaded();
    });
    connect(&session_, &MappingSession::DigestChanged, this, [this] { ShowWhatIsLoaded(); });
    // Each change of the list counts as unsaved, whatever caused it. ReadConditionsFrom and
    // SaveConditions clear the flag once they have succeeded.
    connect(&session_, &MappingSession::ConditionsChanged, this,
            [this] { conditionsChanged_ = true; });
    // This option is not part of DigestOptions and is read only when a map is built. No session
    // signal reports it, so the map window is told directly that its map no longer matches.
    connect(DistinctCheckBox, &QCheckBox::toggled, this,
            [this] { shown_.map.MarkStale("the options were changed"); });
    ConnectShortcuts();
    // This is a plain signal and not a button click, so the handler is wrapped in errors_.Run
    // here. The map window is passed because the request came from there.
    connect(&shown_.map, &TMapForm::LocateRequested, this,
            [this] { errors_.Run(&shown_.map, [this] { LocateClick(); }); });
}

// The keys a desktop program answers: each presses its button, so it does
// exactly what the button does, failures included.
void TKMapping::ConnectShortcuts() {
    const auto press = [this](const QKeySequence& keys, QPushButton* button, QWidget* within) {
        auto* shortcut = new QShortcut(keys, within);
        // Delete is bound to the list with WidgetShortcut, so it removes entries only while the
        // list has the focus; in the file box the key still deletes text. The other keys work
        // anywhere in this window.
        shortcut->setContext(within == this ? Qt::WindowShortcut : Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
    };
    press(QKeySequence(Qt::Key_F5), MapButton, this);
    press(QKeySequence(QKeySequence::Save), SaveRFLButton, this);
    press(QKeySequence(QKeySequence::Open), OpenRFLButton, this);
    press(QKeySequence(Qt::Key_Delete), DelButton, ListView1);
}

DigestOptions TKMapping::DigestOfBoxes() const {
    return {.linear = LinearCheckBox->isChecked(), .bothStrands = BothStrandsCheckBox->isChecked()};
}

// Runs on SequenceChanged. With its signals unblocked, a changed box would emit toggled and send
// the options back through SetDigest while the session is still announcing the load.
void TKMapping::ShowLoadedTopology() {
    // The session has the topology already; the box only shows it.
    const QSignalBlocker quiet(LinearCheckBox);
    LinearCheckBox->setChecked(session_.Digest().linear);
}

// Everything here is read from the session, not from the file box or the check boxes, so the line
// stays true to the loaded sequence while the user types another name.
void TKMapping::ShowWhatIsLoaded() {
    const Sequence& sequence = session_.LoadedSequence();
    LoadedLabel->setText(
        ToQt(LoadedSequenceLine(session_.LoadedFileName(), session_.LoadedFacts(),
                                static_cast<int64_t>(sequence.size()), session_.Digest().linear)));
}

void TKMapping::ChangeButtonClick() {
    // OpenDialog1 also serves OpenRFLButtonClick, so folder, filter and extension are set before
    // each use, and the name left from the last use is cleared.
    OpenDialog1.SetPlace(DataFolder(session_.WorkFolder(), "SEQ"), kSequenceFilter, "SEQ");
    OpenDialog1.ClearFileName();
    if (!OpenDialog1.Execute(this)) {
        return;
    }
    LoadSequenceFrom(OpenDialog1.FileName());
}

// The name goes into the box before the load, and through textChanged into the session. The old
// text is put back if the load returns false; if it throws, the new name stays. The record
// callback captures path by reference, so it is valid only during this call.
void TKMapping::LoadSequenceFrom(const std::string& path) {
    const QString shownBefore = SeqFileEdit->text();
    SeqFileEdit->setText(ToQt(FileNameOf(path)));
    // Only a record choice the user cancels leaves the sequence, and the
    // box, as they were.
    const bool loaded = session_.LoadSequenceFile(
        path,
        [&](const std::vector<RecordSummary>& records) { return ChooseRecord(path, records); },
        shown_.progress, [this](const std::function<void()>& part) { work_.Run(part); });
    if (!loaded) {
        SeqFileEdit->setText(shownBefore);
    }
}

// Dropped files take the same path as those chosen with the buttons. A file of another kind is
// refused by throwing, which dropEvent hands to the error reporter.
void TKMapping::OpenDroppedFile(const std::string& path) {
    switch (KindOfDroppedFile(path)) {
        case DroppedFile::Conditions:
            ReadConditionsFrom(path);
            return;
        case DroppedFile::Sequence:
            LoadSequenceFrom(path);
            return;
        case DroppedFile::Other:
            throw Error(DropRefusal(FileNameOf(path)));
    }
}

// The result is the index of the chosen record, or empty when the user cancels, which makes
// LoadSequenceFrom restore the file box.
std::optional<std::size_t> TKMapping::ChooseRecord(const std::string& path,
                                                   const std::vector<RecordSummary>& records) {
    return dialogs_.ChooseItem(this, RecordChoice(path, records, "Load which one?"));
}

void TKMapping::AddButtonClick() {
    shown_.chooser.ShowModal();
}

void TKMapping::RedButtonClick() {
    // The editor is filled from the current list on each press, also when it is already open. It
    // is not modal, so raise and activateWindow bring forward a window that lies behind others.
    shown_.editor.Fill(session_.Conditions().entries);
    shown_.editor.show();
    shown_.editor.raise();
    shown_.editor.activateWindow();
}

void TKMapping::DelButtonClick() {
    // One flag per entry, with the view's row number used directly as the entry's index, so rows
    // and entries must keep the same order. With four entries and rows 1 and 3 selected, the flags
    // are false, true, false, true. Collecting them first means no row number shifts during the
    // deletion.
    std::vector<bool> selected(session_.Conditions().entries.size(), false);
    for (const QModelIndex& row : ListView1->selectionModel()->selectedRows()) {
        selected[static_cast<std::size_t>(row.row())] = true;
    }
    session_.ConditionsModel().DeleteRows(selected);
}

void TKMapping::SelectAllButtonClick() {
    session_.ConditionsModel().ToggleAll();
}

void TKMapping::ListView1ColumnClick(int column) {
    session_.ConditionsModel().Order(column);
}

void TKMapping::MapButtonClick() {
    // An empty result means there is no map to show, and the map window then keeps what it had.
    std::optional<BuiltMap> map =
        BuildMapOf(session_, DistinctCheckBox->isChecked(), mapMemoryBudget_(), work_);
    if (map) {
        shown_.map.ShowMap(std::move(*map));
    }
}

// The windows go into the conditions list, the candidates into the map
// window; then the enzyme chooser's catalogue (or one opened for it, when
// the chooser holds none) offers its best next digests, one of which may
// join the list.
void TKMapping::LocateClick() {
    BackgroundWork& work = shown_.map.Work();
    const uint64_t budget = mapMemoryBudget_();
    // Noted before the work starts, because another sequence may be loaded while it runs. If the
    // number was 7 and is 8 afterwards, the outcome is dropped before the list or the map is
    // touched.
    const uint64_t generation = session_.LoadGeneration();
    // One copy for the candidates and the next digests ranked from them.
    const LocateSettings settings = session_.Locating();
    LocateOutcome outcome = work.Run([&] { return LocateOnSession(session_, settings, budget); });
    if (session_.LoadGeneration() != generation) {
        return;  // made from a sequence no longer loaded
    }
    // The list is replaced before the map is shown: a note that the map is out of date lasts until
    // the next ShowMap, so one raised by this change does not remain over the new map.
    session_.ConditionsModel().ReplaceEntries(outcome.derived.entries);
    session_.SetLanesLocated(std::move(outcome.lanesRead));
    shown_.map.ShowMap(std::move(outcome.map));
    // Declared outside the if because catalogue may point to it until the end of the method;
    // inside the block it would be destroyed while still in use.
    ConditionsList opened;
    const ConditionsList* catalogue = &shown_.chooser.ChooserList();
    if (catalogue->entries.empty()) {
        NextCatalogueDialog.SetPlace(DataFolder(session_.WorkFolder(), "PATTERNS"),
                                     "Text Files|*.TXT", "TXT");
        // Cancelling here gives up only the offer of a next digest. The new windows and the map
        // are already in place and stay.
        if (!NextCatalogueDialog.Execute(&shown_.map)) {
            return;
        }
        ReadEnzymeList(NextCatalogueDialog.FileName(), opened);
        catalogue = &opened;
    }
    // Candidates and narrowing are still intact at this point, since only the lanes and the map
    // were moved out of the outcome above.
    const std::vector<NextDigest> ranked = work.Run([&] {
        return NextDigestsOf(session_, settings, catalogue->entries, outcome.candidates,
                             outcome.narrowing);
    });
    if (ranked.empty()) {
        throw Error("No enzyme of the catalogue would narrow the candidates");
    }
    OfferNextDigest(ranked, catalogue->entries);
}

void TKMapping::OfferNextDigest(const std::vector<NextDigest>& ranked,
                                const std::vector<EnzymeEntry>& catalogue) {
    ItemChoiceSettings choice{.caption = "Next Digest",
                              .prompt =
                                  "The digests that would narrow the candidates most. "
                                  "Add one to the conditions list:",
                              .items = {}};
    // Items are added in ranked order, so the number ChooseItem returns is also an index into
    // ranked, while entryIndex points into the catalogue. If the third item is chosen, ranked[2]
    // is taken, and an entryIndex of 17 there means catalogue[17].
    for (const NextDigest& next : ranked) {
        choice.items.push_back(NextDigestChoice(catalogue[next.entryIndex], next.left));
    }
    const auto chosen = dialogs_.ChooseItem(&shown_.map, choice);
    if (!chosen) {
        return;
    }
    const NextDigest& next = ranked[*chosen];
    // Works on a copy with the new entry appended, so the existing entries keep their places, and
    // hands the whole list to the model.
    std::vector<EnzymeEntry> entries = session_.Conditions().entries;
    entries.push_back(NextDigestEntry(catalogue[next.entryIndex], next));
    session_.ConditionsModel().ReplaceEntries(std::move(entries));
}

void TKMapping::SaveButtonClick() {
    const int32_t first = ParseCoordinate(
        InputBox(dialogs_, this, "First Coordinate", "\nInput First Coordinate", "0"));
    const int32_t second = ParseCoordinate(
        InputBox(dialogs_, this, "Second Coordinate", "\nInput Second Coordinate", "0"));
    // Held in 64 bits because the span between two int32_t values can exceed that type: from -2 to
    // 2147483647 it is 2147483649. The count is worked out before a file name is asked for.
    const int64_t count = FragmentCount(first, second);
    if (!SaveDialog1.Execute(this)) {
        return;
    }
    ExportFragment(session_.LoadedSequence(), first, count, SaveDialog1.FileName());
}

void TKMapping::OpenRFLButtonClick() {
    OpenDialog1.SetPlace(DataFolder(session_.WorkFolder(), "RFL"), "Fragment Length Files|*.RFL",
                         "RFL");
    OpenDialog1.ClearFileName();
    if (!OpenDialog1.Execute(this)) {
        return;
    }
    ReadConditionsFrom(OpenDialog1.FileName());
}

// The flag is cleared after the read, because a ConditionsChanged signal sent during the read sets
// it. Clearing it first would leave a freshly opened list marked as unsaved.
void TKMapping::ReadConditionsFrom(const std::string& path) {
    session_.ConditionsModel().ReadConditions(path);
    // A read that fails part way leaves the list changed.
    conditionsChanged_ = false;
}

void TKMapping::SaveRFLButtonClick() {
    SaveConditions();
}

// Returns true only once the file is written, and false when the dialog is cancelled. If writing
// throws, the flag stays set and closing the window will ask again.
bool TKMapping::SaveConditions() {
    SaveDialog1.SetPlace(DataFolder(session_.WorkFolder(), "RFL"), "Conditions|*.RFL", "RFL");
    if (!SaveDialog1.Execute(this)) {
        return false;
    }
    WriteConditionsFile(SaveDialog1.FileName(), session_.Conditions());
    conditionsChanged_ = false;
    return true;
}

void TKMapping::closeEvent(QCloseEvent* event) {
    if (conditionsChanged_ && !SavedOrDiscarded()) {
        event->ignore();
        return;
    }
    event->accept();
    // Ends the program explicitly: the map or editor window may still be open, and Qt would
    // otherwise keep running until the last window closes.
    QCoreApplication::quit();
}

// Asks before a changed conditions list is lost; true when it may go: saved,
// or discarded. A save that fails or is cancelled keeps the window open.
bool TKMapping::SavedOrDiscarded() {
    switch (dialogs_.AskToSave(this, kApplicationTitle, kUnsavedConditionsQuestion)) {
        case UnsavedAnswer::Discard:
            return true;
        case UnsavedAnswer::Cancel:
            return false;
        case UnsavedAnswer::Save:
            break;
    }
    // Stays false unless SaveConditions returns true, so an exception that errors_.Run reports has
    // the same effect as a cancelled dialog.
    bool saved = false;
    errors_.Run(this, [&] { saved = SaveConditions(); });
    return saved;
}

// Accepts anything that carries URLs, as Qt sends no drop for a drag that was not accepted. Number
// and kind are checked in dropEvent, where a refusal can be explained.
void TKMapping::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void TKMapping::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    event->acceptProposedAction();
    // Opening runs inside errors_.Run because an exception must not escape from a Qt event
    // handler.
    errors_.Run(this, [&] {
        // The size is tested first, so front() is never called on an empty list. Two files, or one
        // that is not local, are refused as a whole and nothing is opened.
        if (urls.size() != 1 || !urls.front().isLocalFile()) {
            throw Error(kDropOneFile);
        }
        OpenDroppedFile(FromQt(urls.front().toLocalFile()));
    });
}

}  // namespace tessaly::ui
