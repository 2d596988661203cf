// SPDX-License-Identifier: GPL-3.0-or-later
// What the windows share: the session's state and the signals that tell the
// windows of its changes.

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "domain/error.h"
#include "files/record_splitter.h"
#include "support/temp_folder.h"
#include "ui/mapping_session.h"
#include "window_driver.h"

namespace tessaly {

using testing::Click;
using testing::Find;

namespace {

// Answers a record question with the record given, or cancels it.
RecordChooser Answer(std::optional<std::size_t> record) {
    // The chooser ignores the summaries it is offered, so the number is not checked against how
    // many records the file holds. The answer is captured by value, so the chooser stays usable
    // after this function returns.
    return [record](const std::vector<RecordSummary>&) { return record; };
}

}  // namespace

// Each test builds its own session, so signal counts and load generations never carry over from
// one test to the next.
class MappingSessionTest : public QObject {
    Q_OBJECT

  private slots:
    void ALoadSaysItChangedTheSequenceOnceWhateverItsOutcome() {
        testing::TempFolder folder;
        ui::MappingSession session(folder.Path().string());
        QCOMPARE(session.WorkFolder(), folder.Path().string());
        QSignalSpy sequence(&session, &ui::MappingSession::SequenceChanged);
        QSignalSpy digest(&session, &ui::MappingSession::DigestChanged);
        NullProgressSink progress;

        // Mixed case and a line break go in on purpose: the load must drop the CR and LF and raise
        // the case, joining 6 + 6 letters into one sequence of 12.
        testing::WriteBytes(folder.File("A.SEQ"), "gaattc\r\nGAATTC");
        QVERIFY(session.LoadSequenceFile(folder.File("A.SEQ"), Answer(0), progress));
        QCOMPARE(session.LoadedSequence(), std::string("GAATTCGAATTC"));
        QCOMPARE(sequence.count(), 1);
        QCOMPARE(session.LoadGeneration(), uint64_t{1});

        // A failed load empties the sequence, and says so before it throws.
        bool failed = false;
        try {
            // The flag is what catches a load that returns normally: the catch block would then be
            // skipped, and its comparison with it.
            session.LoadSequenceFile(folder.File("MISSING.SEQ"), Answer(0), progress);
        } catch (const Error& error) {
            failed = true;
            QCOMPARE(error.Message(), "Cannot open file " + folder.File("MISSING.SEQ"));
        }
        QVERIFY(failed);
        QVERIFY(session.LoadedSequence().empty());
        // The spy counts from its creation: one signal for A.SEQ plus one for the missing file
        // gives 2. The generation moves the same way, so a failed load counts as a load.
        QCOMPARE(sequence.count(), 2);
        QCOMPARE(session.LoadGeneration(), uint64_t{2});
        QCOMPARE(digest.count(), 0);
    }

    void ARecordsTopologyComesWithTheSequenceAndACancelledChoiceChangesNothing() {
        // QSKIP returns from the test, so nothing below runs in a build without record formats.
        if (!ReadsRecordFormats()) {
            QSKIP("this build reads raw sequence files only");
        }
        testing::TempFolder folder;
        ui::MappingSession session(folder.Path().string());
        NullProgressSink progress;
        const std::string record =
            "LOCUS       one  6 bp    DNA     linear SYN 01-JAN-1980\n"
            "ORIGIN\n        1 gaattc\n//\n";
        testing::WriteBytes(folder.File("TWO.gb"),
                            record +
                                "LOCUS       two  6 bp    DNA     circular SYN 01-JAN-1980\n"
                                "ORIGIN\n        1 gggccc\n//\n");
        // Set before the spies exist, so its own signal is not counted. Starting circular with
        // both strands on shows that a linear record changes the topology and leaves the strands
        // alone.
        session.SetDigest({.linear = false, .bothStrands = true});
        QSignalSpy sequence(&session, &ui::MappingSession::SequenceChanged);
        QSignalSpy digest(&session, &ui::MappingSession::DigestChanged);

        QVERIFY(session.LoadSequenceFile(folder.File("TWO.gb"), Answer(0), progress));
        QCOMPARE(session.LoadedSequence(), std::string("GAATTC"));
        QCOMPARE(session.Digest(), (DigestOptions{.linear = true, .bothStrands = true}));
        QCOMPARE(sequence.count(), 1);
        // The topology went from circular to linear, yet only SequenceChanged was sent. A listener
        // that depends on the digest must therefore also refresh on that signal.
        QCOMPARE(digest.count(), 0);

        // Cancelling returns false and keeps the earlier sequence, unlike a failed load, which
        // throws and empties it.
        QVERIFY(!session.LoadSequenceFile(folder.File("TWO.gb"), Answer(std::nullopt), progress));
        QCOMPARE(session.LoadedSequence(), std::string("GAATTC"));
        QCOMPARE(session.LoadGeneration(), uint64_t{1});
        QCOMPARE(sequence.count(), 1);

        QVERIFY(session.LoadSequenceFile(folder.File("TWO.gb"), Answer(1), progress));
        QCOMPARE(session.Digest(), (DigestOptions{.linear = false, .bothStrands = true}));
        // The cancelled choice did not count, so the second completed load takes the generation
        // from 1 to 2.
        QCOMPARE(session.LoadGeneration(), uint64_t{2});
    }

    void TheDigestSaysOnlyWhenItChanges() {
        ui::MappingSession session("/nowhere");
        QSignalSpy digest(&session, &ui::MappingSession::DigestChanged);
        // Default options equal what a new session holds, so this call is silent. Of the three
        // that follow, the repeated one is silent too, which leaves 2 signals.
        session.SetDigest({});
        QCOMPARE(digest.count(), 0);
        session.SetDigest({.linear = true});
        session.SetDigest({.linear = true});
        session.SetDigest({.linear = true, .bothStrands = true});
        QCOMPARE(digest.count(), 2);
    }

    void EveryChangeToTheConditionsIsHeard() {
        ui::MappingSession session("/nowhere");
        QSignalSpy conditions(&session, &ui::MappingSession::ConditionsChanged);
        ui::EnzymeListModel& model = session.ConditionsModel();
        // The steps share one model and run in this order, each working on the list the one before
        // left.
        const std::vector<std::pair<const char*, std::function<void()>>> changes = {
            {"replace",
             [&] {
                 model.ReplaceEntries(
                     {{"SspI", "AATATT", "1", "9", true}, {"DraI", "TTTAAA", "1", "9", false}});
             }},
            {"check", [&] { QVERIFY(testing::SetChecked(model, "DraI", true)); }},
            {"order", [&] { model.Order(0); }},
            {"toggle", [&] { model.ToggleAll(); }},
            {"delete",
             [&] {
                 // The first flag removes row 0. Ordering by column 0 has put DraI ahead of SspI
                 // by now, so SspI is the entry left at the end.
                 model.DeleteRows({true, false});
             }},
        };
        for (const auto& [name, change] : changes) {
            // Only a rise is required, because one change may send more than one signal.
            const auto before = conditions.count();
            change();
            QVERIFY2(conditions.count() > before, name);
        }
        QCOMPARE(testing::Names(session.Conditions()), QStringList{"SspI"});
    }

    // The windows share the one session: the editor's OK, the chooser's Add
    // and the main window's list all work on its conditions, and the Linear
    // box shows the digest a load gave it.
    void TheWindowsWorkOnTheOneSession() {
        testing::WindowsSession s;
        ui::MappingSession& session = s.windows.Session();
        // Addresses are compared, so an equal copy of the session would not pass.
        QCOMPARE(&s.main.Session(), &session);
        QCOMPARE(Find<QTreeView>(s.main, "ListView1")->model(), &session.ConditionsModel());
        session.ConditionsModel().ReplaceEntries({{"EcoRI", "GAATTC", "1", "9", true}});
        s.main.RedButtonClick();
        s.windows.Form3().Button1Click();
        QCOMPARE(testing::Describe(session.Conditions()), QStringList{"No|EcoRI|GAATTC|1|9"});

        QSignalSpy digest(&session, &ui::MappingSession::DigestChanged);
        Click(s.main, "BothStrandsCheckBox");
        // The spy was created after the edits above, so its count of 1 belongs to this click
        // alone.
        QCOMPARE(session.Digest(), (DigestOptions{.linear = false, .bothStrands = true}));
        QCOMPARE(digest.count(), 1);

        // setText emits textChanged but not textEdited, so the session has to follow text set by
        // code as well as typing.
        Find<QLineEdit>(s.main, "SeqFileEdit")->setText("typed.SEQ");
        QCOMPARE(session.SequenceFileText(), std::string("typed.SEQ"));
    }
};

}  // namespace tessaly

QTEST_MAIN(tessaly::MappingSessionTest)
#include "mapping_session_test.moc"
