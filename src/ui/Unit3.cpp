// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Unit3.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "ui/controls.h"
#include "ui/fixed_column_grid.h"
#include "ui/handlers.h"
#include "ui/item_views.h"

namespace tessaly::ui {

TForm3::TForm3(MappingSession& session, ErrorReporter& errors)
    : QWidget(nullptr, Qt::Window), session_(session), errors_(errors) {
    setObjectName("Form3");
    setWindowTitle("Edition of Search Conditions");
    resize(435, 300);
    REditing = new FixedColumnGrid(this);
    REditing->setObjectName("REditing");
    REditing->setModel(&grid_);
    REditing->verticalHeader()->hide();
    REditing->horizontalHeader()->setDefaultSectionSize(80);
    REditing->horizontalHeader()->setSectionsClickable(false);
    REditing->verticalHeader()->setDefaultSectionSize(18);
    REditing->setShowGrid(true);
    REditing->setSelectionMode(QAbstractItemView::ContiguousSelection);
    REditing->setSelectionBehavior(QAbstractItemView::SelectItems);
    REditing->setEditTriggers(QAbstractItemView::AllEditTriggers);
    REditing->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    REditing->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Button1 =
        NamedButton(this, "Button1", "&OK", "Keep the edits in the conditions list and close");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(REditing, 1);
    layout->addWidget(Button1, 0, Qt::AlignLeft);
    ConnectClick(Button1, errors_, this, [this] { Button1Click(); });
}

void TForm3::keyPressEvent(QKeyEvent* event) {
    // Escape reaches the window only when no cell is being edited (the cell
    // takes it to undo its edit), and closes it as its close box does: the
    // edits are dropped, and the next Edit fills the grid from the list.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm3::Fill(const std::vector<EnzymeEntry>& entries) {
    grid_.Fill(entries);
}

int TForm3::RowCount() const {
    return grid_.rowCount() + 1;
}

std::string TForm3::Cell(int column, int row) const {
    if (row == 0) {
        return kConditionsColumnCaptions[static_cast<std::size_t>(column)];
    }
    return grid_.Rows()[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column)];
}

void TForm3::Button1Click() {
    CommitPendingEdit(*REditing);
    std::vector<EnzymeEntry> entries;
    for (const auto& row : grid_.Rows()) {
        if (!row[0].empty()) {
            entries.push_back({row[0], row[1], row[2], row[3], false});
        }
    }
    session_.ConditionsModel().ReplaceEntries(std::move(entries));
    close();
}

}  // namespace tessaly::ui
