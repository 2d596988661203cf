// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Unit2.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <algorithm>

#include "analysis/cut_counts.h"
#include "domain/text_case.h"
#include "ui/controls.h"
#include "ui/data_folders.h"
#include "ui/handlers.h"
#include "ui/item_views.h"
#include "ui/text_codec.h"

namespace tessaly::ui {

TRChoosing::TRChoosing(MappingSession& session, UserDialogs& dialogs, ErrorReporter& errors)
    : OpenEnzymeListDialog(dialogs, FileDialogKind::Open),
      session_(session),
      errors_(errors),
      chooserModel_(chooserList_, {3, true, true, true}) {
    setObjectName("RChoosing");
    setWindowTitle("Choosing of Enzymes");
    setWindowModality(Qt::ApplicationModal);
    setSizeGripEnabled(true);
    resize(538, 336);
    OpenEnzymeListDialog.Settings().title = std::string("Choosing of Enzyme List");
    BuildControls();
    ConnectHandlers();
    ApplyFilter();
}

void TRChoosing::BuildControls() {
    Label1 = NamedLabel(this, "Label1", "Ezyme List");
    RSetEdit = new QLineEdit(this);
    RSetEdit->setObjectName("RSetEdit");
    ChangeButton =
        NamedButton(this, "ChangeButton", "&Change", "Open another catalogue of enzymes (*.TXT)");
    Label2 = NamedLabel(this, "Label2", "Enzymes:");
    ListView1 = MakeReportList(this, "ListView1", &chooserModel_);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectItems);
    ListView1->setEditTriggers(QAbstractItemView::SelectedClicked |
                               QAbstractItemView::EditKeyPressed);
    QHeaderView* header = ListView1->header();
    header->resizeSection(0, 200);
    header->resizeSection(1, 100);
    header->setSectionResizeMode(1, QHeaderView::Fixed);
    header->resizeSection(2, 60);
    // Only hides rows: Select All and Add then leave the hidden ones alone.
    CutsFilterBox = new QComboBox(this);
    CutsFilterBox->setObjectName("CutsFilterBox");
    CutsFilterBox->addItems({"All", "Cut once", "Cut twice", "Cut 1 to 3 times", "Do not cut"});
    CutsFilterBox->setToolTip("Show only the enzymes that cut the loaded sequence so often");
    CutsFilterBox->setEnabled(false);
    LimitColumnWidth(*header, 0, 100, 300);
    SelectAllButton = NamedButton(this, "SelectAllButton", "&Select All",
                                  "Check every enzyme shown, or uncheck them all");
    AddButton =
        NamedButton(this, "AddButton", "&Add", "Add the checked enzymes to the conditions list");
    CancelButton = NamedButton(this, "CancelButton", "Cance&l", "Close without adding (Escape)");
    AddButton->setAutoDefault(false);
    CancelButton->setAutoDefault(false);
    ChangeButton->setAutoDefault(false);
    SelectAllButton->setAutoDefault(false);
    // Type to show the enzymes whose names hold the text; like the cuts
    // filter it only hides rows.
    NameFilterEdit = new QLineEdit(this);
    NameFilterEdit->setObjectName("NameFilterEdit");
    NameFilterEdit->setPlaceholderText("Find by name");
    NameFilterEdit->setClearButtonEnabled(true);
    NameFilterEdit->setToolTip(
        "Show only the enzymes whose names hold this text, in any letter case");
    ShownCountLabel = NamedLabel(this, "ShownCountLabel", "");
    // Under the buttons, while the counts are made.
    WorkingLabel = NamedLabel(this, "WorkingLabel", "");
    WorkingLabel->hide();
    work_ = BackgroundWork(WorkingLabel, &errors_);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(RSetEdit, 1, 0);
    grid->addWidget(ChangeButton, 1, 1);
    auto* filters = new QHBoxLayout;
    filters->addWidget(Label2);
    filters->addWidget(NameFilterEdit, 1);
    grid->addLayout(filters, 2, 0);
    grid->addWidget(CutsFilterBox, 2, 1);
    grid->addWidget(ListView1, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SelectAllButton);
    buttons->addWidget(AddButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    grid->addLayout(buttons, 4, 0, 1, 2);
    grid->addWidget(ShownCountLabel, 5, 0, 1, 2);
    grid->addWidget(WorkingLabel, 6, 0, 1, 2);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(0, 1);

    SetTabOrder({ListView1, RSetEdit, ChangeButton, AddButton, CancelButton, SelectAllButton,
                 CutsFilterBox, NameFilterEdit});
}

void TRChoosing::ConnectHandlers() {
    ConnectClick(ChangeButton, errors_, this, [this] { ChangeButtonClick(); });
    ConnectClick(SelectAllButton, errors_, this, [this] { SelectAllButtonClick(); });
    ConnectClick(AddButton, errors_, this, [this] { AddButtonClick(); });
    ConnectClick(CancelButton, errors_, this, [this] { CancelButtonClick(); });
    ConnectColumnClick(ListView1, errors_, this,
                       [this](int column) { ListView1ColumnClick(column); });
    connect(CutsFilterBox, &QComboBox::currentIndexChanged, this,
            [this] { errors_.Run(this, [this] { CutsFilterBoxChange(); }); });
    connect(NameFilterEdit, &QLineEdit::textChanged, this,
            [this] { errors_.Run(this, [this] { ApplyFilter(); }); });
    for (const auto change : {&MappingSession::SequenceChanged, &MappingSession::DigestChanged}) {
        connect(&session_, change, this, [this] { errors_.Run(this, [this] { RefreshCuts(); }); });
    }
}

void TRChoosing::RefreshCuts() {
    const Sequence& sequence = session_.LoadedSequence();
    if (sequence.empty()) {
        chooserModel_.SetCuts(std::nullopt);
    } else {
        const DigestOptions digest = session_.Digest();
        const std::vector<int64_t> counts =
            work_.Run([&] { return CountCuts(sequence, chooserList_.entries, digest); });
        EnzymeListModel::CutsBySite bySite;
        for (std::size_t i = 0; i < counts.size(); ++i) {
            bySite.emplace(chooserList_.entries[i].site, counts[i]);
        }
        chooserModel_.SetCuts(std::move(bySite));
    }
    CutsFilterBox->setEnabled(!sequence.empty());
    ApplyFilter();
}

std::vector<bool> TRChoosing::ShownRows() const {
    std::vector<bool> shown(chooserList_.entries.size(), true);
    const std::string wanted = FoldAsciiCase(FromQt(NameFilterEdit->text()));
    for (std::size_t row = 0; row < shown.size() && !wanted.empty(); ++row) {
        shown[row] =
            FoldAsciiCase(chooserList_.entries[row].name).find(wanted) != std::string::npos;
    }
    const int filter = CutsFilterBox->isEnabled() ? CutsFilterBox->currentIndex() : 0;
    if (filter <= 0) {
        return shown;
    }
    static constexpr std::pair<int64_t, int64_t> kRanges[] = {{1, 1}, {2, 2}, {1, 3}, {0, 0}};
    const auto [least, most] = kRanges[filter - 1];
    for (std::size_t row = 0; row < shown.size(); ++row) {
        const std::optional<int64_t> cuts = chooserModel_.CutsOf(row);
        shown[row] = shown[row] && cuts && least <= *cuts && *cuts <= most;
    }
    return shown;
}

void TRChoosing::ApplyFilter() {
    const std::vector<bool> shown = ShownRows();
    for (std::size_t row = 0; row < shown.size(); ++row) {
        ListView1->setRowHidden(static_cast<int>(row), {}, !shown[row]);
    }
    const auto count = std::count(shown.begin(), shown.end(), true);
    ShownCountLabel->setText(QString("%1 of %2 enzymes shown").arg(count).arg(shown.size()));
}

void TRChoosing::CutsFilterBoxChange() {
    ApplyFilter();
}

void TRChoosing::ShowModal() {
    show();
    raise();
    activateWindow();
}

void TRChoosing::ChangeButtonClick() {
    OpenEnzymeListDialog.SetPlace(DataFolder(session_.WorkFolder(), "PATTERNS"), "Text Files|*.TXT",
                                  "TXT");
    if (!OpenEnzymeListDialog.Execute(this)) {
        return;
    }
    RSetEdit->setText(ToQt(OpenEnzymeListDialog.FileName()));
    chooserModel_.ReadEnzymes(OpenEnzymeListDialog.FileName());
    RefreshCuts();
}

void TRChoosing::SelectAllButtonClick() {
    chooserModel_.ToggleAmong(ShownRows());
}

void TRChoosing::ListView1ColumnClick(int column) {
    chooserModel_.Order(column);
    ApplyFilter();
}

void TRChoosing::AddButtonClick() {
    CommitPendingEdit(*ListView1);
    session_.ConditionsModel().AppendChosenAmong(chooserList_, ShownRows());
    close();
}

void TRChoosing::CancelButtonClick() {
    close();
}

}  // namespace tessaly::ui
