// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "ui/user_dialogs.h"

namespace tessaly::testing {

// Answers the windows' dialogs from queues filled by the test and records
// how each dialog was set up. A question nobody queued an answer for is
// recorded and answered as cancelled.
class ScriptedDialogs : public ui::UserDialogs {
  public:
    // Holds its own copy of the settings, so a test can compare them after the dialog call has
    // returned.
    struct FileCall {
        ui::FileDialogKind kind;
        ui::FileDialogSettings settings;
    };
    struct ErrorCall {
        std::string caption;
        std::string text;
    };

    // The call is recorded before an answer is looked up, so it appears in fileCalls even when the
    // queue is empty. Open and save dialogs draw on the same queue, so answers must be queued in
    // the order the dialogs come up.
    std::optional<std::string> ChooseFile(QWidget*, ui::FileDialogKind kind,
                                          const ui::FileDialogSettings& settings) override {
        fileCalls.push_back({kind, settings});
        return Next(fileAnswers);
    }
    std::optional<std::string> AskText(QWidget*, const ui::InputBoxSettings& settings) override {
        textCalls.push_back(settings);
        return Next(textAnswers);
    }
    std::optional<std::size_t> ChooseItem(QWidget*,
                                          const ui::ItemChoiceSettings& settings) override {
        itemCalls.push_back(settings);
        return Next(itemAnswers);
    }
    std::optional<ui::LocateSettingsForm> AskLocateSettings(
        QWidget*, const ui::LocateSettingsForm& shown) override {
        locateSettingsCalls.push_back(shown);
        return Next(locateSettingsAnswers);
    }
    // Does not go through Next, because this queue holds plain answers rather than optionals; an
    // empty queue counts as unanswered and gives Cancel.
    ui::UnsavedAnswer AskToSave(QWidget*, const std::string& caption,
                                const std::string& text) override {
        saveQuestions.push_back({caption, text});
        if (saveAnswers.empty()) {
            ++unanswered;
            return ui::UnsavedAnswer::Cancel;
        }
        const auto answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    }
    // Only records and returns at once: an error needs no queued answer and leaves unanswered
    // alone, so a test has to look at errors itself.
    void ShowError(QWidget*, const std::string& caption, const std::string& text) override {
        errors.push_back({caption, text});
    }

    // A queued std::nullopt scripts a deliberate cancel, which does not raise unanswered.
    std::deque<std::optional<std::string>> fileAnswers;
    // With "0" and "10" queued, the first two questions get those in turn; a third gets
    // std::nullopt and raises unanswered to 1.
    std::deque<std::optional<std::string>> textAnswers;
    std::vector<FileCall> fileCalls;
    std::vector<ui::InputBoxSettings> textCalls;
    std::deque<std::optional<std::size_t>> itemAnswers;
    std::vector<ui::ItemChoiceSettings> itemCalls;
    std::deque<std::optional<ui::LocateSettingsForm>> locateSettingsAnswers;
    std::vector<ui::LocateSettingsForm> locateSettingsCalls;  // the form each was shown
    std::vector<ErrorCall> errors;
    std::deque<ui::UnsavedAnswer> saveAnswers;
    std::vector<ErrorCall> saveQuestions;  // caption and text, as errors
    // One count shared by all the question kinds.
    int unanswered = 0;

  private:
    template <typename Answer>
    std::optional<Answer> Next(std::deque<std::optional<Answer>>& answers) {
        if (answers.empty()) {
            ++unanswered;
            return std::nullopt;
        }
        // Copied out first, since pop_front destroys the element that front refers to.
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace tessaly::testing
