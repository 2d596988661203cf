// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the gel back in the window: bands clicked, typed, opened and
// saved in the Gel view, and Locate, which writes the windows into the
// conditions list, shows the candidate stretches and offers the next digest.

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>

#include "analysis/gel_lanes.h"
#include "analysis/gel_layout.h"
#include "files/ladder_file.h"
#include "files/record_splitter.h"
#include "support/temp_folder.h"
#include "ui/Map.h"
#include "ui/Unit2.h"
#include "ui/gel_view.h"
#include "ui/locate_settings_form.h"
#include "ui/sequence_choice.h"
#include "window_driver.h"

namespace tessaly {

using testing::Click;
using testing::Find;
using testing::MovePointer;

namespace {

void LoadSample(testing::WindowsSession& session) {
    testing::OpenSample(session);
    Click(session.main, "MapButton");
}

void Press(QWidget& widget, QPoint point) {
    QTest::mouseClick(&widget, Qt::LeftButton, {}, point);
}

// The gel as the view lays it out, the bands read so far drawn.
GelLayout LayoutOf(const ui::MappingSession& session, const ui::GelView& gel) {
    const auto lanes = WithObservedLanes(
        BuildGelLanes(session.LoadedSequence(), session.Conditions(), session.Digest(),
                      FindLadder(ShippedLadders(), kDefaultLadderName)),
        session.Conditions(), session.ObservedBands());
    return LayOutGel(lanes, gel.width(), gel.height());
}

// The bands of a DraI site lost or broken into, AvaI as predicted.
void ReadSiteLost(ui::MappingSession& session) {
    session.ReplaceObservedBands("DraI", {3059, 1864});
    session.ReplaceObservedBands("AvaI", {1168, 1798, 1957});
}

using Rows = std::vector<std::vector<std::string>>;

// The candidates an insertion of 10 bp leaves on those bands.
const Rows kInsertionOf10 = {{"1", "3074", "3078"}, {"2", "4222", "4226"}};

bool WithinRows(const Rows& inner, const Rows& outer) {
    for (const auto& row : inner) {
        bool held = false;
        for (const auto& around : outer) {
            held = held || (std::stoi(around[1]) <= std::stoi(row[1]) &&
                            std::stoi(row[2]) <= std::stoi(around[2]));
        }
        if (!held) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> SizesRead(const ui::MappingSession& session) {
    std::vector<std::string> sizes;
    for (const ObservedBand& band : session.ObservedBands()) {
        sizes.push_back(band.enzyme + " " + band.size);
    }
    return sizes;
}

}  // namespace

class LocateWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void ClicksInALaneOfBandsSeenAddAndTakeAwayBands() {
        testing::WindowsSession session;
        LoadSample(session);
        ui::TMapForm& map = session.windows.MapForm();
        Click(map, "RadioButton3");
        auto* gel = Find<ui::GelView>(map, "GelView");
        ui::MappingSession& state = session.main.Session();
        // Lane 2 is DraI's bands seen, right of DraI's lane.
        const GelLayout layout = LayoutOf(state, *gel);
        const GelLaneLayout& seen = layout.lanes[2];
        const QPoint at2000((seen.left + seen.right) / 2, GelRowOf(2000, layout));
        MovePointer(*gel, at2000);
        const int64_t size = *GelSizeAtRow(at2000.y(), layout);
        QCOMPARE(Find<QLabel>(map, "PointerLabel")->text(),
                 QString("DraI seen: a click adds a band of %1 bp").arg(size));
        Press(*gel, at2000);
        QCOMPARE(SizesRead(state), std::vector<std::string>{"DraI " + std::to_string(size)});
        QCOMPARE(Find<QLabel>(map, "PointerLabel")->text(),
                 QString("DraI seen: %1 bp; a click takes the band away").arg(size));
        // The band stands where it was clicked; a click on it takes it away.
        Press(*gel, at2000);
        QVERIFY(state.ObservedBands().empty());
        // Beside the lanes nothing is added.
        Press(*gel, QPoint(seen.right + 1, at2000.y()));
        QVERIFY(state.ObservedBands().empty());
    }

    void TypedBandsReplaceTheLanesBandsAndGoThroughTheSeam() {
        testing::WindowsSession session;
        LoadSample(session);
        ui::TMapForm& map = session.windows.MapForm();
        ui::MappingSession& state = session.main.Session();
        state.AddObservedBand("dRAi", 5000);
        state.AddObservedBand("SspI", 700);
        session.dialogs.itemAnswers.push_back(0);  // DraI, first of the checked
        session.dialogs.textAnswers.push_back("1900, 2450");
        Click(map, "TypeBandsButton");
        QCOMPARE(session.dialogs.itemCalls.back().items,
                 (std::vector<std::string>{"DraI", "AvaI", "SspI"}));
        QCOMPARE(session.dialogs.textCalls.back().defaultText, std::string("5000"));
        QCOMPARE(SizesRead(state),
                 (std::vector<std::string>{"DraI 1900", "DraI 2450", "SspI 700"}));
        // A size that is no integer changes nothing and says why.
        session.dialogs.itemAnswers.push_back(2);
        session.dialogs.textAnswers.push_back("700 8OO");
        Click(map, "TypeBandsButton");
        QCOMPARE(SizesRead(state),
                 (std::vector<std::string>{"DraI 1900", "DraI 2450", "SspI 700"}));
        QCOMPARE(session.dialogs.errors.size(), std::size_t{1});
        QCOMPARE(session.dialogs.errors.back().text,
                 std::string("'8OO' is not a valid integer value."));
    }

    void OpenAndSaveGoThroughTheGelFolderAndRefuseUnknownLanes() {
        testing::WindowsSession session;
        LoadSample(session);
        ui::TMapForm& map = session.windows.MapForm();
        ui::MappingSession& state = session.main.Session();
        session.dialogs.fileAnswers.push_back(session.work.File("GEL/MUTANT.GEL"));
        Click(map, "OpenGelButton");
        const auto& open = session.dialogs.fileCalls.back();
        QCOMPARE(open.kind, ui::FileDialogKind::Open);
        QCOMPARE(open.settings.initialFolder, session.work.File("GEL"));
        QCOMPARE(open.settings.filter, std::string("Observed Bands|*.GEL"));
        QCOMPARE(state.ObservedBands().size(), std::size_t{10});

        session.dialogs.fileAnswers.push_back(session.work.File("GEL/COPY.GEL"));
        Click(map, "SaveGelButton");
        QCOMPARE(testing::ReadBytes(session.work.File("GEL/COPY.GEL")),
                 testing::ReadBytes(session.work.File("GEL/MUTANT.GEL")));

        // EcoRI is not checked: the file is refused and the bands stay.
        testing::WriteBytes(session.work.File("GEL/ECORI.GEL"),
                            "Enzyme\tObserved Size\r\nDraI\t1900\r\nEcoRI\t4923\r\n");
        session.dialogs.fileAnswers.push_back(session.work.File("GEL/ECORI.GEL"));
        Click(map, "OpenGelButton");
        QCOMPARE(state.ObservedBands().size(), std::size_t{10});
        QCOMPARE(session.dialogs.errors.back().text,
                 "Cannot read file " + session.work.File("GEL/ECORI.GEL") +
                     ": line 3 names 'EcoRI', which is no checked entry.");
    }

    void LocateWritesTheWindowsShowsTheCandidatesAndOffersTheNextDigest() {
        testing::WindowsSession session;
        LoadSample(session);
        ui::TMapForm& map = session.windows.MapForm();
        ui::MappingSession& state = session.main.Session();
        // The chooser holds the catalogue the next digest is taken from.
        session.dialogs.fileAnswers.push_back(session.work.File("PATTERNS/COMMON.TXT"));
        session.windows.RChoosing().ChangeButtonClick();
        session.dialogs.fileAnswers.push_back(session.work.File("GEL/MUTANT.GEL"));
        Click(map, "OpenGelButton");
        session.dialogs.itemAnswers.push_back(0);
        Click(map, "LocateButton");
        QVERIFY(session.dialogs.errors.empty());

        const std::vector<EnzymeEntry>& entries = state.Conditions().entries;
        // An insert that holds DraI or AvaI sites touches their neighbours too.
        QCOMPARE(entries[0], (EnzymeEntry{"DraI", "TTTAAA", "1147", "1912", true}));
        QCOMPARE(entries[1], (EnzymeEntry{"AvaI", "CYCGRG", "1797", "1958", true}));
        QCOMPARE(entries[2], (EnzymeEntry{"SspI", "AATATT", "1357", "1359", true}));
        QCOMPARE(entries[3].checked, false);
        QCOMPARE(map.Table().Rows(),
                 (std::vector<std::vector<std::string>>{{"1", "3074", "4110"}}));
        // The tooltip tells what each lane showed.
        const QString tip = map.Table().data(map.Table().index(0, 0), Qt::ToolTipRole).toString();
        QVERIFY2(tip.contains("DraI: insertion of 1142..1486 bp turns 1148 into the band of 2450"),
                 qPrintable(tip));
        QVERIFY2(tip.contains("DraI: insertion of 1119 bp or more that holds sites turns 1148 + "
                              "1911 into junction fragments in the bands of 2450 and 1900"),
                 qPrintable(tip));
        QVERIFY2(tip.contains("The windows also let through 4111..4205"), qPrintable(tip));

        // The next digests, best first; the first chosen joins the list.
        const auto& offered = session.dialogs.itemCalls.back();
        QCOMPARE(offered.caption, std::string("Next Digest"));
        QVERIFY(!offered.items.empty());
        QCOMPARE(entries.size(), std::size_t{6});
        QCOMPARE(entries.back().checked, true);
        QVERIFY(QString::fromStdString(offered.items[0])
                    .startsWith(QString::fromStdString(entries.back().name + " " +
                                                       entries.back().site + ": ")));
    }

    void LocateAsksForACatalogueWhenTheChooserHoldsNone() {
        testing::WindowsSession session;
        LoadSample(session);
        ui::TMapForm& map = session.windows.MapForm();
        session.dialogs.fileAnswers.push_back(session.work.File("GEL/MUTANT.GEL"));
        Click(map, "OpenGelButton");
        // Cancelled: the candidates stand, no digest is offered.
        Click(map, "LocateButton");
        QCOMPARE(session.dialogs.fileCalls.back().settings.title,
                 std::string("Catalogue for the Next Digest"));
        QCOMPARE(session.dialogs.fileCalls.back().settings.initialFolder,
                 session.work.File("PATTERNS"));
        QVERIFY(session.dialogs.itemCalls.empty());
        QCOMPARE(map.Table().Rows().size(), std::size_t{1});
        // Given one, its best digests are offered; none picked, none added.
        session.dialogs.fileAnswers.push_back(session.work.File("PATTERNS/COMMON.TXT"));
        Click(map, "LocateButton");
        QCOMPARE(session.dialogs.itemCalls.size(), std::size_t{1});
        QCOMPARE(session.main.Session().Conditions().entries.size(), std::size_t{5});
        QVERIFY(session.dialogs.errors.empty());
    }

    void ALaneThatShowedNoChangeIsReadAgainThoughUnchecked() {
        testing::WindowsSession session;
        LoadSample(session);
        ui::TMapForm& map = session.windows.MapForm();
        ui::MappingSession& state = session.main.Session();
        // A DraI site lost (1148 joined to 1911, or to 1864 within the
        // tolerance), broken into by a short insertion or deletion, or an
        // insert holding DraI sites in the fragment between; AvaI as
        // predicted.
        state.ReplaceObservedBands("DraI", {3059, 1864});
        state.ReplaceObservedBands("AvaI", {1168, 1798, 1957});
        Click(map, "LocateButton");
        QVERIFY(session.dialogs.errors.empty());
        QCOMPARE(state.Conditions().entries[0].checked, true);
        QCOMPARE(state.Conditions().entries[1].checked, false);  // AvaI showed no change
        const auto first = map.Table().Rows();
        QCOMPARE(first, (std::vector<std::vector<std::string>>{{"1", "2958", "4227"}}));
        // Read again, though unchecked now: the same answer, no complaint.
        Click(map, "LocateButton");
        QVERIFY(session.dialogs.errors.empty());
        QCOMPARE(map.Table().Rows(), first);
    }

    void TheSettingsDialogSetsWhatLocateReadsAndRefusesBadValues() {
        testing::WindowsSession session;
        LoadSample(session);
        ui::TMapForm& map = session.windows.MapForm();
        ui::MappingSession& state = session.main.Session();
        auto& dialogs = session.dialogs;
        ReadSiteLost(state);
        auto* line = Find<QLabel>(map, "PointerLabel");
        // Cancelled, it leaves the defaults it showed.
        Click(map, "LocateSettingsButton");
        QCOMPARE(dialogs.locateSettingsCalls.back(),
                 (ui::LocateSettingsForm{"7", "100", ui::SoughtChange::Any, "", ""}));
        QVERIFY(ui::IsDefault(state.Locating()));

        // An insertion of 10 bp, on a gel read to 5 %: Locate seeks only it.
        dialogs.locateSettingsAnswers.push_back(
            ui::LocateSettingsForm{"5", "100", ui::SoughtChange::Insertion, "10", ""});
        Click(map, "LocateSettingsButton");
        Click(map, "LocateButton");  // no catalogue for the next digest: none offered
        QCOMPARE(map.Table().Rows(), kInsertionOf10);
        // Over the gel, when the pointer is on no band, the line says so.
        Click(map, "RadioButton3");
        QCOMPARE(line->text(), QString("Locate: tolerance 5 %, insertion of 10 bp"));
        Click(map, "RadioButton1");
        QCOMPARE(line->text(), QString());

        // A value out of range is refused, saying what was wanted; the
        // dialog is shown what is in force.
        struct Case {
            ui::LocateSettingsForm typed;
            std::string message;
        };
        const std::vector<Case> cases = {
            {{"60", "100", ui::SoughtChange::Any, "", ""},
             "The tolerance '60' is not a percentage from 0 to 50, such as 7 or 7.5."},
            {{"7", "-5", ui::SoughtChange::Any, "", ""},
             "The smallest band '-5' is not a size in base pairs from 0 up."},
            {{"7", "100", ui::SoughtChange::Deletion, "none", ""},
             "The length 'none' is not a number of bases from 1 up."},
        };
        for (const Case& c : cases) {
            dialogs.locateSettingsAnswers.push_back(c.typed);
            Click(map, "LocateSettingsButton");
            QCOMPARE(dialogs.errors.back().text, c.message);
            QCOMPARE(dialogs.locateSettingsCalls.back(),
                     (ui::LocateSettingsForm{"5", "100", ui::SoughtChange::Insertion, "10", ""}));
        }
        QCOMPARE(state.Locating().reading.toleranceMillipercent, 5'000);
        QCOMPARE(state.Locating().length, std::optional<int64_t>(10));
        QCOMPARE(dialogs.errors.size(), cases.size());
    }

    void InsertReadsTheInsertedSequenceOrTakesItAway() {
        testing::WindowsSession session;
        LoadSample(session);
        ui::TMapForm& map = session.windows.MapForm();
        ui::MappingSession& state = session.main.Session();
        auto& dialogs = session.dialogs;
        ReadSiteLost(state);
        auto* insertLine = Find<QLabel>(map, "InsertLabel");
        QCOMPARE(insertLine->text(), QString("Insert: none"));
        testing::WriteBytes(session.work.File("SEQ/TN.SEQ"), "CCCCC\r\nCCCCC\r\n");
        dialogs.fileAnswers.push_back(session.work.File("SEQ/TN.SEQ"));
        Click(map, "InsertButton");
        const auto& opened = dialogs.fileCalls.back();
        QCOMPARE(opened.kind, ui::FileDialogKind::Open);
        QCOMPARE(opened.settings.title, std::string("Insert"));
        QCOMPARE(opened.settings.initialFolder, session.work.File("SEQ"));
        QCOMPARE(opened.settings.filter, std::string(ui::kSequenceFilter));
        const QString named("Insert: TN.SEQ, 10 bp");
        QCOMPARE(insertLine->text(), named);
        QCOMPARE(state.Locating().insert.letters, std::string("CCCCCCCCCC"));

        // The settings dialog shows the insertion it decides; the line over
        // the gel names it.
        Click(map, "LocateSettingsButton");
        QCOMPARE(dialogs.locateSettingsCalls.back(),
                 (ui::LocateSettingsForm{"7", "100", ui::SoughtChange::Insertion, "10",
                                         "TN.SEQ, 10 bp"}));
        Click(map, "RadioButton3");
        QCOMPARE(Find<QLabel>(map, "PointerLabel")->text(), QString("Locate: insert TN.SEQ"));
        // Locate seeks its insertion, of its length.
        Click(map, "LocateButton");
        QVERIFY(!map.Table().Rows().empty());
        QVERIFY(WithinRows(map.Table().Rows(), kInsertionOf10));

        // A file that cannot be read, or holds no bases, says so and leaves
        // the insert as it was.
        testing::WriteBytes(session.work.File("SEQ/EMPTY.SEQ"), "\r\n");
        const std::vector<std::pair<std::string, std::string>> refused = {
            {"SEQ/MISSING.SEQ", "Cannot open file " + session.work.File("SEQ/MISSING.SEQ") + "."},
            {"SEQ/EMPTY.SEQ", "The insert EMPTY.SEQ holds no bases."},
        };
        for (const auto& [relative, message] : refused) {
            dialogs.itemAnswers.push_back(0);  // another insert
            dialogs.fileAnswers.push_back(session.work.File(relative));
            Click(map, "InsertButton");
            QCOMPARE(dialogs.errors.back().text, message);
            QCOMPARE(insertLine->text(), named);
        }
        QCOMPARE(dialogs.errors.size(), refused.size());

        // With one in force, Insert... asks first; a cancel keeps it, No
        // insert takes it away.
        Click(map, "InsertButton");
        QCOMPARE(dialogs.itemCalls.back().caption, std::string("Insert"));
        QCOMPARE(dialogs.itemCalls.back().prompt,
                 std::string("Locate seeks the insertion of TN.SEQ, 10 bp."));
        QCOMPARE(insertLine->text(), named);
        dialogs.itemAnswers.push_back(1);
        Click(map, "InsertButton");
        QCOMPARE(insertLine->text(), QString("Insert: none"));
        QVERIFY(ui::IsDefault(state.Locating()));
        // The settings dialog, the catalogue and the question, cancelled.
        QCOMPARE(dialogs.unanswered, 3);
    }

    void AnInsertIsTheRecordChosenOfAFileOfSeveral() {
        if (!ReadsRecordFormats()) {
            QSKIP("this build reads raw sequence files only");
        }
        testing::WindowsSession session;
        ui::TMapForm& map = session.windows.MapForm();
        ui::MappingSession& state = session.main.Session();
        auto& dialogs = session.dialogs;
        const std::string file = session.work.File("SEQ/TN.fasta");
        testing::WriteBytes(file, ">tn1\nACGT\n>tn2\nCCCCCCCCCC\n");
        dialogs.fileAnswers.push_back(file);
        dialogs.itemAnswers.push_back(1);
        Click(map, "InsertButton");
        const auto& records = dialogs.itemCalls.back();
        QCOMPARE(records.caption, std::string("Choose Record"));
        QCOMPARE(records.prompt,
                 std::string("TN.fasta holds 2 records. Take which one as the insert?"));
        QCOMPARE(records.items, (std::vector<std::string>{"1. tn1, 4 bases", "2. tn2, 10 bases"}));
        const QString named("Insert: TN.fasta, record 2 of 2 (tn2), 10 bp");
        auto* insertLine = Find<QLabel>(map, "InsertLabel");
        QCOMPARE(insertLine->text(), named);
        QCOMPARE(state.Locating().insert.record, std::size_t{2});

        // Another record chosen then cancelled, or one of other letters:
        // the insert stays.
        dialogs.itemAnswers.push_back(0);  // another insert
        dialogs.fileAnswers.push_back(file);
        Click(map, "InsertButton");
        testing::WriteBytes(session.work.File("SEQ/N.fasta"), ">n\nACGN\n");
        dialogs.itemAnswers.push_back(0);
        dialogs.fileAnswers.push_back(session.work.File("SEQ/N.fasta"));
        Click(map, "InsertButton");
        QCOMPARE(dialogs.errors.size(), std::size_t{1});
        QVERIFY2(dialogs.errors.back().text.ends_with(
                     "at position 4; only A, C, G and T can be mapped."),
                 dialogs.errors.back().text.c_str());
        QCOMPARE(insertLine->text(), named);
        QCOMPARE(dialogs.unanswered, 1);  // the record, the second time
    }

    void WhenNothingFitsTheMessageNamesTheClosestChange() {
        testing::WindowsSession session;
        LoadSample(session);
        ui::TMapForm& map = session.windows.MapForm();
        ui::MappingSession& state = session.main.Session();
        session.dialogs.fileAnswers.push_back(session.work.File("GEL/MUTANT.GEL"));
        Click(map, "OpenGelButton");
        // SspI's band of 1227 misread as 1500.
        state.ReplaceObservedBands("SspI", {700, 780, 850, 1500, 2650});
        const auto before = state.Conditions().entries;
        Click(map, "LocateButton");
        QCOMPARE(session.dialogs.errors.size(), std::size_t{1});
        const std::string& text = session.dialogs.errors.back().text;
        QVERIFY2(text.starts_with("No single change explains these bands (lanes that disagree: "),
                 text.c_str());
        QVERIFY2(text.find("\nThe closest: an insertion of ") != std::string::npos, text.c_str());
        QVERIFY2(text.ends_with(" explains DraI and AvaI; SspI's band 1500 would need to be "
                                "1227 \xC2\xB1 7 %"),
                 text.c_str());
        QCOMPARE(state.Conditions().entries, before);
    }

    void LocateSaysWhyWhenNothingCanBeLocated() {
        testing::WindowsSession session;
        LoadSample(session);
        ui::TMapForm& map = session.windows.MapForm();
        Click(map, "LocateButton");
        QCOMPARE(session.dialogs.errors.back().text,
                 std::string("No band has been read: add the bands the gel showed in the Gel "
                             "view, or open them."));
        ui::MappingSession& state = session.main.Session();
        state.AddObservedBand("DraI", 100);
        state.AddObservedBand("DraI", 100);
        state.AddObservedBand("DraI", 100);
        state.AddObservedBand("DraI", 100);
        state.AddObservedBand("DraI", 100);
        const auto before = state.Conditions().entries;
        Click(map, "LocateButton");
        QCOMPARE(session.dialogs.errors.back().text,
                 std::string("No single change explains these bands (lanes that disagree: "
                             "DraI)"));
        QCOMPARE(state.Conditions().entries, before);

        // The bands of an entry unchecked since are not shown, and not read.
        state.ReplaceObservedBands("DraI", {});
        state.AddObservedBand("EcoRI", 4923);
        Click(map, "LocateButton");
        QCOMPARE(session.dialogs.errors.back().text,
                 std::string("No band has been read: add the bands the gel showed in the Gel "
                             "view, or open them."));
    }
};

}  // namespace tessaly

QTEST_MAIN(tessaly::LocateWindowTest)
#include "locate_window_test.moc"
