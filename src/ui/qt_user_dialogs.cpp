// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt_user_dialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QVBoxLayout>

#include "ui/locate_settings_dialog.h"
#include "ui/text_codec.h"

namespace tessaly::ui {

namespace {

// About what a window manager's title bar keeps for its icon and buttons.
constexpr int kTitleBarButtons = 160;

}  // namespace

QStringList NameFiltersOf(const std::string& filter) {
    const QStringList parts = ToQt(filter).split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        filters.append(parts[i] + " (" + patterns + ")");
    }
    return filters;
}

std::optional<std::string> QtUserDialogs::ChooseFile(QWidget* parent, FileDialogKind kind,
                                                     const FileDialogSettings& settings) {
    QFileDialog dialog(parent, ToQt(settings.title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // The type box shows the description alone ("Sequences"), as written.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(kind == FileDialogKind::Open ? QFileDialog::AcceptOpen
                                                      : QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setSizeGripEnabled(true);
    if (!settings.initialFolder.empty()) {
        dialog.setDirectory(ToQt(settings.initialFolder));
    }
    if (!settings.filter.empty()) {
        dialog.setNameFilters(NameFiltersOf(settings.filter));
    }
    dialog.setDefaultSuffix(ToQt(settings.defaultExtension));
    if (!settings.fileName.empty()) {
        dialog.selectFile(ToQt(settings.fileName));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return FromQt(dialog.selectedFiles().front());
}

std::optional<std::string> QtUserDialogs::AskText(QWidget* parent,
                                                  const InputBoxSettings& settings) {
    QDialog box(parent);
    box.setWindowTitle(ToQt(settings.caption));
    // Wide enough that the title bar shows the whole caption beside its
    // buttons.
    box.setMinimumWidth(box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarButtons);
    auto* prompt = new QLabel(ToQt(settings.prompt), &box);
    auto* edit = new QLineEdit(ToQt(settings.defaultText), &box);
    edit->setMaxLength(settings.maxLength);
    edit->selectAll();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(prompt);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    if (box.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return FromQt(edit->text());
}

std::optional<std::size_t> QtUserDialogs::ChooseItem(QWidget* parent,
                                                     const ItemChoiceSettings& settings) {
    QDialog box(parent);
    box.setWindowTitle(ToQt(settings.caption));
    auto* prompt = new QLabel(ToQt(settings.prompt), &box);
    auto* list = new QListWidget(&box);
    list->setObjectName("ItemList");
    for (const std::string& item : settings.items) {
        list->addItem(ToQt(item));
    }
    list->setCurrentRow(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &box, &QDialog::accept);
    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(prompt);
    layout->addWidget(list);
    layout->addWidget(buttons);
    if (box.exec() != QDialog::Accepted || list->currentRow() < 0) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(list->currentRow());
}

std::optional<LocateSettingsForm> QtUserDialogs::AskLocateSettings(
    QWidget* parent, const LocateSettingsForm& shown) {
    LocateSettingsDialog dialog(parent, shown);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.Form();
}

UnsavedAnswer QtUserDialogs::AskToSave(QWidget* parent, const std::string& caption,
                                       const std::string& text) {
    QMessageBox box(QMessageBox::Warning, ToQt(caption), ToQt(text),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
        case QMessageBox::Save:
            return UnsavedAnswer::Save;
        case QMessageBox::Discard:
            return UnsavedAnswer::Discard;
        default:
            return UnsavedAnswer::Cancel;
    }
}

void QtUserDialogs::ShowError(QWidget* parent, const std::string& caption,
                              const std::string& text) {
    QMessageBox box(QMessageBox::Critical, ToQt(caption), ToQt(text), QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace tessaly::ui
