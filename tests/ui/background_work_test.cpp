// SPDX-License-Identifier: GPL-3.0-or-later
// Long work off the event thread: the loop goes on turning, input is
// dropped, the busy pointer and the working line show after the delay and
// go again, and what the work throws is thrown again on the event thread.
// Then the window's own long work: Build Map of a whole catalogue on five
// million bases.

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <random>
#include <thread>

#include "analysis/cut_counts.h"
#include "domain/error.h"
#include "files/enzyme_list_file.h"
#include "files/record_splitter.h"
#include "support/temp_folder.h"
#include "ui/Map.h"
#include "ui/background_work.h"
#include "ui/error_reporter.h"
#include "window_driver.h"

namespace tessaly {

using testing::Click;
using testing::Find;

namespace {

// Several turns of the event loop while the work runs, not one: a single
// turn could be one call to processEvents made by chance, several show the
// loop kept turning. Each work below lasts dozens of the probe's turns at
// least, and longer the slower the machine.
constexpr int kSeveralTurns = 3;

// BackgroundWork's busy pointer, up from the moment its work starts (once
// the delay is 0) until the work has ended: a turn that sees it is a turn
// made while the work ran, and work run on the event thread leaves none.
bool BusyPointerShown() {
    const QCursor* pointer = QApplication::overrideCursor();
    return pointer != nullptr && pointer->shape() == Qt::BusyCursor;
}

// Calls `check` on the event thread at every turn of a 1 ms timer, and
// counts the turns, and those made while long work ran. How long the loop
// pauses is measured by bench/run: a bound on it here would fail on a
// loaded machine.
class EventThreadProbe {
  public:
    explicit EventThreadProbe(std::function<void()> check = [] {}) {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this, check = std::move(check)] {
            ++turns_;
            busyTurns_ += BusyPointerShown() ? 1 : 0;
            check();
        });
        timer_.start(1);
    }
    int Turns() const { return turns_; }
    int BusyTurns() const { return busyTurns_; }
    QString Told() const {
        return QString("%1 of the loop's %2 turns while the work ran").arg(busyTurns_).arg(turns_);
    }

  private:
    QTimer timer_;
    int turns_ = 0;
    int busyTurns_ = 0;
};

// The whole sample catalogue, every entry checked with a window that keeps
// every fragment: its written map cannot fit in any machine.
std::vector<EnzymeEntry> WholeCatalogueKeepingEverything() {
    ConditionsList catalogue;
    ReadEnzymeList(std::string(TESSALY_EXAMPLES_DIR) + "/PATTERNS/REBASE.TXT", catalogue);
    for (EnzymeEntry& entry : catalogue.entries) {
        entry.checked = true;
        entry.minSize = "-1";
        entry.maxSize = "10000000";
    }
    return catalogue.entries;
}

std::string RandomBases(std::size_t length) {
    std::mt19937 random(20261217);
    std::string bases(length, 'A');
    for (char& base : bases) {
        base = "ACGT"[random() % 4];
    }
    return bases;
}

// A linear GenBank record of the bases, sixty to an ORIGIN line.
std::string GenBankRecord(const std::string& name, const std::string& bases) {
    std::string text = "LOCUS       " + name + "  " + std::to_string(bases.size()) +
                       " bp    DNA     linear   SYN 17-DEC-2026\nORIGIN\n";
    for (std::size_t at = 0; at < bases.size(); at += 60) {
        const std::string number = std::to_string(at + 1);
        text += std::string(9 - std::min<std::size_t>(number.size(), 9), ' ') + number;
        for (std::size_t group = at; group < std::min(at + 60, bases.size()); group += 10) {
            text += ' ';
            text += bases.substr(group, 10);
        }
        text += '\n';
    }
    return text + "//\n";
}

}  // namespace

class BackgroundWorkTest : public QObject {
    Q_OBJECT

  private slots:
    void TheWorkRunsOffTheEventThreadWhileTheLoopTurns() {
        QLabel line;
        ui::BackgroundWork work(&line);
        std::atomic<int> turns{0};
        EventThreadProbe probe([&] { ++turns; });
        const std::thread::id eventThread = std::this_thread::get_id();
        std::thread::id workThread;
        // The work ends only once the event loop has turned a few times.
        const int result = work.Run([&] {
            workThread = std::this_thread::get_id();
            while (turns < 5) {
                std::this_thread::yield();
            }
            return 42;
        });
        QCOMPARE(result, 42);
        QVERIFY(workThread != eventThread);
        QVERIFY(probe.Turns() >= 5);
    }

    void InputIsDroppedAndTheBusySignsComeAndGo() {
        QWidget window;
        auto* button = new QPushButton("Press", &window);
        auto* line = new QLabel(&window);
        line->hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        int pressed = 0;
        connect(button, &QPushButton::clicked, [&] { ++pressed; });
        ui::BackgroundWork work(line);
        work.SetShowAfter(0);
        std::atomic<bool> seen{false};
        QString shown;
        bool busyPointer = false;
        EventThreadProbe probe([&] {
            if (seen) {
                return;
            }
            QTest::mouseClick(button, Qt::LeftButton);
            shown = line->isVisible() ? line->text() : QString();
            busyPointer = QApplication::overrideCursor() != nullptr &&
                          QApplication::overrideCursor()->shape() == Qt::BusyCursor;
            seen = true;
        });
        work.Run([&] {
            while (!seen) {
                std::this_thread::yield();
            }
        });
        QVERIFY2(shown.startsWith("Working... "), qPrintable(shown));
        QVERIFY(busyPointer);
        QCOMPARE(pressed, 0);
        QVERIFY(!line->isVisible());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(pressed, 1);
    }

    void HandlersATimerStartsMeanwhileAreDropped() {
        testing::ScriptedDialogs dialogs;
        ui::ErrorReporter handlers(dialogs);
        ui::BackgroundWork work(nullptr, &handlers);
        int ran = 0;
        std::atomic<bool> tried{false};
        // As a mnemonic's delayed click would start one.
        EventThreadProbe probe([&] {
            if (!tried) {
                handlers.Run(nullptr, [&] { ++ran; });
                tried = true;
            }
        });
        work.Run([&] {
            while (!tried) {
                std::this_thread::yield();
            }
        });
        QCOMPARE(ran, 0);
        handlers.Run(nullptr, [&] { ++ran; });
        QCOMPARE(ran, 1);
    }

    void TheWorksFailureIsThrownAgainOnTheEventThread() {
        ui::BackgroundWork work(nullptr);
        try {
            work.Run([]() -> int { throw Error("The sequence is empty"); });
            QFAIL("nothing was thrown");
        } catch (const Error& error) {
            QCOMPARE(QString(error.what()), QString("The sequence is empty"));
        }
        // The next work runs as if nothing had happened.
        QCOMPARE(work.Run([] { return 7; }), 7);
    }

    void TheWorkingLineGivesTheTimeInTenths() {
        QCOMPARE(ui::WorkingText(0), QString("Working... 0.0 s"));
        QCOMPARE(ui::WorkingText(1549), QString("Working... 1.5 s"));
        QCOMPARE(ui::WorkingText(12000), QString("Working... 12.0 s"));
    }

    // A GenBank record of five million bases: its splitting and its letters'
    // check run off the event thread, and its name and topology arrive.
    void ARecordFileLoadsWhileTheWindowTurns() {
        if (!ReadsRecordFormats()) {
            QSKIP("this build reads raw sequence files only");
        }
        testing::WindowsSession session;
        testing::TempFolder folder;
        session.dialogs.fileAnswers.push_back(
            folder.Write("BIG.gb", GenBankRecord("BIG", RandomBases(5'000'000))));
        session.main.Work().SetShowAfter(0);
        EventThreadProbe probe;
        Click(session.main, "ChangeButton");
        QVERIFY2(probe.BusyTurns() >= kSeveralTurns, qPrintable(probe.Told()));
        QVERIFY(session.dialogs.errors.empty());
        const ui::MappingSession& mapping = session.main.Session();
        QCOMPARE(mapping.LoadedSequence().size(), std::size_t{5'000'000});
        QCOMPARE(mapping.LoadedFacts().recordName, std::string("BIG"));
        QVERIFY(mapping.Digest().linear);
    }

    // The written map of the whole catalogue on five million bases: the
    // window goes on turning, with its working line up and a click on Build
    // Map dropped, until "Out of memory." reaches the error reporter, and
    // the map window stays as it was; so it does while the distinct map of
    // the entries that cut is built and while its gel, a thousand lanes, is
    // made and drawn.
    void AWholeCatalogueMapKeepsTheWindowTurningAndFailsAsWritten() {
        testing::WindowsSession session;
        testing::TempFolder folder;
        session.dialogs.fileAnswers.push_back(folder.Write("BIG.SEQ", RandomBases(5'000'000)));
        Click(session.main, "ChangeButton");
        session.main.Session().ConditionsModel().ReplaceEntries(WholeCatalogueKeepingEverything());
        session.main.Work().SetShowAfter(0);
        const QLabel* line = Find<QLabel>(session.main, "WorkingLabel");
        QString lineShown;
        bool clickedMeanwhile = false;
        EventThreadProbe probe([&] {
            if (clickedMeanwhile || !BusyPointerShown()) {
                return;
            }
            lineShown = line->isVisible() ? line->text() : QString();
            // Dropped: a second map would be a second "Out of memory.".
            Click(session.main, "MapButton");
            clickedMeanwhile = true;
        });
        Click(session.main, "MapButton");
        QVERIFY2(probe.BusyTurns() >= kSeveralTurns, qPrintable(probe.Told()));
        QVERIFY2(lineShown.startsWith("Working... "), qPrintable(lineShown));
        QVERIFY(line->isHidden());
        QCOMPARE(session.dialogs.errors.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(session.dialogs.errors[0].text), QString("Out of memory."));
        QVERIFY(!session.windows.MapForm().isVisible());

        // Distinct, the map of the entries that cut fits: four million
        // regions, shown, and then their gel, made off the event thread too.
        ui::MappingSession& mapping = session.main.Session();
        const std::vector<int64_t> cuts =
            CountCuts(mapping.LoadedSequence(), mapping.Conditions().entries, mapping.Digest());
        std::vector<EnzymeEntry> cutting;
        for (std::size_t i = 0; i < cuts.size(); ++i) {
            if (cuts[i] > 0) {
                cutting.push_back(mapping.Conditions().entries[i]);
            }
        }
        mapping.ConditionsModel().ReplaceEntries(cutting);
        Click(session.main, "DistinctCheckBox");
        const EventThreadProbe distinct;
        Click(session.main, "MapButton");
        QVERIFY2(distinct.BusyTurns() >= kSeveralTurns, qPrintable(distinct.Told()));
        QVERIFY(session.windows.MapForm().isVisible());
        QVERIFY(session.windows.MapForm().Table().rowCount() > 4'000'000);
        session.windows.MapForm().Work().SetShowAfter(0);
        const EventThreadProbe gel;
        Click(session.windows.MapForm(), "RadioButton3");
        QVERIFY2(gel.BusyTurns() >= kSeveralTurns, qPrintable(gel.Told()));
        QCOMPARE(session.dialogs.errors.size(), std::size_t{1});
    }
};

}  // namespace tessaly

QTEST_MAIN(tessaly::BackgroundWorkTest)
#include "background_work_test.moc"
