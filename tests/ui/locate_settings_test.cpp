// SPDX-License-Identifier: GPL-3.0-or-later
// The settings Locate reads the gel with in the window: the form its dialog
// gives back, read as the command line reads its options; what they make
// of the search; the lines that name them; and Locate and the next digests
// following them.

#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "domain/error.h"
#include "domain/progress_sink.h"
#include "files/record_splitter.h"
#include "support/temp_folder.h"
#include "ui/insert_loading.h"
#include "ui/locate_settings.h"
#include "ui/locate_settings_form.h"
#include "ui/locate_settings_lines.h"
#include "ui/locating.h"
#include "ui/mapping_session.h"

namespace tessaly {

namespace {

using ui::LocateSettings;
using ui::LocateSettingsForm;
using ui::SoughtChange;

// 2^30 is 1,073,741,824. Each search made through Candidates gets this same limit, so two results
// compared in a test differ by their settings or bands, not by the budget.
constexpr uint64_t kBudget = uint64_t{1} << 30;

// The path is fixed because expected texts below quote its last part, TN5.fasta. Record 1 of 1
// with no name is the plain case, in which a line leaves the record out; a test that wants more
// sets those fields itself.
ui::LocateInsert InsertOf(std::string letters) {
    return {.path = "/data/SEQ/TN5.fasta",
            .record = 1,
            .recordCount = 1,
            .recordName = "",
            .letters = std::move(letters)};
}

// What the form gave, in one line a failed comparison prints readably.
std::string Describe(const LocateSettings& settings) {
    // Indexed with the enum's value, so the order has to follow SoughtChange's. A kind added there
    // needs a word here, or the lookup reads past the end.
    const char* kinds[] = {"any", "insertion", "deletion"};
    // A tolerance of 7.5 %, a smallest band of 50 and an insertion of 1200 with no insert give
    // "7500|50|insertion|1200|". An unset length prints as "?", which keeps it apart from a length
    // of 0.
    return std::to_string(settings.reading.toleranceMillipercent) + "|" +
           std::to_string(settings.reading.smallest) + "|" +
           kinds[static_cast<int>(settings.change)] + "|" +
           (settings.length ? std::to_string(*settings.length) : "?") + "|" +
           settings.insert.letters;
}

// An accepted form gives an empty string, so a case that expects a refusal fails in the
// comparison. Only Error is caught; any other exception leaves the helper and fails the test.
std::string MessageOfRead(const LocateSettingsForm& form, const LocateSettings& current) {
    try {
        ui::SettingsOfForm(form, current);
    } catch (const Error& error) {
        return error.Message();
    }
    return {};
}

// pBAD30 with its sample conditions, and the bands of a lane each for DraI
// and AvaI.
struct SampleSession {
    ui::MappingSession session;

    // The sequence and the conditions come first, then the bands, which are filed under the names
    // of entries in the conditions file just read. The record chooser answers with no record, so
    // the sample has to load without a choice being made.
    SampleSession(const std::vector<int32_t>& draI, const std::vector<int32_t>& avaI)
        : session(TESSALY_EXAMPLES_DIR) {
        NullProgressSink progress;
        session.LoadSequenceFile(
            std::string(TESSALY_EXAMPLES_DIR) + "/SEQ/PBAD30.SEQ",
            [](const auto&) { return std::nullopt; }, progress);
        session.ConditionsModel().ReadConditions(std::string(TESSALY_EXAMPLES_DIR) +
                                                 "/RFL/PBAD30.RFL");
        session.ReplaceObservedBands("DraI", draI);
        session.ReplaceObservedBands("AvaI", avaI);
    }

    // Keeps the candidates alone out of what Locate returns. When no change explains the bands the
    // Error passes through to the caller, which one test below relies on.
    RegionList Candidates(const LocateSettings& settings) const {
        return ui::LocateOnSession(session, settings, kBudget).candidates;
    }
};

// A DraI site lost or broken into, AvaI as predicted.
SampleSession SiteLost() {
    // DraI cuts the 4923 bases into 1148, 1911 and 1864. With the site between the first two gone
    // they run as one band, 1148 + 1911 = 3059, beside 1864. AvaI's three sizes also add up to
    // 4923.
    return SampleSession({3059, 1864}, {1168, 1798, 1957});
}

// True when each inner region lies inside a single outer one, ends included. A region that spans
// two adjoining outer ones does not count as held. An empty inner list is within anything, so a
// caller has to check first that it found something.
bool Within(const RegionList& inner, const RegionList& outer) {
    for (const Region& region : inner) {
        bool held = false;
        for (const Region& around : outer) {
            held = held || (around.First <= region.First && region.Last <= around.Last);
        }
        if (!held) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Qt Test runs each private slot as a test of its own. The class keeps no members: each slot
// builds the settings, session or folder it needs, so none depends on another having run.
class LocateSettingsTest : public QObject {
    Q_OBJECT

  private slots:
    void TheFormReadsWhatTheCommandLineTakes() {
        struct Case {
            LocateSettingsForm form;
            std::string read;
        };
        // The tolerance is kept in thousandths of a percent, so 7.5 becomes 7500 and 2.125 becomes
        // 2125 without rounding. Spaces around a number and a leading plus are taken, and a length
        // of nothing but spaces is read as no length.
        const std::vector<Case> cases = {
            {{"7", "100", SoughtChange::Any, "", ""}, "7000|100|any|?|"},
            {{"7.5", " 50 ", SoughtChange::Insertion, "1200", ""}, "7500|50|insertion|1200|"},
            {{"0", "0", SoughtChange::Deletion, "  ", ""}, "0|0|deletion|?|"},
            {{"50", "+31", SoughtChange::Deletion, "16", ""}, "50000|31|deletion|16|"},
            {{"2.125", "100", SoughtChange::Insertion, "", ""}, "2125|100|insertion|?|"},
        };
        for (const Case& c : cases) {
            QCOMPARE(Describe(ui::SettingsOfForm(c.form, {})), c.read);
        }
        // What the dialog is shown reads back as the settings it came from.
        const LocateSettings set = ui::SettingsOfForm(cases[1].form, {});
        // The round trip uses the second case, whose four values all differ from the defaults; a
        // field that FormOf dropped would come back as its default and show up here.
        QCOMPARE(Describe(ui::SettingsOfForm(ui::FormOf(set), {})), Describe(set));
        QCOMPARE(ui::FormOf({}), (LocateSettingsForm{"7", "100", SoughtChange::Any, "", ""}));
    }

    void ABadValueIsRefusedWithWhatWasWanted() {
        struct Case {
            LocateSettingsForm form;
            std::string message;
        };
        // These three build the expected refusal around the text exactly as typed, so a message
        // that quoted a trimmed or converted value would not match.
        const auto tolerance = [](const char* typed) {
            return "The tolerance '" + std::string(typed) +
                   "' is not a percentage from 0 to 50, such as 7 or 7.5";
        };
        const auto smallest = [](const char* typed) {
            return "The smallest band '" + std::string(typed) +
                   "' is not a size in base pairs from 0 up";
        };
        const auto length = [](const char* typed) {
            return "The length '" + std::string(typed) + "' is not a number of bases from 1 up";
        };
        // The values sit just outside what is accepted: 50.001 where 50 passes, and a length of 0
        // where the smallest band may be 0. A decimal comma, a bare trailing point, the
        // hexadecimal forms $1F and 0x10, and a unit after the number are refused too. The last
        // case has a valid number, but no kind of change for it to belong to.
        const std::vector<Case> cases = {
            {{"50.001", "100", SoughtChange::Any, "", ""}, tolerance("50.001")},
            {{"7,5", "100", SoughtChange::Any, "", ""}, tolerance("7,5")},
            {{"", "100", SoughtChange::Any, "", ""}, tolerance("")},
            {{"-1", "100", SoughtChange::Any, "", ""}, tolerance("-1")},
            {{"7.", "100", SoughtChange::Any, "", ""}, tolerance("7.")},
            {{"7", "-1", SoughtChange::Any, "", ""}, smallest("-1")},
            {{"7", "ten", SoughtChange::Any, "", ""}, smallest("ten")},
            {{"7", "", SoughtChange::Any, "", ""}, smallest("")},
            {{"7", "$1F", SoughtChange::Any, "", ""}, smallest("$1F")},
            {{"7", "100", SoughtChange::Insertion, "0x10", ""}, length("0x10")},
            {{"7", "100", SoughtChange::Insertion, "0", ""}, length("0")},
            {{"7", "100", SoughtChange::Deletion, "1 kb", ""}, length("1 kb")},
            {{"7", "100", SoughtChange::Any, "300", ""},
             "A length belongs to an insertion or a deletion: choose which, or leave the length "
             "blank"},
        };
        for (const Case& c : cases) {
            QCOMPARE(MessageOfRead(c.form, {}), c.message);
        }
    }

    void AnInsertDecidesTheChangeAndStaysInForce() {
        // The stored kind and length, a deletion of 300, disagree with the ten-letter insert. That
        // lets the checks below tell what comes from the insert from what is merely kept.
        const LocateSettings current{.reading = {},
                                     .change = SoughtChange::Deletion,
                                     .length = 300,
                                     .insert = InsertOf("ACGTACGTAC")};
        const LocateSettingsForm shown = ui::FormOf(current);
        // The form shows the insert's own kind and length, an insertion of 10, in place of the
        // stored deletion of 300. The last field names the file without its folder.
        QCOMPARE(shown, (LocateSettingsForm{"7", "100", SoughtChange::Insertion, "10",
                                            "TN5.fasta, 10 bp"}));
        LocateSettingsForm typed = shown;
        typed.tolerance = "5";
        typed.length = "";
        // The kind and length it hides are kept for when it is taken away.
        QCOMPARE(Describe(ui::SettingsOfForm(typed, current)), "5000|100|deletion|300|ACGTACGTAC");
        // Refused although the stored kind is also a deletion: with an insert in force the typed
        // kind is held against the insertion. The length is still blank here, so the kind is the
        // one thing in conflict.
        typed.change = SoughtChange::Deletion;
        QCOMPARE(MessageOfRead(typed, current),
                 "With an insert in force the change is its insertion: choose no insert under "
                 "Insert... to seek another change");
        // The kind has to go back to insertion before the length is tried, or the refusal above
        // would come again instead of the one about 12 against 10.
        typed.change = SoughtChange::Insertion;
        typed.length = "12";
        QCOMPARE(MessageOfRead(typed, current),
                 "The insert in force is 10 bp long, not '12': choose no insert under Insert... to "
                 "give another length");
    }

    void TheSearchIsTheOneTheSettingsAskFor() {
        struct Case {
            LocateSettings settings;
            ChangeSearch search;
        };
        // Default settings leave the search at its own defaults. A kind with a length asks for
        // that exact size; a kind alone switches the other kind and base changes off and sets no
        // size.
        const std::vector<Case> cases = {
            {{}, {}},
            {{.change = SoughtChange::Insertion, .length = 1200}, ChangeSearch::InsertionOf(1200)},
            {{.change = SoughtChange::Deletion, .length = 40}, ChangeSearch::DeletionOf(40)},
            {{.change = SoughtChange::Insertion},
             {.insertions = true, .deletions = false, .baseChanges = false}},
            {{.change = SoughtChange::Deletion},
             {.insertions = false, .deletions = true, .baseChanges = false}},
            // The insert's letters and length, whatever kind the settings keep.
            {{.change = SoughtChange::Deletion, .length = 40, .insert = InsertOf("GATTACA")},
             ChangeSearch::InsertOf("GATTACA")},
        };
        for (const Case& c : cases) {
            const ChangeSearch search = ui::SearchOf(c.settings);
            // Kept in a named string because the checks below take a bare pointer into it; it also
            // tells which case failed.
            const std::string what = Describe(c.settings);
            QVERIFY2(search.insertions == c.search.insertions, what.c_str());
            QVERIFY2(search.deletions == c.search.deletions, what.c_str());
            QVERIFY2(search.baseChanges == c.search.baseChanges, what.c_str());
            QVERIFY2(search.size == c.search.size, what.c_str());
            QVERIFY2(search.insert == c.search.insert, what.c_str());
        }
    }

    void TheLinesNameWhatDiffersFromTheDefaults() {
        struct Case {
            LocateSettings settings;
            std::string line;
        };
        // The 1221 letters give the length the last check expects, and the record fields make this
        // the second of three, so the line has to name the record as well.
        ui::LocateInsert several = InsertOf(std::string(1221, 'A'));
        several.record = 2;
        several.recordCount = 3;
        several.recordName = "Tn5";
        // Trailing zeros are dropped from the percentage: 5000 gives 5, 7250 gives 7.25 and 125
        // gives 0.125. A smallest band of 0 is still named, since it differs from the default of
        // 100. An insert appears by file name alone, without its length.
        const std::vector<Case> cases = {
            {{}, ""},
            {{.reading = {.toleranceMillipercent = 5'000, .smallest = 50}},
             "Locate: tolerance 5 %, smallest band 50 bp"},
            {{.reading = {.toleranceMillipercent = 7'250}}, "Locate: tolerance 7.25 %"},
            {{.reading = {.toleranceMillipercent = 125}}, "Locate: tolerance 0.125 %"},
            {{.change = SoughtChange::Insertion, .length = 1200}, "Locate: insertion of 1200 bp"},
            {{.change = SoughtChange::Deletion}, "Locate: deletions only"},
            {{.reading = {.smallest = 0}, .insert = InsertOf("ACGT")},
             "Locate: smallest band 0 bp, insert TN5.fasta"},
        };
        for (const Case& c : cases) {
            QCOMPARE(ui::SettingsLine(c.settings), c.line);
            // Ties the two functions together: the line is empty exactly when the settings count
            // as default.
            QCOMPARE(ui::IsDefault(c.settings), c.line.empty());
        }
        QCOMPARE(ui::InsertLine({}), std::string("Insert: none"));
        QCOMPARE(ui::InsertLine({.insert = InsertOf("ACGT")}),
                 std::string("Insert: TN5.fasta, 4 bp"));
        QCOMPARE(ui::InsertLine({.insert = several}),
                 std::string("Insert: TN5.fasta, record 2 of 3 (Tn5), 1221 bp"));
    }

    void LocateReadsAndSeeksAsTheSettingsSay() {
        const SampleSession sample = SiteLost();
        struct Case {
            const char* what;
            LocateSettings settings;
            RegionList candidates;
        };
        // In both 10 bp cases the two stretches lie 1148 apart, the length of the DraI fragment
        // between the two sites that could be lost. Losing the farther one needs 1911 to pass for
        // the band of 1864, about 2.5 % off. A tolerance of 7 % allows that and 0.5 % does not,
        // which leaves only the stretch around 3074.
        const std::vector<Case> cases = {
            {"defaults", {}, {{2958, 4227}}},
            {"an insertion of 10 bp",
             {.change = SoughtChange::Insertion, .length = 10},
             {{3074, 3078}, {4222, 4226}}},
            {"a deletion of 10 bp",
             {.change = SoughtChange::Deletion, .length = 10},
             {{3065, 3079}, {4213, 4227}}},
            {"a tolerance of 0.5 %", {.reading = {.toleranceMillipercent = 500}}, {{3068, 3079}}},
        };
        for (const Case& c : cases) {
            QVERIFY2(sample.Candidates(c.settings) == c.candidates, c.what);
        }
        // AvaI's fragment of 1168 unseen: only a gel that may lose it explains
        // the lane without a second change.
        const SampleSession unseen({3059, 1864}, {1798, 1957});
        // At the default smallest band of 100 a fragment of 1168 should have been seen, so its
        // absence asks for a change in AvaI's lane on top of the one in DraI's.
        QVERIFY_THROWS_EXCEPTION(Error, unseen.Candidates({}));
        // 1168 is below 1200, so the gel may have lost it and DraI's change is again enough.
        QVERIFY(!unseen.Candidates({.reading = {.smallest = 1200}}).empty());
    }

    void AKnownInsertReachesTheSearchWithItsLength() {
        const SampleSession sample = SiteLost();
        // Ten bases that hold no site of either entry, whichever way round.
        const RegionList found = sample.Candidates({.insert = InsertOf("CCCCCCCCCC")});
        QVERIFY(!found.empty());
        // Inserting these ten letters is one particular insertion of 10 bp, so it may narrow the
        // stretches found for that length but not reach outside them.
        QVERIFY(
            Within(found, sample.Candidates({.change = SoughtChange::Insertion, .length = 10})));
    }

    void TheNextDigestsAreRankedWithTheSettingsReading() {
        const SampleSession sample = SiteLost();
        const std::vector<EnzymeEntry> catalogue = {
            {"AseI", "ATTAAT", "0", "0", true},  {"HincII", "GTYRAC", "0", "0", true},
            {"PvuII", "CAGCTG", "0", "0", true}, {"HindIII", "AAGCTT", "0", "0", true},
            {"EcoRV", "GATATC", "0", "0", true}, {"NdeI", "CATATG", "0", "0", true},
            {"TaqI", "TCGA", "0", "0", true},    {"MspI", "CCGG", "0", "0", true},
            {"HaeIII", "GGCC", "0", "0", true},  {"AluI", "AGCT", "0", "0", true},
        };
        const RegionList candidates = sample.Candidates({});
        // Both calls get the same candidates, found with the default reading, so the tolerance
        // alone can make the rankings differ. The two values, 0 and 50 %, are the ends of the
        // range the form accepts.
        const auto sharp = ui::NextDigestsOf(
            sample.session, {.reading = {.toleranceMillipercent = 0}}, catalogue, candidates, {});
        const auto blurred =
            ui::NextDigestsOf(sample.session, {.reading = {.toleranceMillipercent = 50'000}},
                              catalogue, candidates, {});
        QVERIFY(!sharp.empty());
        QVERIFY(sharp != blurred);
    }

    void AnInsertIsReadFromAnyRecordOrRefused() {
        testing::TempFolder folder;
        NullProgressSink progress;
        // Answers as a user who cancels the choice of record.
        const auto none = [](const std::vector<RecordSummary>&) -> std::optional<std::size_t> {
            return std::nullopt;
        };
        struct Case {
            std::string path;
            std::string message;
        };
        // The missing file is named by its full path, the one without bases by its file name. A
        // file holding just a line end opens and reads, but leaves no letters.
        const std::vector<Case> cases = {
            {folder.File("MISSING.SEQ"), "Cannot open file " + folder.File("MISSING.SEQ")},
            {folder.Write("EMPTY.SEQ", "\r\n"), "The insert EMPTY.SEQ holds no bases"},
        };
        for (const Case& c : cases) {
            std::string message;
            try {
                ui::LoadInsert(c.path, none, progress, RunHere);
            } catch (const Error& error) {
                message = error.Message();
            }
            QCOMPARE(message, c.message);
        }
        // The refusals above are checked in any build. The skip leaves the slot here, so what
        // follows runs only where files of several records can be read.
        if (!ReadsRecordFormats()) {
            QSKIP("this build reads raw sequence files only");
        }
        // The second record is split over two lines and partly in lower case; it has to come back
        // joined and in capitals, as GGATCCGG.
        const std::string two = folder.Write("TN.fasta", ">tn1\nACGT\n>tn2\nggatcc\nGG\n");
        std::vector<std::size_t> offered;
        // The answer counts from 0, so 1 picks the second record, while the insert's own record
        // number counts from 1 and reads 2. Each call notes how many records it was offered.
        const auto second = [&](const std::vector<RecordSummary>& records) {
            offered.push_back(records.size());
            return std::optional<std::size_t>(1);
        };
        const auto insert = ui::LoadInsert(two, second, progress, RunHere);
        QVERIFY(insert.has_value());
        QCOMPARE(insert->letters, std::string("GGATCCGG"));
        QCOMPARE(insert->path, two);
        QCOMPARE(insert->record, std::size_t{2});
        QCOMPARE(insert->recordCount, std::size_t{2});
        QCOMPARE(insert->recordName, std::string("tn2"));
        // One entry of 2 means the chooser was asked exactly once and shown both records.
        QCOMPARE(offered, std::vector<std::size_t>{2});
        // A cancelled choice gives no insert and throws nothing, unlike the refusals above.
        QVERIFY(!ui::LoadInsert(two, none, progress, RunHere).has_value());
    }
};

}  // namespace tessaly

// Supplies main for this test program. The class is declared in a .cpp file, so its generated
// meta-object code has to be included below, after the declaration.
QTEST_MAIN(tessaly::LocateSettingsTest)
#include "locate_settings_test.moc"
