// SPDX-License-Identifier: GPL-3.0-or-later
// The habits of a desktop program: a mnemonic and a tooltip on every
// button, tooltips on the column captions, Escape closing the chooser and
// the editor, files dropped on the main window, the chooser's name filter
// and count, and the question before a changed conditions list is lost.

#include <QAbstractButton>
#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <QUrl>
#include <filesystem>
#include <optional>
#include <set>

#include "files/conditions_file.h"
#include "files/path_names.h"
#include "files/record_splitter.h"
#include "files/sequence_formats.h"
#include "ui/Map.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/dropped_files.h"
#include "window_driver.h"

namespace tessaly {

using testing::Click;
using testing::Find;

namespace {

// The letter a caption marks with &, or 0.
QChar Mnemonic(const QString& caption) {
    const auto at = caption.indexOf('&');
    return at >= 0 && at + 1 < caption.size() ? caption[at + 1].toUpper() : QChar();
}

void DropFile(QWidget& window, const std::string& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    const QPoint middle = window.rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
}

int ShownRows(QTreeView& list) {
    int shown = 0;
    for (int row = 0; row < list.model()->rowCount(); ++row) {
        shown += list.isRowHidden(row, {}) ? 0 : 1;
    }
    return shown;
}

}  // namespace

class DesktopHabitsTest : public QObject {
    Q_OBJECT

  private slots:
    void EveryButtonHasAMnemonicOfItsOwnAndATooltip() {
        testing::WindowsSession session;
        auto& windows = session.windows;
        for (QWidget* window : std::initializer_list<QWidget*>{
                 &session.main, &windows.MapForm(), &windows.RChoosing(), &windows.Form3()}) {
            std::set<QChar> letters;
            for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
                if (button->objectName().isEmpty()) {
                    continue;  // a view's own, as the table's corner button
                }
                const QString what = window->objectName() + "." + button->objectName();
                const QChar letter = Mnemonic(button->text());
                QVERIFY2(!letter.isNull(), qPrintable(what + " has no mnemonic"));
                QVERIFY2(letters.insert(letter).second, qPrintable(what + " repeats its letter"));
                QVERIFY2(!button->toolTip().isEmpty(), qPrintable(what + " has no tooltip"));
            }
            QVERIFY(!letters.empty());
        }
    }

    void AMnemonicPressesItsButton() {
        testing::WindowsSession session;
        testing::OpenSample(session);
        session.main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&session.main));
        QTest::keyClick(&session.main, Qt::Key_M, Qt::AltModifier);
        // A mnemonic presses its button as a click does, after showing it
        // pressed for a moment.
        QTRY_VERIFY(session.windows.MapForm().isVisible());
        QCOMPARE(session.windows.MapForm().Table().rowCount(), 2);
    }

    void ColumnCaptionsSayWhatTheyHold() {
        testing::WindowsSession session;
        auto* list = Find<QTreeView>(session.main, "ListView1");
        for (int column : {2, 3}) {
            const QString tip =
                list->model()->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString();
            QVERIFY2(tip.contains("strictly between Min. Size and Max. Size"), qPrintable(tip));
        }
        auto& chooser = session.windows.RChoosing();
        auto* choices = Find<QTreeView>(chooser, "ListView1");
        QCOMPARE(choices->model()->headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(),
                 QString("How often the site occurs in the loaded sequence"));
        QAbstractItemModel& table = session.windows.MapForm().Table();
        for (int column = 0; column < table.columnCount(); ++column) {
            QVERIFY(
                !table.headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString().isEmpty());
        }
    }

    void EscapeClosesTheChooserAndTheEditorWithoutTheirEdits() {
        testing::WindowsSession session;
        testing::OpenSample(session);
        const auto entries = session.main.Session().Conditions().entries;
        auto& chooser = session.windows.RChoosing();
        Click(session.main, "AddButton");
        QVERIFY(QTest::qWaitForWindowActive(&chooser));
        QTest::keyClick(&chooser, Qt::Key_Escape);
        QVERIFY(!chooser.isVisible());

        auto& editor = session.windows.Form3();
        Click(session.main, "RedButton");
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        auto* grid = editor.REditing;
        grid->model()->setData(grid->model()->index(0, 0), "Edited");
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Escape);
        QVERIFY(!editor.isVisible());
        QVERIFY(session.main.Session().Conditions().entries == entries);
        Click(session.main, "RedButton");
        QCOMPARE(editor.Cell(0, 1), entries[0].name);
    }

    void DroppedFilesOpenAsTheirButtonsWouldOrAreRefused() {
        struct Case {
            const char* file;
            ui::DroppedFile kind;
        };
        const Case cases[] = {
            {"RFL/DRAI.RFL", ui::DroppedFile::Conditions},
            {"SEQ/PPCP1.SEQ", ui::DroppedFile::Sequence},
            {"SEQ/PBAD30.gb", ui::DroppedFile::Sequence},
            {"SEQ/PBAD30.fasta", ui::DroppedFile::Sequence},
            {"PATTERNS/REBASE.TXT", ui::DroppedFile::Other},
            {"GEL/MUTANT.GEL", ui::DroppedFile::Other},
        };
        for (const Case& c : cases) {
            testing::WindowsSession session;
            testing::OpenSample(session);
            const std::string path = session.work.File(c.file);
            QCOMPARE(ui::KindOfDroppedFile(path), c.kind);
            if (FormatOfPath(path) != SequenceFormat::Raw && !ReadsRecordFormats()) {
                continue;  // this build reads raw sequence files only
            }
            ui::MappingSession& mapping = session.main.Session();
            const std::size_t lengthBefore = mapping.LoadedSequence().size();
            const auto entriesBefore = mapping.Conditions().entries;
            DropFile(session.main, path);
            switch (c.kind) {
                case ui::DroppedFile::Conditions: {
                    ConditionsList file;
                    ReadConditionsFile(path, file);
                    QVERIFY2(mapping.Conditions().entries == file.entries, c.file);
                    QVERIFY(session.dialogs.errors.empty());
                    break;
                }
                case ui::DroppedFile::Sequence:
                    QCOMPARE(mapping.LoadedFileName(), FileNameOf(path));
                    QCOMPARE(Find<QLineEdit>(session.main, "SeqFileEdit")->text().toStdString(),
                             FileNameOf(path));
                    QVERIFY(session.dialogs.errors.empty());
                    break;
                case ui::DroppedFile::Other:
                    QCOMPARE(session.dialogs.errors.size(), std::size_t{1});
                    QCOMPARE(session.dialogs.errors[0].text,
                             ui::DropRefusal(FileNameOf(path)) + ".");
                    QCOMPARE(mapping.LoadedSequence().size(), lengthBefore);
                    QVERIFY(mapping.Conditions().entries == entriesBefore);
                    break;
            }
        }
    }

    void TheChooserFiltersByNameAndSaysHowManyRowsItShows() {
        testing::WindowsSession session;
        auto& chooser = session.windows.RChoosing();
        Click(session.main, "AddButton");
        session.dialogs.fileAnswers.push_back(session.work.File("PATTERNS/COMMON.TXT"));
        Click(chooser, "ChangeButton");
        auto* list = Find<QTreeView>(chooser, "ListView1");
        auto* count = Find<QLabel>(chooser, "ShownCountLabel");
        QCOMPARE(count->text(), QString("43 of 43 enzymes shown"));
        QTest::keyClicks(Find<QLineEdit>(chooser, "NameFilterEdit"), "eco");
        QCOMPARE(count->text(), QString("%1 of 43 enzymes shown").arg(ShownRows(*list)));
        QVERIFY(ShownRows(*list) > 0 && ShownRows(*list) < 43);
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QString name = list->model()->index(row, 0).data().toString();
            QCOMPARE(list->isRowHidden(row, {}), !name.contains("eco", Qt::CaseInsensitive));
        }
        // Only the rows shown are checked and added.
        Click(chooser, "SelectAllButton");
        Click(chooser, "AddButton");
        const auto& added = session.main.Session().Conditions().entries;
        QCOMPARE(static_cast<int>(added.size()), ShownRows(*list));
        for (const EnzymeEntry& entry : added) {
            QVERIFY(QString::fromStdString(entry.name).contains("eco", Qt::CaseInsensitive));
        }
    }

    // Last: a close that goes through quits the application's event loops.
    void ClosingWithAChangedListAsksToSaveItFirst() {
        struct Case {
            const char* what;
            bool change;
            std::optional<ui::UnsavedAnswer> answer;
            std::optional<std::string> saveAs;  // the save dialog's answer
            bool closes;
            bool saved;
        };
        const Case cases[] = {
            {"unchanged since opened", false, std::nullopt, std::nullopt, true, false},
            {"changed, cancelled", true, ui::UnsavedAnswer::Cancel, std::nullopt, false, false},
            {"changed, discarded", true, ui::UnsavedAnswer::Discard, std::nullopt, true, false},
            {"changed, saved", true, ui::UnsavedAnswer::Save, "KEPT.RFL", true, true},
            {"changed, save cancelled", true, ui::UnsavedAnswer::Save, std::nullopt, false, false},
        };
        for (const Case& c : cases) {
            testing::WindowsSession session;
            testing::OpenSample(session);
            auto& model = session.main.Session().ConditionsModel();
            if (c.change) {
                model.setData(model.index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
            }
            if (c.answer) {
                session.dialogs.saveAnswers.push_back(*c.answer);
            }
            const std::string kept = session.work.File(c.saveAs.value_or("NONE.RFL"));
            session.dialogs.fileAnswers.push_back(c.saveAs ? std::optional(kept) : std::nullopt);
            QCOMPARE(session.main.close(), c.closes);
            QCOMPARE(session.dialogs.saveQuestions.size(), std::size_t{c.change ? 1U : 0U});
            if (c.change) {
                QCOMPARE(session.dialogs.saveQuestions[0].text,
                         std::string("The conditions list has changed since it was last opened "
                                     "or saved. Save it before closing?"));
            }
            QCOMPARE(std::filesystem::exists(kept), c.saved);
            if (c.saved) {
                ConditionsList file;
                ReadConditionsFile(kept, file);
                QVERIFY(file.entries == session.main.Session().Conditions().entries);
            }
        }
    }
};

}  // namespace tessaly

QTEST_MAIN(tessaly::DesktopHabitsTest)
#include "desktop_habits_test.moc"
