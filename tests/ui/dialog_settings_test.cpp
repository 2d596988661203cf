// SPDX-License-Identifier: GPL-3.0-or-later
// How every handler sets up the dialogs it asks, and what a cancelled
// dialog leaves behind: nothing changed, nothing written.

#include <QLineEdit>
#include <QTest>

#include "scripted_dialogs.h"
#include "ui/windows.h"
#include "window_driver.h"
#include "work_folder.h"

namespace tessaly {

using testing::Click;
using testing::Describe;
using testing::Find;
using ui::FileDialogKind;

using Answer = std::optional<std::string>;

// One run of the fragment export: the answers to its two input boxes, how
// many boxes were asked, and what comes of it: the file written or the
// message shown.
struct ExportCase {
    Answer first;
    Answer second;
    std::size_t boxesAsked;
    std::string written;
    std::string error;
};

}  // namespace tessaly

Q_DECLARE_METATYPE(tessaly::ExportCase)

namespace tessaly {

class DialogSettingsTest : public QObject {
    Q_OBJECT

  private:
    struct Session : testing::WindowsSession {
        std::string Folder(const char* name) const {
            return main.Session().WorkFolder() + "/" + name;
        }
        void Queue(const Answer& answer) { dialogs.fileAnswers.push_back(answer); }
        QString LastFileCall() const { return Describe(dialogs.fileCalls.back()); }
    };

    static QString FirstBox() {
        return Describe(
            ui::InputBoxSettings{"First Coordinate", "\nInput First Coordinate", "0", 255});
    }
    static QString SecondBox() {
        return Describe(
            ui::InputBoxSettings{"Second Coordinate", "\nInput Second Coordinate", "0", 255});
    }

  private slots:
    void OpenDialogsStartAfreshEveryTime() {
        Session s;
        const QString sequences = Describe(
            FileDialogKind::Open, {"", s.Folder("SEQ"), "",
                                   "Sequences|*.SEQ|GenBank|*.gb;*.gbk;*.genbank;*.gbff|"
                                   "FASTA|*.fa;*.fasta;*.fna;*.fas;*.ffn|EMBL|*.embl;*.emb|"
                                   "All files|*",
                                   "SEQ"});
        const QString conditions = Describe(
            FileDialogKind::Open, {"", s.Folder("RFL"), "", "Fragment Length Files|*.RFL", "RFL"});
        QCOMPARE(s.main.Session().WorkFolder(), s.work.Path());

        s.Queue(s.work.File("SEQ/PBAD30.SEQ"));
        Click(s.main, "ChangeButton");
        QCOMPARE(s.LastFileCall(), sequences);
        s.Queue(s.work.File("RFL/PBAD30.RFL"));
        Click(s.main, "OpenRFLButton");
        QCOMPARE(s.LastFileCall(), conditions);

        // Asked again after a choice, each starts from no file name; the
        // cancelled dialogs change neither the sequence nor the list.
        const QStringList list = Describe(s.main.Session().Conditions());
        const auto contents = testing::FolderContents(s.work.Path());
        s.Queue(std::nullopt);
        Click(s.main, "ChangeButton");
        QCOMPARE(s.LastFileCall(), sequences);
        s.Queue(std::nullopt);
        Click(s.main, "OpenRFLButton");
        QCOMPARE(s.LastFileCall(), conditions);
        QCOMPARE(Find<QLineEdit>(s.main, "SeqFileEdit")->text(), QString("PBAD30.SEQ"));
        QCOMPARE(s.main.Session().LoadedSequence().size(), std::size_t{4923});
        QCOMPARE(Describe(s.main.Session().Conditions()), list);
        QVERIFY(testing::FolderContents(s.work.Path()) == contents);

        QCOMPARE(s.dialogs.fileCalls.size(), std::size_t{4});
        QCOMPARE(s.dialogs.errors.size(), std::size_t{0});
        QCOMPARE(s.dialogs.unanswered, 0);
    }

    void TheExportUsesWhateverSaveRflLeftInTheSaveDialog() {
        Session s;
        s.Queue(s.work.File("SEQ/PBAD30.SEQ"));
        Click(s.main, "ChangeButton");
        s.Queue(s.work.File("RFL/PBAD30.RFL"));
        Click(s.main, "OpenRFLButton");
        const auto untouched = testing::FolderContents(s.work.Path());

        // Before any Save RFL the export's dialog has no settings at all.
        s.dialogs.textAnswers = {"0", "10"};
        s.Queue(std::nullopt);
        Click(s.main, "SaveButton");
        QCOMPARE(s.LastFileCall(), Describe(FileDialogKind::Save, {}));
        QCOMPARE(s.dialogs.textCalls.size(), std::size_t{2});
        QCOMPARE(Describe(s.dialogs.textCalls[0]), FirstBox());
        QCOMPARE(Describe(s.dialogs.textCalls[1]), SecondBox());
        QVERIFY(testing::FolderContents(s.work.Path()) == untouched);

        const std::string saved = s.work.File("RFL/SAVED.RFL");
        s.Queue(saved);
        Click(s.main, "SaveRFLButton");
        QCOMPARE(s.LastFileCall(), Describe(FileDialogKind::Save,
                                            {"", s.Folder("RFL"), "", "Conditions|*.RFL", "RFL"}));
        QCOMPARE(testing::ReadBytes(saved), testing::ReadBytes(s.work.File("RFL/PBAD30.RFL")));

        // The export shows exactly what Save RFL left, its file name included.
        const std::string stretch = s.work.File("stretch.txt");
        s.dialogs.textAnswers = {"0", "10"};
        s.Queue(stretch);
        Click(s.main, "SaveButton");
        QCOMPARE(s.LastFileCall(), Describe(FileDialogKind::Save, {"", s.Folder("RFL"), saved,
                                                                   "Conditions|*.RFL", "RFL"}));
        QCOMPARE(testing::ReadBytes(stretch), std::string("GCTAGCGGAGT\r\n"));

        // Save RFL keeps the file name of the dialog's last use, the export's,
        // but not its folder, which would move the dialog out of RFL.
        const auto written = testing::FolderContents(s.work.Path());
        s.Queue(std::nullopt);
        Click(s.main, "SaveRFLButton");
        QCOMPARE(s.LastFileCall(),
                 Describe(FileDialogKind::Save,
                          {"", s.Folder("RFL"), "stretch.txt", "Conditions|*.RFL", "RFL"}));
        QVERIFY(testing::FolderContents(s.work.Path()) == written);

        QCOMPARE(s.dialogs.errors.size(), std::size_t{0});
        QCOMPARE(s.dialogs.unanswered, 0);
    }

    void TheExportAsksForTwoCoordinates_data() {
        QTest::addColumn<ExportCase>("run");
        const std::string first11 = "GCTAGCGGAGT\r\n";
        const std::string bad = " is not a valid integer value.";
        QTest::newRow("typed") << ExportCase{"0", "10", 2, first11, ""};
        QTest::newRow("inner stretch") << ExportCase{"3", "5", 2, "TAG\r\n", ""};
        // A cancelled box counts as its default, "0".
        QTest::newRow("first cancelled") << ExportCase{std::nullopt, "10", 2, first11, ""};
        QTest::newRow("second cancelled") << ExportCase{"0", std::nullopt, 2, "G\r\n", ""};
        QTest::newRow("both cancelled") << ExportCase{std::nullopt, std::nullopt, 2, "G\r\n", ""};
        // A bad first coordinate stops before the second box is asked.
        QTest::newRow("bad first") << ExportCase{"x", "10", 1, "", "'x'" + bad};
        QTest::newRow("bad second") << ExportCase{"1", "1.5", 2, "", "'1.5'" + bad};
    }

    void TheExportAsksForTwoCoordinates() {
        QFETCH(ExportCase, run);
        Session s;
        s.Queue(s.work.File("SEQ/PBAD30.SEQ"));
        Click(s.main, "ChangeButton");
        s.dialogs.fileCalls.clear();
        const auto before = testing::FolderContents(s.work.Path());

        const std::string target = s.work.File("fragment.txt");
        s.dialogs.textAnswers = {run.first, run.second};
        if (run.error.empty()) {
            s.Queue(target);
        }
        Click(s.main, "SaveButton");

        QCOMPARE(s.dialogs.textCalls.size(), run.boxesAsked);
        QCOMPARE(Describe(s.dialogs.textCalls[0]), FirstBox());
        if (run.boxesAsked == 2) {
            QCOMPARE(Describe(s.dialogs.textCalls[1]), SecondBox());
        }
        if (run.error.empty()) {
            QCOMPARE(s.dialogs.errors.size(), std::size_t{0});
            QCOMPARE(s.dialogs.fileCalls.size(), std::size_t{1});
            QCOMPARE(testing::ReadBytes(target), run.written);
        } else {
            // A bad coordinate stops the export before any file dialog opens.
            QCOMPARE(s.dialogs.errors.size(), std::size_t{1});
            QCOMPARE(testing::Text(s.dialogs.errors[0].text), testing::Text(run.error));
            QCOMPARE(s.dialogs.fileCalls.size(), std::size_t{0});
            QVERIFY(testing::FolderContents(s.work.Path()) == before);
        }
        QCOMPARE(s.dialogs.unanswered, 0);
    }

    void TheMapWindowSavesFragmentFilesInF() {
        Session s;
        ui::TMapForm& map = s.windows.MapForm();
        s.Queue(s.work.File("SEQ/PBAD30.SEQ"));
        Click(s.main, "ChangeButton");
        s.Queue(s.work.File("RFL/PBAD30.RFL"));
        Click(s.main, "OpenRFLButton");
        Click(s.main, "MapButton");
        QVERIFY(map.isVisible());

        const std::string report = s.work.File("F/MINE.F");
        s.Queue(report);
        Click(map, "SaveFragmentsButton");
        QCOMPARE(s.LastFileCall(), Describe(FileDialogKind::Save,
                                            {"", s.Folder("F"), "", "Fragment Files|*.F", "F"}));
        QCOMPARE(testing::ReadBytes(report), testing::ReadBytes(s.work.File("F/PBAD30.F")));

        // Asked again, the dialog offers the last report's name in F;
        // cancelled, it writes nothing, not even over the offered file.
        testing::WriteBytes(report, "kept");
        const auto before = testing::FolderContents(s.work.Path());
        s.Queue(std::nullopt);
        Click(map, "SaveFragmentsButton");
        QCOMPARE(s.LastFileCall(), Describe(FileDialogKind::Save, {"", s.Folder("F"), "MINE.F",
                                                                   "Fragment Files|*.F", "F"}));
        QVERIFY(testing::FolderContents(s.work.Path()) == before);

        // The main window's save dialog is another one, untouched by this.
        s.Queue(std::nullopt);
        Click(s.main, "SaveRFLButton");
        QCOMPARE(s.LastFileCall(), Describe(FileDialogKind::Save,
                                            {"", s.Folder("RFL"), "", "Conditions|*.RFL", "RFL"}));
        QCOMPARE(s.dialogs.errors.size(), std::size_t{0});
        QCOMPARE(s.dialogs.unanswered, 0);
    }
};

}  // namespace tessaly

QTEST_MAIN(tessaly::DialogSettingsTest)
#include "dialog_settings_test.moc"
