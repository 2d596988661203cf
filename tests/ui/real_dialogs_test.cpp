// SPDX-License-Identifier: GPL-3.0-or-later
// The real dialogs behind the seam, opened offscreen: the window tests answer
// a scripted seam and see only the settings it was given, not where Qt's own
// dialog then opens or what it shows.

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include <QLineEdit>

#include "support/temp_folder.h"
#include "ui/Map.h"
#include "ui/error_reporter.h"
#include "ui/file_dialog.h"
#include "ui/locate_controls.h"
#include "ui/mapping_session.h"
#include "ui/qt_user_dialogs.h"

namespace tessaly {

namespace {

// What the file dialog showed when it opened.
struct Shown {
    // All four texts stay unset when no file dialog came up, so the caller's comparison then fails
    // on its own.
    QString folder;
    // The full path of the first selected file, or nothing when none is selected.
    QString selected;
    QString typeBox;
    QString title;
};

// Runs `open` and, once the modal file dialog is up, records what it shows
// and cancels it.
Shown WhatTheFileDialogShows(const std::function<void()>& open) {
    Shown shown;
    // The timer is set before open() because open() blocks in the dialog's own event loop. A zero
    // timer fires inside that loop, when the dialog is already up, and fills `shown` by reference
    // before open() returns.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        shown.folder = dialog->directory().absolutePath();
        // value(0) gives an unset string on an empty selection, where indexing would not be
        // allowed.
        shown.selected = dialog->selectedFiles().value(0);
        shown.title = dialog->windowTitle();
        // This is the object name inside the dialog Qt draws itself. A native dialog has no such
        // child, and the text would stay unset.
        if (auto* types = dialog->findChild<QComboBox*>("fileTypeCombo")) {
            shown.typeBox = types->currentText();
        }
        // Rejecting ends the dialog's loop, which lets open() return with nothing chosen.
        dialog->reject();
    });
    open();
    return shown;
}

// The Locate settings dialog's fields, as it shows them.
struct LocateFields {
    QLineEdit* tolerance;
    QLineEdit* smallest;
    QComboBox* change;
    QLineEdit* length;
    QLabel* insert;

    // The fields are looked up by object name, and one that isn't there becomes a null pointer.
    // The box owns the widgets, so the pointers hold only while it lives.
    explicit LocateFields(QWidget& box)
        : tolerance(box.findChild<QLineEdit*>("ToleranceEdit")),
          smallest(box.findChild<QLineEdit*>("SmallestEdit")),
          change(box.findChild<QComboBox*>("ChangeBox")),
          length(box.findChild<QLineEdit*>("LengthEdit")),
          insert(box.findChild<QLabel*>("InsertInForce")) {}
    // To be asked before Shown(), which reads through all five pointers without checking them.
    bool Found() const {
        return tolerance != nullptr && smallest != nullptr && change != nullptr &&
               length != nullptr && insert != nullptr;
    }
    // The order is tolerance, smallest, change, length, insert. The expected lists in the slots
    // follow it.
    QStringList Shown() const {
        return {tolerance->text(), smallest->text(), change->currentText(), length->text(),
                insert->text()};
    }
};

}  // namespace

// Calls to the dialogs block until the box closes, so each slot first sets a zero timer that reads
// the open box, acts on it and closes it. What the timer saw is kept in locals and compared after
// the call returns.
class RealDialogsTest : public QObject {
    Q_OBJECT

  private slots:
    void TheSaveDialogOpensInItsDataFolderAfterAnExport() {
        testing::TempFolder work;
        // Both folders have to exist, or the dialog could not open in either and the test would
        // not tell them apart.
        std::filesystem::create_directory(work.File("RFL"));
        std::filesystem::create_directory(work.File("F"));
        ui::QtUserDialogs dialogs;
        ui::FileDialog save(dialogs, ui::FileDialogKind::Save);
        // An export chose F/export.txt through this dialog, which remembers it.
        save.Settings().fileName = work.File("F/export.txt");
        // The place is set after the file name, as when the same dialog is used again for another
        // kind of file. The remembered name points into F and the new place is RFL.
        save.SetPlace(work.File("RFL"), "Conditions|*.RFL", "RFL");
        const Shown shown = WhatTheFileDialogShows([&] { save.Execute(nullptr); });
        QCOMPARE(shown.folder, QString::fromStdString(work.File("RFL")));
        // Of the remembered path only export.txt survives, now under RFL.
        QCOMPARE(shown.selected, QString::fromStdString(work.File("RFL/export.txt")));
    }

    void TheTypeBoxShowsTheDescriptionAlone() {
        testing::TempFolder work;
        ui::QtUserDialogs dialogs;
        ui::FileDialog open(dialogs, ui::FileDialogKind::Open);
        // The filter puts its description before the bar and its pattern after it. The type box
        // must show just the first part, without *.SEQ.
        open.SetPlace(work.Path().string(), "Sequences|*.SEQ", "SEQ");
        const Shown shown = WhatTheFileDialogShows([&] { open.Execute(nullptr); });
        QCOMPARE(shown.folder, QString::fromStdString(work.Path().string()));
        QCOMPARE(shown.typeBox, QString("Sequences"));
    }

    void TheItemListShowsEveryLineAndGivesThePickedOne() {
        ui::QtUserDialogs dialogs;
        const ui::ItemChoiceSettings settings{"Record", "Which record?", {"a", "b", "c"}};
        QStringList shown;
        // No row has the number -1, so a list that was never found can't pass for one that opened
        // on its first row.
        int selectedAtStart = -1;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            auto* list = box == nullptr ? nullptr : box->findChild<QListWidget*>("ItemList");
            if (list == nullptr) {
                return;
            }
            QCOMPARE(box->windowTitle(), QString("Record"));
            for (int row = 0; row < list->count(); ++row) {
                shown.append(list->item(row)->text());
            }
            // Read before the row is changed below, since this is about where the list opens.
            selectedAtStart = list->currentRow();
            list->setCurrentRow(2);
            box->accept();
        });
        // The answer is the position in the list, counted from 0: picking row 2 means "c".
        QCOMPARE(dialogs.ChooseItem(nullptr, settings), std::optional<std::size_t>(2));
        QCOMPARE(shown, QStringList({"a", "b", "c"}));
        QCOMPARE(selectedAtStart, 0);
        // The same question again, this time cancelled. The answer must be an unset optional,
        // which can't be confused with position 0.
        QTimer::singleShot(0, [] {
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                box->reject();
            }
        });
        QCOMPARE(dialogs.ChooseItem(nullptr, settings), std::optional<std::size_t>());
    }

    void TheInputBoxIsWideEnoughForItsTitle() {
        ui::QtUserDialogs dialogs;
        int width = 0;
        int title = 0;
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                width = box->width();
                // Measured in the box's own font, as the width the caption needs at least.
                title = box->fontMetrics().horizontalAdvance(box->windowTitle());
                box->reject();
            }
        });
        dialogs.AskText(nullptr, {"First Coordinate", "\nInput First Coordinate", "0"});
        // The title width stays 0 if no box was found, so that case is told apart from a box that
        // is too narrow.
        QVERIFY(title > 0);
        // The title bar keeps room for its icon and buttons beside the caption.
        QVERIFY2(width >= title + 120, qPrintable(QString("%1 for %2").arg(width).arg(title)));
    }

    void TheSaveQuestionOffersSaveDiscardAndCancelWithSaveFirst() {
        ui::QtUserDialogs dialogs;
        struct Case {
            QMessageBox::StandardButton pressed;  // none: the box is closed
            ui::UnsavedAnswer answer;
        };
        // Closing the box without pressing a button must count as Cancel, so nothing is saved or
        // discarded by it.
        const Case cases[] = {{QMessageBox::Save, ui::UnsavedAnswer::Save},
                              {QMessageBox::Discard, ui::UnsavedAnswer::Discard},
                              {QMessageBox::Cancel, ui::UnsavedAnswer::Cancel},
                              {QMessageBox::NoButton, ui::UnsavedAnswer::Cancel}};
        for (const Case& c : cases) {
            // Declared inside the loop so that each case starts unset and can't pass on what an
            // earlier box showed.
            QString text;
            QMessageBox::StandardButtons buttons;
            QMessageBox::StandardButton first = QMessageBox::NoButton;
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (box == nullptr) {
                    return;
                }
                text = box->text();
                buttons = box->standardButtons();
                // The default button is the one Enter presses; standardButton() turns it back into
                // a value that can be compared.
                first = box->standardButton(box->defaultButton());
                if (c.pressed == QMessageBox::NoButton) {
                    // Escape presses the message box's escape button, which is Cancel here.
                    QTest::keyClick(box, Qt::Key_Escape);
                } else {
                    box->button(c.pressed)->click();
                }
            });
            // This call returns only once the timer has closed the box, so the texts and buttons
            // compared below are filled by then.
            QCOMPARE(dialogs.AskToSave(nullptr, "Tessaly", "Save it?"), c.answer);
            QCOMPARE(text, QString("Save it?"));
            QCOMPARE(buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
            QCOMPARE(first, QMessageBox::Save);
        }
    }

    void TheLocateSettingsDialogShowsTheFormAndGivesWhatIsTyped() {
        ui::QtUserDialogs dialogs;
        QString title;
        QStringList shown;
        QStringList withAnyChange;
        // Starts as the wrong answer, so the check that the length is closed passes only if the
        // timer really read the field.
        bool lengthTypable = true;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            // A first lookup only to see that all five fields exist. Without it the reads below
            // would go through null pointers.
            if (box == nullptr || !LocateFields(*box).Found()) {
                return;
            }
            const LocateFields fields(*box);
            title = box->windowTitle();
            shown = fields.Shown();
            // A length belongs to an insertion or a deletion.
            fields.change->setCurrentIndex(0);
            withAnyChange = fields.Shown();
            // Read while the change is still the one at index 0; the next steps move on to index
            // 2, Deletion.
            lengthTypable = fields.length->isEnabled();
            fields.tolerance->setText("5.5");
            fields.smallest->setText("50");
            fields.change->setCurrentIndex(2);
            fields.length->setText("300");
            qobject_cast<QDialog*>(box)->accept();
        });
        const auto typed = dialogs.AskLocateSettings(
            nullptr, {"7", "100", ui::SoughtChange::Insertion, "1200", ""});
        QCOMPARE(title, QString("Locate Settings"));
        QCOMPARE(shown, QStringList({"7", "100", "Insertion", "1200", "Insert: none"}));
        QCOMPARE(withAnyChange, QStringList({"7", "100", "Any change", "", "Insert: none"}));
        QVERIFY(!lengthTypable);
        // The typed values come back as text, 5.5 included, and are not turned into numbers by the
        // dialog.
        QCOMPARE(typed, (std::optional<ui::LocateSettingsForm>(
                            {"5.5", "50", ui::SoughtChange::Deletion, "300", ""})));
    }

    void WithAnInsertTheDialogShowsItsInsertionClosedToTyping() {
        ui::QtUserDialogs dialogs;
        QStringList shown;
        // Both flags start as open for the same reason: only a box that was really read can turn
        // them to closed.
        bool changeOpen = true;
        bool lengthOpen = true;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (box == nullptr || !LocateFields(*box).Found()) {
                return;
            }
            const LocateFields fields(*box);
            shown = fields.Shown();
            changeOpen = fields.change->isEnabled();
            lengthOpen = fields.length->isEnabled();
            qobject_cast<QDialog*>(box)->reject();
        });
        // The last text describes the insert, and the length given, 1221, is that insert's own.
        // The box shows both, with the change and the length fixed by it.
        const auto answer = dialogs.AskLocateSettings(
            nullptr, {"7", "100", ui::SoughtChange::Insertion, "1221", "TN5.fasta, 1221 bp"});
        QCOMPARE(shown,
                 QStringList({"7", "100", "Insertion", "1221", "Insert: TN5.fasta, 1221 bp"}));
        QVERIFY(!changeOpen);
        QVERIFY(!lengthOpen);
        // Rejecting gives no settings at all, not the ones the box was opened with.
        QVERIFY(!answer.has_value());
    }

    void TheInsertIsChosenInTheSequenceFolder() {
        testing::TempFolder work;
        // The session is rooted in the temporary folder, and its sequence folder must exist for
        // the dialog to open there.
        std::filesystem::create_directory(work.File("SEQ"));
        ui::MappingSession session(work.Path().string());
        ui::QtUserDialogs dialogs;
        ui::ErrorReporter errors(dialogs);
        // The map is handed the session, the dialogs and the reporter, so they are declared before
        // it and outlive it.
        ui::TMapForm map(session, dialogs, errors);
        const Shown shown = WhatTheFileDialogShows([&] { map.LocateBoxes->InsertButtonClick(); });
        QCOMPARE(shown.title, QString("Insert"));
        QCOMPARE(shown.folder, QString::fromStdString(work.File("SEQ")));
        QCOMPARE(shown.typeBox, QString("Sequences"));
        // The dialog was cancelled, so the session must still be without an insert.
        QVERIFY(!session.Locating().HasInsert());
    }

    void TheTypeBandsBoxTakesTheSizesTypedForTheLane() {
        testing::TempFolder work;
        ui::MappingSession session(work.Path().string());
        // One checked entry, so there is a lane for the bands to belong to; its name turns up in
        // the prompt.
        session.ConditionsModel().ReplaceEntries({{"DraI", "TTTAAA", "0", "0", true}});
        ui::QtUserDialogs dialogs;
        ui::ErrorReporter errors(dialogs);
        ui::TMapForm map(session, dialogs, errors);
        QString prompt;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // Neither lookup gives a name, so each takes the first child of its type. A second
            // edit or label in the box could change which one is found.
            auto* edit = box == nullptr ? nullptr : box->findChild<QLineEdit*>();
            auto* label = box == nullptr ? nullptr : box->findChild<QLabel*>();
            if (edit == nullptr || label == nullptr) {
                return;
            }
            prompt = label->text();
            // One line of text holds both sizes, split at the space into two bands in the order
            // typed.
            edit->setText("1900 2450");
            box->accept();
        });
        map.TypeBandsButtonClick();
        QCOMPARE(prompt, QString("Sizes of the bands seen in the lane of DraI (bp):"));
        // Compared before the second band is read, because a shorter list ends the slot here.
        QCOMPARE(session.ObservedBands().size(), std::size_t{2});
        QCOMPARE(session.ObservedBands()[1].size, std::string("2450"));
    }
};

}  // namespace tessaly

// These dialogs are widgets and need the application object that the macro creates before it runs
// the slots.
QTEST_MAIN(tessaly::RealDialogsTest)
#include "real_dialogs_test.moc"
