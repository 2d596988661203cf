// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/locate_controls.h"

#include <QLabel>
#include <QPushButton>
#include <optional>
#include <utility>

#include "ui/controls.h"
#include "ui/data_folders.h"
#include "ui/handlers.h"
#include "ui/insert_loading.h"
#include "ui/locate_settings_form.h"
#include "ui/locate_settings_lines.h"
#include "ui/quiet_progress.h"
#include "ui/sequence_choice.h"
#include "ui/text_codec.h"

namespace tessaly::ui {

namespace {

// The second line of the question Insert... asks with an insert in force.
constexpr std::size_t kNoInsert = 1;

}  // namespace

LocateControls::LocateControls(QWidget* window, MappingSession& session, UserDialogs& dialogs,
                               ErrorReporter& errors, BackgroundWork& work)
    : QWidget(window),
      InsertDialog(dialogs, FileDialogKind::Open),
      window_(window),
      session_(session),
      dialogs_(dialogs),
      work_(work) {
    setObjectName("LocateControls");
    InsertDialog.Settings().title = "Insert";
    // Under Open Gel and Save Gel, Type Bands and Locate.
    InsertLabel = NamedLabel(this, "InsertLabel", "");
    InsertLabel->setGeometry(0, 0, 188, 25);
    InsertButton = NamedButton(
        this, "InsertButton", "&Insert...",
        "Read the inserted sequence (a transposon, a cassette) from a sequence file, or take "
        "it away");
    InsertButton->setGeometry(192, 0, 100, 25);
    LocateSettingsButton =
        NamedButton(this, "LocateSettingsButton", "Locate S&ettings...",
                    "Set how Locate reads the gel and the kind and length of the change it seeks");
    LocateSettingsButton->setGeometry(320, 0, 120, 25);
    resize(440, 25);
    ConnectClick(InsertButton, errors, window_, [this] { InsertButtonClick(); });
    ConnectClick(LocateSettingsButton, errors, window_, [this] { LocateSettingsButtonClick(); });
    connect(&session_, &MappingSession::LocatingChanged, this, [this] { ShowInsert(); });
    ShowInsert();
}

void LocateControls::ShowInsert() {
    const LocateSettings& settings = session_.Locating();
    InsertLabel->setText(ToQt(InsertLine(settings)));
    // The line has room for a short name only.
    InsertLabel->setToolTip(settings.HasInsert() ? ToQt(settings.insert.path) : QString());
}

void LocateControls::LocateSettingsButtonClick() {
    const auto form = dialogs_.AskLocateSettings(window_, FormOf(session_.Locating()));
    if (form) {
        session_.SetLocating(SettingsOfForm(*form, session_.Locating()));
    }
}

void LocateControls::InsertButtonClick() {
    if (session_.Locating().HasInsert()) {
        const auto chosen = dialogs_.ChooseItem(
            window_, {.caption = "Insert",
                      .prompt = "Locate seeks the insertion of " +
                                InsertName(session_.Locating().insert) + ".",
                      .items = {"Another insert...", "No insert: its letters unknown"}});
        if (!chosen) {
            return;
        }
        if (*chosen == kNoInsert) {
            DropInsert();
            return;
        }
    }
    ChooseInsert();
}

void LocateControls::DropInsert() {
    LocateSettings settings = session_.Locating();
    settings.insert = {};
    session_.SetLocating(std::move(settings));
}

void LocateControls::ChooseInsert() {
    InsertDialog.SetPlace(DataFolder(session_.WorkFolder(), "SEQ"), kSequenceFilter, "SEQ");
    InsertDialog.ClearFileName();
    if (!InsertDialog.Execute(window_)) {
        return;
    }
    const std::string path = InsertDialog.FileName();
    QuietProgress progress;
    std::optional<LocateInsert> insert = LoadInsert(
        path,
        [&](const std::vector<RecordSummary>& records) {
            return dialogs_.ChooseItem(
                window_, RecordChoice(path, records, "Take which one as the insert?"));
        },
        progress, [this](const std::function<void()>& part) { work_.Run(part); });
    if (!insert) {
        return;
    }
    LocateSettings settings = session_.Locating();
    settings.insert = std::move(*insert);
    session_.SetLocating(std::move(settings));
}

}  // namespace tessaly::ui
