// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/locate_settings_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ui/text_codec.h"

namespace tessaly::ui {

namespace {

// In the order of SoughtChange.
constexpr const char* kChanges[] = {"Any change", "Insertion", "Deletion"};

QLineEdit* NamedEdit(QWidget* parent, const char* name, const std::string& text, const char* tip) {
    auto* edit = new QLineEdit(ToQt(text), parent);
    edit->setObjectName(name);
    edit->setToolTip(tip);
    return edit;
}

}  // namespace

LocateSettingsDialog::LocateSettingsDialog(QWidget* parent, const LocateSettingsForm& shown)
    : QDialog(parent), insert_(shown.insert) {
    setObjectName("LocateSettingsDialog");
    setWindowTitle("Locate Settings");
    tolerance_ = NamedEdit(this, "ToleranceEdit", shown.tolerance,
                           "How far a band's size may lie from the size of a fragment it holds, "
                           "in percent of the fragment: 0 to 50");
    smallest_ = NamedEdit(this, "SmallestEdit", shown.smallest,
                          "The smallest band the gel shows: shorter fragments may be missing");
    change_ = new QComboBox(this);
    change_->setObjectName("ChangeBox");
    change_->setToolTip(
        "The kind of change sought: one insertion, one deletion, or any of "
        "those and a base changed");
    for (const char* change : kChanges) {
        change_->addItem(change);
    }
    change_->setCurrentIndex(static_cast<int>(shown.change));
    length_ = NamedEdit(this, "LengthEdit", shown.length,
                        "The inserted or deleted length in bases, when it is known");
    length_->setPlaceholderText("unknown");
    auto* insert =
        new QLabel(insert_.empty() ? QString("Insert: none") : "Insert: " + ToQt(insert_), this);
    insert->setObjectName("InsertInForce");
    auto* fields = new QFormLayout;
    fields->addRow("&Tolerance (%):", tolerance_);
    fields->addRow("&Smallest band (bp):", smallest_);
    fields->addRow("&Change:", change_);
    fields->addRow("&Length (bases):", length_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(insert);
    layout->addWidget(buttons);
    // An insert decides the change: its insertion, of its length.
    change_->setEnabled(insert_.empty());
    FollowChange();
    connect(change_, &QComboBox::currentIndexChanged, this, [this] { FollowChange(); });
}

void LocateSettingsDialog::FollowChange() {
    const bool any = change_->currentIndex() == static_cast<int>(SoughtChange::Any);
    if (any) {
        length_->clear();
    }
    length_->setEnabled(!any && insert_.empty());
}

LocateSettingsForm LocateSettingsDialog::Form() const {
    return {.tolerance = FromQt(tolerance_->text()),
            .smallest = FromQt(smallest_->text()),
            .change = static_cast<SoughtChange>(change_->currentIndex()),
            .length = FromQt(length_->text()),
            .insert = insert_};
}

}  // namespace tessaly::ui
