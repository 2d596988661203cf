// SPDX-License-Identifier: GPL-3.0-or-later
// The map window's pointer readout, its region tooltips and the saved
// picture, driven through the real windows.

#include <signal.h>
#include <sys/resource.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QTreeView>
#include <cmath>
#include <filesystem>
#include <optional>

#include "analysis/gel_lanes.h"
#include "analysis/gel_layout.h"
#include "domain/error.h"
#include "files/ladder_file.h"
#include "files/record_splitter.h"
#include "support/child_process.h"
#include "support/temp_folder.h"
#include "ui/gel_view.h"
#include "window_driver.h"

namespace tessaly {

using testing::Click;
using testing::Find;
using testing::MovePointer;
using testing::ToolTipShownAt;

namespace {

// Width and height of the drawn picture in pixels, which PixelOf and the saved-picture checks rely
// on. 641 x 401 gives 257041 pixels in all, so a 40-letter sequence spends about 6426 pixels, some
// ten rows, on each position.
constexpr int32_t kWidth = 641;
constexpr int32_t kHeight = 401;

// Forty letters: EcoRI (GAATTC) at 5 and 15, BamHI (GGATCC) at 25 and 32,
// and T everywhere else, so that no site occurs anywhere else, across the
// origin included.
std::string ShortSequence() {
    // Sites are named by 1-based positions while replace counts from 0, so each offset below is
    // one less than the site it makes: offset 4 gives the site at 5, offset 31 the one at 32.
    std::string letters(40, 'T');
    letters.replace(4, 6, "GAATTC");
    letters.replace(14, 6, "GAATTC");
    letters.replace(24, 6, "GGATCC");
    letters.replace(31, 6, "GGATCC");
    return letters;
}

// EcoRI passes only its closing fragment 15..5 (size 30), BamHI both of
// its own, 25..32 (7) and the closing 32..25 (33). The unchecked entry in
// between must not show, nor shift the names of the others.
std::vector<EnzymeEntry> ShortConditions() {
    // A fragment that crosses the origin has the size n - start + end: for EcoRI 40 - 15 + 5 = 30,
    // inside 20..35, while its inner fragment 5..15 has size 10 and falls out. For BamHI the same
    // sum is 40 - 32 + 25 = 33.
    return {{"EcoRI", "GAATTC", "20", "35", true},
            {"HindIII", "AAGCTT", "1", "2", false},
            {"BamHI", "GGATCC", "5", "40", true}};
}

// The pixel where the layout puts a position: strip index p x (W x H / n),
// rounded half to even, kept inside the image (position n falls on the strip
// index W x H, one past the last pixel).
QPoint PixelOf(int32_t position, int32_t n) {
    // Worked in long double so that the product is rounded once, at the end. For n = 40 the scale
    // is 257041 / 40 = 6426.025.
    const long double scale = static_cast<long double>(kWidth) * kHeight / n;
    // Position 8 of 40 gives 51408.2, rounded to 51408, which is x = 51408 % 641 = 128 and y =
    // 51408 / 641 = 80. Position 40 gives 257041 and is pulled back to 257040, the pixel (640,
    // 400). The half-to-even rule comes from llrintl under the default rounding mode.
    const auto index = std::min<int64_t>(std::llrintl(position * scale), kWidth * kHeight - 1);
    return {static_cast<int>(index % kWidth), static_cast<int>(index / kWidth)};
}

// Queues the answer first and clicks second, because the click opens the file dialog, which takes
// its answer from the queue. The path is relative to the session's work folder.
void LoadSequence(testing::WindowsSession& session, const char* relative) {
    session.dialogs.fileAnswers.push_back(session.work.File(relative));
    Click(session.main, "ChangeButton");
}

// The sample map: PBAD30 with its conditions, two regions.
void BuildSampleMap(testing::WindowsSession& session) {
    // The order matters: the sequence and the conditions must both be loaded before MapButton
    // builds the map from them. Each file answer is queued just ahead of the click that uses it.
    LoadSequence(session, "SEQ/PBAD30.SEQ");
    session.dialogs.fileAnswers.push_back(session.work.File("RFL/PBAD30.RFL"));
    Click(session.main, "OpenRFLButton");
    Click(session.main, "MapButton");
}

// The region is what the three fragments have in common: the largest start, 2308 from AvaI, and
// the smallest end, 2847 from SspI. Sizes are end minus start, as in 3074 - 1163 = 1911.
const QString kSampleRegion1 =
    "Region 1: 2308..2847\n"
    "DraI: fragment 1163..3074, size 1911\n"
    "AvaI: fragment 2308..4106, size 1798\n"
    "SspI: fragment 1620..2847, size 1227";
// The same DraI and AvaI fragments with the next SspI one: the largest start is now 2847 and the
// smallest end 3074. The two regions share position 2847, where SspI cuts.
const QString kSampleRegion2 =
    "Region 2: 2847..3074\n"
    "DraI: fragment 1163..3074, size 1911\n"
    "AvaI: fragment 2308..4106, size 1798\n"
    "SspI: fragment 2847..4205, size 1358";

// Lets files grow to ten bytes only while it lives, so that a write stops
// part way, failing with EFBIG rather than raising SIGXFSZ.
class FileSizeLimit {
  public:
    // Saves the old limit and the old handler before changing either, so that the destructor can
    // put both back. The limit holds for the whole process, so an instance should live no longer
    // than the one write it is meant to stop.
    FileSizeLimit() {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        // The signal is ignored before the limit drops. Its default action ends the process, so a
        // write past the limit would otherwise kill the test run instead of returning an error.
        previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        // Lowers the soft limit and keeps the hard one as it was. An unprivileged process may
        // raise its soft limit again up to the hard one, which is what the destructor depends on.
        limit.rlim_cur = 10;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the constructor in the order that keeps the signal harmless: the limit is lifted
    // while SIGXFSZ is still ignored, and the earlier handler comes back last.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        ::signal(SIGXFSZ, previousHandler_);
    }
    // A copy would restore the limit and the handler a second time, possibly while the other
    // object still needs them, so copying is ruled out.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    // The limits as they stood before construction, soft and hard together.
    rlimit previous_{};
    // What signal returned when SIGXFSZ was set to be ignored; the destructor hands it back
    // unchanged.
    sighandler_t previousHandler_ = SIG_DFL;
};

}  // namespace

// Each test slot makes its own WindowsSession, with a work folder, queued dialog answers and the
// real windows, so no test depends on the state another left. The usual path is to queue the
// answers, click the controls, build with MapButton, then read the labels, tables, tooltips and
// recorded dialog calls. A slot whose name ends in _data supplies the rows for the slot of the
// same name without that ending.
class MapExtrasTest : public QObject {
    Q_OBJECT

  private slots:
    void TheNewControlsSitBesideTheWrittenOnes() {
        testing::WindowsSession session;
        ui::TMapForm& map = session.windows.MapForm();
        auto* readout = Find<QLabel>(map, "PointerLabel");
        auto* save = Find<QPushButton>(map, "SavePictureButton");
        // The readout is as wide as the picture, 641 pixels, and covers y 403 to 430. The save
        // button starts at y 432, so one free row lies between them.
        QCOMPARE(readout->geometry(), QRect(8, 403, 641, 28));
        QCOMPARE(readout->text(), QString());
        QCOMPARE(save->geometry(), QRect(480, 432, 120, 25));
        QCOMPARE(save->text(), QString("Save &Picture"));
        QCOMPARE(map.size(), QSize(690, 540));
        const QRect window(QPoint(0, 0), map.size());
        // The casts give the list one element type; a label and a button pointer would not deduce
        // to a common one.
        for (QWidget* added : {static_cast<QWidget*>(readout), static_cast<QWidget*>(save)}) {
            QVERIFY(window.contains(added->geometry()));
            // The overlap test compares geometry() values, which are relative to each widget's
            // parent, so it holds for controls that share the same parent.
            for (const char* written :
                 {"Map", "RadioButton1", "RadioButton2", "FrTable", "SaveFragmentsButton"}) {
                QVERIFY2(!added->geometry().intersects(Find<QWidget>(map, written)->geometry()),
                         written);
            }
        }
        QVERIFY(!readout->geometry().intersects(save->geometry()));
    }

    // Measured with the font each window actually uses, every column caption
    // fits its column and every button's caption its button: the stand-ins
    // for MS Sans Serif keep the written widths.
    void EveryCaptionFitsItsColumnInTheFontUsed() {
        testing::WindowsSession session;
        auto& windows = session.windows;
        const std::vector<std::pair<QWidget*, const char*>> views = {
            {&windows.KMapping(), "ListView1"},
            {&windows.RChoosing(), "ListView1"},
            {&windows.MapForm(), "FrTable"},
            {&windows.Form3(), "REditing"},
        };
        for (const auto& [window, name] : views) {
            // The views are of two kinds, and Qt reaches their headers by different calls:
            // horizontalHeader() on a table, header() on a tree. A view of neither kind would make
            // the second cast null and crash here.
            auto* view = Find<QAbstractItemView>(*window, name);
            QHeaderView* header = qobject_cast<QTableView*>(view) != nullptr
                                      ? qobject_cast<QTableView*>(view)->horizontalHeader()
                                      : qobject_cast<QTreeView*>(view)->header();
            // The style sets the space kept on either side of a caption, so it is asked for rather
            // than assumed, and it is counted twice in the width needed.
            const int margin =
                header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            const QFontMetrics metrics(header->font());
            for (int section = 0; section < header->count(); ++section) {
                const QString caption =
                    view->model()->headerData(section, Qt::Horizontal).toString();
                const int needed = metrics.horizontalAdvance(caption) + 2 * margin;
                QVERIFY2(needed <= header->sectionSize(section),
                         qPrintable(QString("%1 of %2 needs %3 pixels, has %4")
                                        .arg(caption, window->objectName())
                                        .arg(needed)
                                        .arg(header->sectionSize(section))));
            }
        }
        for (QWidget* window :
             {static_cast<QWidget*>(&windows.KMapping()), static_cast<QWidget*>(&windows.MapForm()),
              static_cast<QWidget*>(&windows.RChoosing()),
              static_cast<QWidget*>(&windows.Form3())}) {
            window->show();
            for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
                // Buttons hidden inside the window and buttons without text are passed over, so a
                // caption that shows only in another state of the window is not measured here.
                if (button->isVisibleTo(window) && !button->text().isEmpty()) {
                    QVERIFY2(button->sizeHint().width() <= button->width(),
                             qPrintable(button->text()));
                }
            }
        }
        // font().family() gives the family that was asked for, while QFontInfo gives the one Qt
        // really found. The two checks together say that the written name is kept and that it does
        // not resolve to DejaVu Sans.
        QCOMPARE(Find<QWidget>(windows.MapForm(), "FrTable")->font().family(),
                 QString("MS Sans Serif"));
        QVERIFY(QFontInfo(Find<QWidget>(windows.MapForm(), "FrTable")->font()).family() !=
                QString("DejaVu Sans"));
    }

    // The main list's columns are the user's to widen; the chooser keeps its
    // limits, and long names and sites show whole as tooltips.
    void LongNamesAndSitesCanBeReadWhole() {
        testing::WindowsSession session;
        auto& windows = session.windows;
        QHeaderView* main = Find<QTreeView>(windows.KMapping(), "ListView1")->header();
        for (int section = 0; section < main->count(); ++section) {
            // Interactive lets the user drag the column border, and lets resizeSection below set a
            // width that stays.
            QCOMPARE(main->sectionResizeMode(section), QHeaderView::Interactive);
        }
        main->resizeSection(0, 200);
        QCOMPARE(main->sectionSize(0), 200);
        QHeaderView* chooser = Find<QTreeView>(windows.RChoosing(), "ListView1")->header();
        QCOMPARE(chooser->sectionResizeMode(1), QHeaderView::Fixed);
        // The entry is unchecked, which shows that the name and site tooltips do not depend on an
        // entry taking part in the map.
        windows.KMapping().Session().ConditionsModel().ReplaceEntries(
            {{"AgeI-HF", "CCANNNNNNNNNNNTGG", "0", "0", false}});
        QAbstractItemModel* list = Find<QTreeView>(windows.KMapping(), "ListView1")->model();
        QCOMPARE(list->index(0, 0).data(Qt::ToolTipRole).toString(), QString("AgeI-HF"));
        QCOMPARE(list->index(0, 1).data(Qt::ToolTipRole).toString(), QString("CCANNNNNNNNNNNTGG"));
    }

    void DistinctRegionsIsOffAtStartAndListsARepeatedCutOnce() {
        testing::WindowsSession session;
        // The binding is by reference and names the session's members in their declared order, so
        // the short names refer to the live session and not to copies of it.
        auto& [work, dialogs, windows, main] = session;
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        auto* distinct = Find<QCheckBox>(main, "DistinctCheckBox");
        QCOMPARE(distinct->text(), QString("D&istinct regions"));
        QVERIFY(!distinct->isChecked());
        const QRect selectAll = Find<QWidget>(main, "SelectAllButton")->geometry();
        QVERIFY(distinct->geometry().top() > selectAll.bottom());
        QVERIFY(distinct->geometry().left() >= selectAll.left());
        QVERIFY(!distinct->geometry().intersects(Find<QWidget>(main, "ListView1")->geometry()));
        // The focus chain decides where Tab goes, so this pins the new box directly after the
        // Select All button.
        QCOMPARE(Find<QWidget>(main, "SelectAllButton")->nextInFocusChain(),
                 static_cast<QWidget*>(distinct));

        // C at 10, 40, 70 and NG where a G follows at 41 and 91: both entries
        // have a boundary at 40, which the written map lists twice.
        std::string letters(100, 'A');
        // Positions count from 1 and string indexes from 0, hence the -1. The two G letters below
        // are written with their indexes directly: index 40 is position 41.
        for (const int at : {10, 40, 70}) {
            letters[at - 1] = 'C';
        }
        letters[40] = 'G';
        letters[90] = 'G';
        testing::WriteBytes(work.File("SEQ/CUTS.SEQ"), letters);
        LoadSequence(session, "SEQ/CUTS.SEQ");
        // C keeps 10..40 and 40..70, of size 30 each, and drops 70..10, which has size 40. NG
        // matches at 40 and 90 and keeps both its fragments, of size 50. Fragments of both entries
        // meet at 40, which is where the one-position region 40..40 comes from.
        main.Session().ConditionsModel().ReplaceEntries(
            {{"C", "C", "25", "35", true}, {"NG", "NG", "45", "55", true}});
        // The model is fetched once and read after both builds, so the test also relies on the
        // window refilling the same model rather than putting a new one in its place.
        auto* table = Find<QTableView>(windows.MapForm(), "FrTable")->model();
        Click(main, "MapButton");
        QCOMPARE(table->rowCount(), 4);
        // The map is built again after the box is set, and the row count drops from 4 to 3 because
        // the repeated 40..40 is listed once. The cells below check that this row and the
        // following 40..70 are still there.
        distinct->setChecked(true);
        Click(main, "MapButton");
        QCOMPARE(table->rowCount(), 3);
        const auto cell = [&](int row, int column) {
            return table->index(row, column).data().toString();
        };
        QCOMPARE(cell(1, 1), QString("40"));
        QCOMPARE(cell(1, 2), QString("40"));
        QCOMPARE(cell(2, 1), QString("40"));
        QCOMPARE(cell(2, 2), QString("70"));
    }

    void LinearAndBothStrandsAreOffAtStartAndFollowDistinct() {
        testing::WindowsSession session;
        auto& main = session.main;
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        auto* distinct = Find<QCheckBox>(main, "DistinctCheckBox");
        auto* linear = Find<QCheckBox>(main, "LinearCheckBox");
        auto* strands = Find<QCheckBox>(main, "BothStrandsCheckBox");
        QCOMPARE(linear->text(), QString("&Linear molecule"));
        QCOMPARE(strands->text(), QString("&Both strands"));
        QVERIFY(!linear->isChecked());
        QVERIFY(!strands->isChecked());
        // The three boxes stand in one stack, Distinct above Linear above Both strands, and the
        // focus chain checked below runs in the same order before it goes on to OpenRFLButton.
        QVERIFY(linear->geometry().top() > distinct->geometry().bottom());
        QVERIFY(strands->geometry().top() > linear->geometry().bottom());
        QVERIFY(!strands->geometry().intersects(Find<QWidget>(main, "ListView1")->geometry()));
        QVERIFY(!strands->geometry().intersects(Find<QWidget>(main, "OpenRFLButton")->geometry()));
        QCOMPARE(distinct->nextInFocusChain(), static_cast<QWidget*>(linear));
        QCOMPARE(linear->nextInFocusChain(), static_cast<QWidget*>(strands));
        QCOMPARE(strands->nextInFocusChain(), Find<QWidget>(main, "OpenRFLButton"));
    }

    void BothStrandsAndLinearChangeTheMap() {
        testing::WindowsSession session;
        auto& [work, dialogs, windows, main] = session;
        // BsaI's GGTCTC at 11, its reverse complement GAGACC at 31, T elsewhere.
        std::string letters(50, 'T');
        // Offset 10 puts the forward site at position 11, and offset 30 puts its reverse
        // complement at position 31.
        letters.replace(10, 6, "GGTCTC");
        letters.replace(30, 6, "GAGACC");
        testing::WriteBytes(work.File("SEQ/BSAI.SEQ"), letters);
        LoadSequence(session, "SEQ/BSAI.SEQ");
        main.Session().ConditionsModel().ReplaceEntries({{"BsaI", "GGTCTC", "0", "100", true}});
        ui::TMapForm& map = windows.MapForm();
        // clang 14 captures no structured binding: the session's own names.
        const auto rows = [&session, &map] {
            // Every call rebuilds the map before reading it, so a changed box or entry list takes
            // effect at the next call. The result is the whole first column followed by the whole
            // second: 1, 11, 11, 50 stands for the regions 1..11 and 11..50.
            Click(session.main, "MapButton");
            return testing::ColumnTexts(map.Table(), 1) + testing::ColumnTexts(map.Table(), 2);
        };
        // One strand: the one closing fragment 11..11 across the origin.
        QCOMPARE(rows(), QStringList({"1", "11", "11", "50"}));
        // With the second strand read, the site at 31 cuts too. The fragments are then 11..31 and
        // the closing 31..11, and the closing one appears as the two regions 1..11 and 31..50.
        Find<QCheckBox>(main, "BothStrandsCheckBox")->setChecked(true);
        QCOMPARE(rows(), QStringList({"1", "11", "31", "11", "31", "50"}));
        // Linear: the ends cut too, and no fragment runs across them.
        Find<QCheckBox>(main, "LinearCheckBox")->setChecked(true);
        // The list is the same as for the circle, since with limits 0 to 100 every piece passes
        // either way. The raised minimum in the next step is what tells the two apart.
        QCOMPARE(rows(), QStringList({"1", "11", "31", "11", "31", "50"}));
        // On a circle, 31..11 has size 30 and would still pass a minimum of 15, keeping 1..11 in
        // the list. On a linear molecule 1..11 is a fragment of its own, too short for the limit,
        // so it disappears while 31..50 stays.
        main.Session().ConditionsModel().ReplaceEntries({{"BsaI", "GGTCTC", "15", "100", true}});
        QCOMPARE(rows(), QStringList({"11", "31", "31", "50"}));
        QCOMPARE(dialogs.errors.size(), std::size_t{0});
    }

    void ARecordFileSetsTheTopologyAndNamesItsFeatures() {
        // Reading record formats depends on the build, so the test is skipped rather than failed
        // where that support is absent.
        if (!ReadsRecordFormats()) {
            QSKIP("this build reads no record formats");
        }
        testing::WindowsSession session;
        auto& [work, dialogs, windows, main] = session;
        // The word linear in the LOCUS line is what should set the box, and the CDS location is
        // what should reach the readout. The feature spans 3..20, so it covers position 8 and not
        // position 30, the two places tested below.
        testing::WriteBytes(work.File("SEQ/short.gb"),
                            "LOCUS       short   40 bp    DNA     linear   SYN\n"
                            "FEATURES             Location/Qualifiers\n"
                            "     CDS             complement(3..20)\n"
                            "                     /gene=\"abc\"\n"
                            "ORIGIN\n"
                            "        1 " +
                                ShortSequence() + "\n//\n");
        auto* linear = Find<QCheckBox>(main, "LinearCheckBox");
        LoadSequence(session, "SEQ/short.gb");
        // The box was not touched by the test: loading the file checked it.
        QVERIFY(linear->isChecked());
        QCOMPARE(QString::fromStdString(main.Session().LoadedSequence()),
                 QString::fromStdString(ShortSequence()));
        main.Session().ConditionsModel().ReplaceEntries({{"EcoRI", "GAATTC", "0", "100", true}});
        Click(main, "MapButton");
        ui::TMapForm& map = windows.MapForm();
        // With limits 0 to 100 and linear ends, EcoRI at 5 and 15 gives the three regions 1..5,
        // 5..15 and 15..40.
        QCOMPARE(testing::ColumnTexts(map.Table(), 1), QStringList({"1", "5", "15"}));
        auto* readout = Find<QLabel>(map, "PointerLabel");
        MovePointer(*map.Map, PixelOf(8, 40));
        QCOMPARE(readout->text(),
                 QString("Position 8: region 2 (5..15); abc, CDS complement(3..20)"));
        MovePointer(*map.Map, PixelOf(30, 40));
        QCOMPARE(readout->text(), QString("Position 30: region 3 (15..40)"));
        QVERIFY(ToolTipShownAt(*map.Map, PixelOf(8, 40))
                    .contains("Feature: abc, CDS complement(3..20)"));
        QVERIFY(
            ToolTipShownAt(*map.Map, PixelOf(8, 40)).contains("EcoRI: fragment 5..15, size 10"));

        // A raw file says nothing: circular.
        testing::WriteBytes(work.File("SEQ/SHORT.SEQ"), ShortSequence());
        LoadSequence(session, "SEQ/SHORT.SEQ");
        // The earlier file left the box checked, so this shows that a load sets the topology anew
        // each time. The features of the earlier record must go as well, or they would be reported
        // on a sequence they do not belong to.
        QVERIFY(!linear->isChecked());
        QVERIFY(main.Session().LoadedFacts().features.empty());
        QCOMPARE(dialogs.errors.size(), std::size_t{0});
    }

    void AFileOfSeveralRecordsAsksWhichToLoad() {
        if (!ReadsRecordFormats()) {
            QSKIP("this build reads no record formats");
        }
        testing::WindowsSession session;
        auto& [work, dialogs, windows, main] = session;
        testing::WriteBytes(work.File("SEQ/two.fa"), ">first one\nACGTACGT\n>second\nGGGCCC\n");
        // A known sequence is loaded first, so that cancelling the question has something it must
        // leave in place.
        LoadSequence(session, "SEQ/PBAD30.SEQ");
        const std::string before = main.Session().LoadedSequence();
        auto* edit = Find<QLineEdit>(main, "SeqFileEdit");

        LoadSequence(session, "SEQ/two.fa");  // the question is cancelled
        QCOMPARE(dialogs.itemCalls.size(), std::size_t{1});
        QCOMPARE(dialogs.itemCalls[0].caption, std::string("Choose Record"));
        QCOMPARE(dialogs.itemCalls[0].prompt,
                 std::string("two.fa holds 2 records. Load which one?"));
        // The choices number the records from 1 and show the first word of the header: the record
        // headed "first one" is listed as first.
        QCOMPARE(dialogs.itemCalls[0].items,
                 (std::vector<std::string>{"1. first, 8 bases", "2. second, 6 bases"}));
        // Cancelling changes neither the sequence nor the file name shown, so the two still agree
        // with each other.
        QVERIFY(main.Session().LoadedSequence() == before);
        QCOMPARE(edit->text(), QString("PBAD30.SEQ"));

        // The answer is an index from 0, so 1 picks the second item. The loaded facts count from 1
        // and therefore report record 2.
        dialogs.itemAnswers.push_back(1);
        LoadSequence(session, "SEQ/two.fa");
        QCOMPARE(main.Session().LoadedSequence(), std::string("GGGCCC"));
        QCOMPARE(edit->text(), QString("two.fa"));
        QCOMPARE(main.Session().LoadedFacts().recordNumber, std::size_t{2});
        QCOMPARE(dialogs.errors.size(), std::size_t{0});
    }

    void TheReadoutNamesThePositionAndRegionUnderThePointer() {
        testing::WindowsSession session;
        auto& [work, dialogs, windows, main] = session;
        testing::WriteBytes(work.File("SEQ/SHORT.SEQ"), ShortSequence());
        LoadSequence(session, "SEQ/SHORT.SEQ");
        main.Session().ConditionsModel().ReplaceEntries(ShortConditions());
        Click(main, "MapButton");
        ui::TMapForm& map = windows.MapForm();
        // EcoRI's closing fragment covers 1..5 and 15..40, while BamHI covers everything but is
        // cut at 25 and 32. What they share is 1..5, 15..25, 25..32 and 32..40, with a gap from 6
        // to 14.
        QCOMPARE(testing::ColumnTexts(map.Table(), 1), QStringList({"1", "15", "25", "32"}));
        QCOMPARE(testing::ColumnTexts(map.Table(), 2), QStringList({"5", "25", "32", "40"}));

        // Where neighbouring regions share a position, the first holds it.
        struct Stretch {
            int32_t first;
            int32_t last;
            const char* where;
        };
        // The stretches cover 1 to 40 with no position left out. At the shared positions 25 and 32
        // the earlier region wins, so region 3 answers from 26 and region 4 from 33, although
        // their names still give the true starts.
        const Stretch expected[] = {{1, 5, "region 1 (1..5)"},
                                    {6, 14, "no region"},
                                    {15, 25, "region 2 (15..25)"},
                                    {26, 32, "region 3 (25..32)"},
                                    {33, 40, "region 4 (32..40)"}};
        auto* readout = Find<QLabel>(map, "PointerLabel");
        // Without mouse tracking Qt sends move events only while a button is held down, and the
        // readout would not follow a plain hover.
        QVERIFY(map.Map->hasMouseTracking());
        for (const Stretch& stretch : expected) {
            for (int32_t position = stretch.first; position <= stretch.last; ++position) {
                MovePointer(*map.Map, PixelOf(position, 40));
                QCOMPARE(readout->text(),
                         QString("Position %1: %2").arg(position).arg(stretch.where));
            }
        }

        // Off the image, on leaving the picture and when the table replaces
        // it, the readout is empty.
        for (const QPoint outside : {QPoint(kWidth, 10), QPoint(10, kHeight), QPoint(-1, 0)}) {
            // The pointer first goes to a position inside a region so that the readout has text;
            // otherwise an empty label afterwards would prove nothing. The leave and table checks
            // below start the same way.
            MovePointer(*map.Map, PixelOf(3, 40));
            MovePointer(*map.Map, outside);
            QCOMPARE(readout->text(), QString());
        }
        MovePointer(*map.Map, PixelOf(3, 40));
        QEvent leave(QEvent::Leave);
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack and the label can be read on the next line.
        QApplication::sendEvent(map.Map, &leave);
        QCOMPARE(readout->text(), QString());
        MovePointer(*map.Map, PixelOf(3, 40));
        Click(map, "RadioButton2");
        QCOMPARE(readout->text(), QString());
        QCOMPARE(dialogs.errors.size(), std::size_t{0});
    }

    void WithoutAPictureTheReadoutIsEmptyAndNothingIsSaved() {
        testing::WindowsSession session;
        auto& [work, dialogs, windows, main] = session;
        Click(main, "MapButton");  // no sequence: the drawing fails
        QCOMPARE(dialogs.errors.size(), std::size_t{1});
        ui::TMapForm& map = windows.MapForm();
        QVERIFY(map.isVisible());
        // The window opens even though the drawing failed, so every use of the picture has to cope
        // with a null image. The checks that follow go through the pointer, the tooltip and the
        // save button in that state.
        QVERIFY(map.Picture().isNull());
        MovePointer(*map.Map, QPoint(100, 100));
        QCOMPARE(Find<QLabel>(map, "PointerLabel")->text(), QString());
        QCOMPARE(map.PictureToolTip(QPoint(100, 100)), QString());
        QVERIFY(!Find<QPushButton>(map, "SavePictureButton")->isEnabled());
        // Called directly because the disabled button would swallow a click. The method itself
        // must return early: no file dialog is opened and the error count stays at the one from
        // the failed build.
        map.SavePictureButtonClick();
        QCOMPARE(dialogs.fileCalls.size(), std::size_t{0});
        QCOMPARE(dialogs.errors.size(), std::size_t{1});
    }

    // Each row names a map, a 0-based table row, a position inside that row's region and the
    // expected tooltip. The tooltip counts regions from 1, so row 0 is Region 1. HindIII is
    // unchecked in the short map and must appear in none of the tips.
    void RowsAndRegionsOfThePictureExplainThemselves_data() {
        QTest::addColumn<bool>("sample");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("tip");
        QTest::newRow("sample, first region") << true << 0 << 2500 << kSampleRegion1;
        QTest::newRow("sample, second region") << true << 1 << 3000 << kSampleRegion2;
        QTest::newRow("closing fragments on both sides")
            << false << 0 << 3
            << QString(
                   "Region 1: 1..5\n"
                   "EcoRI: fragment 15..5 across the origin, size 30\n"
                   "BamHI: fragment 32..25 across the origin, size 33");
        // Both closing fragments reach past the origin as far as this region: 15..5 starts at its
        // left edge and 32..25 ends at its right edge.
        QTest::newRow("closing fragments reaching the region")
            << false << 1 << 20
            << QString(
                   "Region 2: 15..25\n"
                   "EcoRI: fragment 15..5 across the origin, size 30\n"
                   "BamHI: fragment 32..25 across the origin, size 33");
        // This region lies between the two BamHI sites, so BamHI answers with its inner fragment,
        // 32 - 25 = 7, while EcoRI still answers with the closing one.
        QTest::newRow("an inner fragment")
            << false << 2 << 28
            << QString(
                   "Region 3: 25..32\n"
                   "EcoRI: fragment 15..5 across the origin, size 30\n"
                   "BamHI: fragment 25..32, size 7");
        QTest::newRow("up to the end") << false << 3 << 38
                                       << QString(
                                              "Region 4: 32..40\n"
                                              "EcoRI: fragment 15..5 across the origin, size 30\n"
                                              "BamHI: fragment 32..25 across the origin, size 33");
    }

    void RowsAndRegionsOfThePictureExplainThemselves() {
        QFETCH(bool, sample);
        QFETCH(int, row);
        QFETCH(int, position);
        QFETCH(QString, tip);
        testing::WindowsSession session;
        auto& [work, dialogs, windows, main] = session;
        if (sample) {
            BuildSampleMap(session);
        } else {
            testing::WriteBytes(work.File("SEQ/SHORT.SEQ"), ShortSequence());
            LoadSequence(session, "SEQ/SHORT.SEQ");
            main.Session().ConditionsModel().ReplaceEntries(ShortConditions());
            Click(main, "MapButton");
        }
        // PixelOf needs the length of the mapped sequence; a wrong n would move the pixel to some
        // other position. It is taken from the session because the two maps differ in length.
        const int32_t n = static_cast<int32_t>(main.Session().LoadedSequence().size());
        ui::TMapForm& map = windows.MapForm();
        // The tooltip checks send help events to the window's widgets, so the window must really
        // be on the screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&map));

        // The list edited after the build changes nothing: the explanation
        // is of the conditions the map was built with.
        main.Session().ConditionsModel().ReplaceEntries({{"Other", "GATC", "1", "9", true}});

        const QPoint pixel = PixelOf(position, n);
        // The tip is checked twice on the picture: once as computed for the pixel, once as shown
        // in answer to a help event. A fault in either the text or the event handling can then be
        // told from the other.
        QCOMPARE(map.PictureToolTip(pixel), tip);
        QCOMPARE(ToolTipShownAt(*map.Map, pixel), tip);

        Click(map, "RadioButton2");
        auto* table = Find<QTableView>(map, "FrTable");
        // The tooltip belongs to the row, so each of the three columns must give the same text.
        for (int column = 0; column < 3; ++column) {
            QCOMPARE(map.Table().index(row, column).data(Qt::ToolTipRole).toString(), tip);
        }
        // visualRect answers in the viewport's coordinates, so the help event goes to the viewport
        // and not to the table itself.
        const QPoint cell = table->visualRect(map.Table().index(row, 1)).center();
        QCOMPARE(ToolTipShownAt(*table->viewport(), cell), tip);
        // The tooltip is shared by the whole application and would otherwise stay up into the next
        // test.
        QToolTip::hideText();
        QCOMPARE(dialogs.errors.size(), std::size_t{0});
    }

    void AMapOfAnEarlierSequenceSaysSo() {
        testing::WindowsSession session;
        auto& [work, dialogs, windows, main] = session;
        BuildSampleMap(session);
        ui::TMapForm& map = windows.MapForm();
        // 4923 is the length of the PBAD30 sequence. Position 2500 lies inside the first sample
        // region, 2308..2847.
        const QPoint pixel = PixelOf(2500, 4923);
        QCOMPARE(map.PictureToolTip(pixel), kSampleRegion1);

        // The heading survives because the region belongs to the map as built. The fragment lines
        // are replaced, since they could no longer be worked out from the sequence now loaded.
        const QString changed =
            "Region 1: 2308..2847\nThe sequence has changed since this map was built.";
        LoadSequence(session, "SEQ/PPCP1.SEQ");
        QCOMPARE(map.PictureToolTip(pixel), changed);
        QCOMPARE(map.Table().index(0, 0).data(Qt::ToolTipRole).toString(), changed);
        // Loading the same file again still replaces the sequence the map
        // was built on.
        LoadSequence(session, "SEQ/PBAD30.SEQ");
        QCOMPARE(map.PictureToolTip(pixel), changed);

        // The next build explains itself again.
        Click(main, "MapButton");
        QCOMPARE(map.PictureToolTip(pixel), kSampleRegion1);
        QCOMPARE(map.Table().index(1, 2).data(Qt::ToolTipRole).toString(), kSampleRegion2);
        QCOMPARE(dialogs.errors.size(), std::size_t{0});
    }

    void AFailingExplanationShowsItsMessage() {
        testing::WindowsSession session;
        ui::TMapForm& map = session.windows.MapForm();
        const RegionList regions{{1, 5}, {10, 20}};
        // The map is handed to the window directly, without a digest, so the explainer can be made
        // to fail for one region and succeed for the other.
        map.ShowMap({.regions = regions,
                     .length = 40,
                     .explain = [](const Region& region) -> std::vector<std::string> {
                         if (region.First == 10) {
                             throw Error("'x' is not a valid integer value");
                         }
                         return {"fine"};
                     }});
        QCOMPARE(map.Table().index(0, 0).data(Qt::ToolTipRole).toString(),
                 QString("Region 1: 1..5\nfine"));
        // The heading stays and the message takes the place of the explanation, closed with a full
        // stop that the thrown text does not have. The failure stays inside the tooltip, and no
        // error dialog is raised for it.
        QCOMPARE(map.Table().index(1, 0).data(Qt::ToolTipRole).toString(),
                 QString("Region 2: 10..20\n'x' is not a valid integer value."));
        QCOMPARE(map.PictureToolTip(PixelOf(15, 40)),
                 QString("Region 2: 10..20\n'x' is not a valid integer value."));
        QCOMPARE(map.PictureToolTip(PixelOf(7, 40)), QString());  // black: no region

        // A map shown without an explainer has no tooltips.
        map.ShowMap({.regions = regions, .length = 40});
        // The table answers with an invalid variant, Qt's way of having no tooltip, while
        // PictureToolTip, which returns a string, answers with an empty one.
        QVERIFY(!map.Table().index(0, 0).data(Qt::ToolTipRole).isValid());
        QCOMPARE(map.PictureToolTip(PixelOf(3, 40)), QString());
        QCOMPARE(session.dialogs.errors.size(), std::size_t{0});
    }

    void TheGelViewShowsTheDigestsAndNamesTheBandUnderThePointer() {
        testing::WindowsSession session;
        auto& [work, dialogs, windows, main] = session;
        ui::TMapForm& map = windows.MapForm();
        auto* gelButton = Find<QRadioButton>(map, "RadioButton3");
        QCOMPARE(gelButton->text(), QString("&Gel"));
        const QRect window(QPoint(0, 0), map.size());
        QVERIFY(window.contains(gelButton->geometry()));
        for (const char* other :
             {"Map", "RadioButton1", "RadioButton2", "FrTable", "SaveFragmentsButton",
              "PointerLabel", "SavePictureButton", "OpenGelButton", "LocateButton"}) {
            QVERIFY2(!gelButton->geometry().intersects(Find<QWidget>(map, other)->geometry()),
                     other);
        }
        BuildSampleMap(session);
        auto* gel = Find<ui::GelView>(map, "GelView");
        // In the picture's place; a gel of a few lanes fills it.
        QCOMPARE(Find<QWidget>(map, "GelScroll")->geometry(), map.Map->geometry());
        QVERIFY(!gel->isVisible());
        Click(map, "RadioButton3");
        QVERIFY(gel->isVisible());
        QCOMPARE(gel->size(), map.Map->size());
        QVERIFY(!map.Map->isVisible());
        QVERIFY(!Find<QWidget>(map, "FrTable")->isVisible());

        // The same lanes and layout as the drawing's, found by the pointer:
        // each entry's lane with a lane of the bands read beside it.
        const std::vector<GelLane> lanes =
            WithObservedLanes(BuildGelLanes(main.Session().LoadedSequence(),
                                            main.Session().Conditions(), main.Session().Digest(),
                                            FindLadder(ShippedLadders(), kDefaultLadderName)),
                              main.Session().Conditions(), {});
        const GelLayout layout = LayOutGel(lanes, gel->width(), gel->height());
        QCOMPARE(lanes[1].name, std::string("DraI"));
        const GelLaneLayout& draI = layout.lanes[1];
        auto* readout = Find<QLabel>(map, "PointerLabel");
        MovePointer(*gel, QPoint((draI.left + draI.right) / 2, GelRowOf(1911, layout)));
        // Two fragments run so close that they count as one band, and both are named. The second
        // crosses the origin: 4923 - 4222 + 1163 = 1864.
        QCOMPARE(
            readout->text(),
            QString("DraI: 1911 bp, fragment 1163..3074; 1864 bp, fragment 4222..1163 (one band)"));
        QCOMPARE(ToolTipShownAt(*gel, QPoint((draI.left + draI.right) / 2, GelRowOf(1148, layout))),
                 QString("DraI: 1148 bp, fragment 3074..4222"));
        // Same row as the band but just past the lane's right edge: height alone must not be
        // enough to name a band.
        MovePointer(*gel, QPoint(draI.right + 2, GelRowOf(1911, layout)));
        QCOMPARE(readout->text(), QString());

        // Save Picture saves the gel while it is shown, and the map after.
        const QImage savedGel = testing::SavedPicture(session, map, "F/gel.png");
        // Comparing two QImage values also compares their formats, and a PNG may load in a
        // different one, so the saved image is converted first.
        QCOMPARE(savedGel.convertToFormat(gel->Image().format()), gel->Image());
        Click(map, "RadioButton1");
        QVERIFY(!gel->isVisible());
        const QImage savedMap = testing::SavedPicture(session, map, "F/map.png");
        QCOMPARE(savedMap.convertToFormat(map.Picture().format()), map.Picture());
        QCOMPARE(dialogs.errors.size(), std::size_t{0});
    }

    void TheLocateSettingsSitUnderLocateClearOfTheOtherControls() {
        testing::WindowsSession session;
        ui::TMapForm& map = session.windows.MapForm();
        const QRect window(QPoint(0, 0), map.size());
        for (const char* added : {"InsertLabel", "InsertButton", "LocateSettingsButton"}) {
            auto* control = Find<QWidget>(map, added);
            // geometry() is relative to the direct parent, so the position is mapped to the
            // window, which stays right if a control sits in a nested container.
            const QRect place(control->mapTo(&map, QPoint(0, 0)), control->size());
            QVERIFY2(window.contains(place), added);
            for (const char* other :
                 {"Map", "PointerLabel", "RadioButton1", "RadioButton2", "RadioButton3",
                  "RadioButton4", "SaveFragmentsButton", "SavePictureButton", "OpenGelButton",
                  "SaveGelButton", "TypeBandsButton", "LocateButton", "GelRunControls"}) {
                QVERIFY2(!place.intersects(Find<QWidget>(map, other)->geometry()),
                         qPrintable(QString("%1 and %2").arg(added, other)));
            }
        }
        const QRect locate = Find<QWidget>(map, "LocateButton")->geometry();
        auto* settings = Find<QWidget>(map, "LocateSettingsButton");
        // Left edges line up and the settings button starts below the Locate button's last row.
        QCOMPARE(settings->mapTo(&map, QPoint(0, 0)).x(), locate.x());
        QVERIFY(settings->mapTo(&map, QPoint(0, 0)).y() > locate.bottom());
    }

    void TheLadderAndAgaroseBoxesRunTheGelAsTheySay() {
        testing::WindowsSession session;
        auto& [work, dialogs, windows, main] = session;
        ui::TMapForm& map = windows.MapForm();
        auto* ladderBox = Find<QComboBox>(map, "LadderBox");
        auto* agaroseBox = Find<QDoubleSpinBox>(map, "AgaroseBox");
        const QRect window(QPoint(0, 0), map.size());
        auto* boxes = Find<QWidget>(map, "GelRunControls");
        QVERIFY(window.contains(boxes->geometry()));
        for (const char* other : {"Map", "PointerLabel", "SavePictureButton", "LocateButton"}) {
            QVERIFY2(!boxes->geometry().intersects(Find<QWidget>(map, other)->geometry()), other);
        }
        QCOMPARE(Find<QLabel>(map, "LadderLabel")->buddy(), ladderBox);
        QCOMPARE(Find<QLabel>(map, "AgaroseLabel")->buddy(), agaroseBox);
        QCOMPARE(agaroseBox->value(), 1.0);
        QCOMPARE(agaroseBox->minimum(), 0.5);
        QCOMPARE(agaroseBox->maximum(), 3.0);
        // The work folder's ladders join the shipped ones when the gel is shown.
        testing::WriteBytes(work.File("LADDERS.TXT"), "Mine\t1800:10 900:5\n");
        BuildSampleMap(session);
        Click(map, "RadioButton3");
        // Seven shipped ladders and the one from the file make 8. The file's ladder comes last, at
        // index 7, and the default selection stays on 1 kb.
        QCOMPARE(ladderBox->count(), 8);
        QCOMPARE(ladderBox->currentText(), QString("1 kb"));
        QCOMPARE(ladderBox->itemText(7), QString("Mine"));
        auto* gel = Find<ui::GelView>(map, "GelView");
        // A copy of the image at the default settings, kept for comparison after the ladder
        // changes.
        const QImage usual = gel->Image();

        // The session by name: a lambda cannot capture a structured binding
        // in clang 14.
        const ui::MappingSession& mapping = session.main.Session();
        // Rebuilds the layout the window should be using for a given ladder and agarose value, so
        // that the pointer can be sent to a band's true row.
        const auto layoutFor = [&](const char* ladder, double agarose) {
            const std::vector<GelLane> lanes = WithObservedLanes(
                BuildGelLanes(mapping.LoadedSequence(), mapping.Conditions(), mapping.Digest(),
                              FindLadder(ShippedLadders(), ladder)),
                mapping.Conditions(), {});
            return LayOutGel(lanes, gel->width(), gel->height(), {agarose, 0});
        };
        ladderBox->setCurrentText("100 bp");
        QVERIFY(gel->Image() != usual);
        const GelLayout small = layoutFor("100 bp", 1.0);
        const GelLaneLayout& ladderLane = small.lanes[0];
        // Lane 0 holds the ladder, so aiming at 1517 there checks that the chosen ladder is the
        // one drawn and that the pointer finds its bands.
        MovePointer(*gel, QPoint((ladderLane.left + ladderLane.right) / 2, GelRowOf(1517, small)));
        QCOMPARE(Find<QLabel>(map, "PointerLabel")->text(), QString("Ladder: 1517 bp"));

        agaroseBox->setValue(2.0);
        const GelLayout strong = layoutFor("100 bp", 2.0);
        const GelLaneLayout& draI = strong.lanes[1];
        MovePointer(*gel, QPoint((draI.left + draI.right) / 2, GelRowOf(1148, strong)));
        QCOMPARE(Find<QLabel>(map, "PointerLabel")->text(),
                 QString("DraI: 1148 bp, fragment 3074..4222"));
        // The same 1148 bp fragment must land on another row at 2.0 than at 1.0; without this the
        // agarose box could do nothing and the readout check above would still pass.
        QVERIFY(GelRowOf(1148, strong) != GelRowOf(1148, small));
        QCOMPARE(dialogs.errors.size(), std::size_t{0});

        // A bad ladder file is named when the gel is next chosen, and the map stays.
        testing::WriteBytes(work.File("LADDERS.TXT"), "Mine 1800:10\n");
        // The gel has to be left and chosen again, because the new file is read when the gel is
        // shown and not when it is written.
        Click(map, "RadioButton1");
        Click(map, "RadioButton3");
        QCOMPARE(dialogs.errors.size(), std::size_t{1});
        QVERIFY(QString::fromStdString(dialogs.errors[0].text).contains("line 1 has no tab"));
        QVERIFY(map.Map->isVisible());
    }

    void TheGelIsDrawnWhenFirstShownAndNeverFromAnotherSequence() {
        testing::WindowsSession session;
        auto& [work, dialogs, windows, main] = session;
        ui::TMapForm& map = windows.MapForm();
        BuildSampleMap(session);
        auto* gel = Find<ui::GelView>(map, "GelView");
        QVERIFY(gel->Image().isNull());  // Build Map drew no gel yet
        // Another file loaded since the map was built: its gel cannot be the map's.
        LoadSequence(session, "SEQ/PPCP1.SEQ");
        Click(map, "RadioButton3");
        // The refused gel reports one error and puts the choice back on RadioButton1, so the
        // buttons and the visible view agree.
        QCOMPARE(dialogs.errors.size(), std::size_t{1});
        QVERIFY(QString::fromStdString(dialogs.errors[0].text)
                    .startsWith("The sequence has changed since this map was built."));
        QVERIFY(Find<QRadioButton>(map, "RadioButton1")->isChecked());
        QVERIFY(map.Map->isVisible());
        QVERIFY(!gel->isVisible());
        // Built again, it shows.
        Click(main, "MapButton");
        Click(map, "RadioButton3");
        QVERIFY(gel->isVisible());
        QVERIFY(!gel->Image().isNull());
        // Still the one error from the refusal: rebuilding and showing the gel added none.
        QCOMPARE(dialogs.errors.size(), std::size_t{1});
    }

    void SavePictureWritesThePictureAsPng() {
        testing::WindowsSession session;
        auto& [work, dialogs, windows, main] = session;
        BuildSampleMap(session);
        ui::TMapForm& map = windows.MapForm();
        // Taken after the map is built and before the save, so any difference later is the work of
        // the save alone.
        const auto before = testing::FolderContents(work.Path());

        const std::string target = work.File("F/map.png");
        dialogs.fileAnswers.push_back(target);
        Click(map, "SavePictureButton");
        QCOMPARE(dialogs.errors.size(), std::size_t{0});
        const QString folder =
            QString::fromStdString((std::filesystem::path(work.Path()) / "F").string());
        // The empty field between the two bars is the suggested file name: nothing has been saved
        // yet, so none is offered. After the first save the same place holds map.png.
        QCOMPARE(testing::Describe(dialogs.fileCalls.back()),
                 QString("Save|Save Picture|%1||PNG pictures|*.png|png").arg(folder));
        const QImage saved(QString::fromStdString(target), "PNG");
        QCOMPARE(saved.size(), QSize(kWidth, kHeight));
        QCOMPARE(saved.convertToFormat(map.Picture().format()), map.Picture());

        // Only the picture was added: no temporary file is left beside it.
        auto after = testing::FolderContents(work.Path());
        // Taking the new picture out of the second listing should leave exactly the first one; a
        // leftover temporary file would show up as an extra entry.
        after.erase("F/map.png");
        QVERIFY(after == before);

        // The dialog offers the last name again, in F; cancelling writes
        // nothing.
        const std::string bytes = testing::ReadBytes(target);
        // An empty optional stands for the dialog being cancelled.
        dialogs.fileAnswers.push_back(std::nullopt);
        Click(map, "SavePictureButton");
        QCOMPARE(testing::Describe(dialogs.fileCalls.back()),
                 QString("Save|Save Picture|%1|map.png|PNG pictures|*.png|png").arg(folder));
        QCOMPARE(testing::ReadBytes(target), bytes);
        QCOMPARE(dialogs.errors.size(), std::size_t{0});
    }

    void SavePictureWritesTheSameBytesAsTheCommandLine() {
        testing::WindowsSession session;
        auto& [work, dialogs, windows, main] = session;
        BuildSampleMap(session);
        dialogs.fileAnswers.push_back(work.File("F/window.png"));
        Click(windows.MapForm(), "SavePictureButton");
        QCOMPARE(dialogs.errors.size(), std::size_t{0});

        // The command line program maps the same sequence and conditions in the same work folder,
        // and writes its picture beside the window's.
        const testing::ProgramResult run = testing::RunProgram(
            TESSALY_CLI_PATH, {"map", work.File("SEQ/PBAD30.SEQ"), work.File("RFL/PBAD30.RFL"),
                               "-o", work.File("F/cli.F"), "--picture", work.File("F/cli.png")});
        QCOMPARE(run.status, 0);
        const std::string window = testing::ReadBytes(work.File("F/window.png"));
        // Checks for the start of the PNG signature, so that two empty files could not pass as
        // equal. The escape ends after 89 because P is not a hexadecimal digit.
        QVERIFY(window.starts_with("\x89PNG"));
        QVERIFY(window == testing::ReadBytes(work.File("F/cli.png")));
    }

    void AFailedSaveLeavesWhatStoodThere_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("limitFileSize");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing folder") << "NOFOLDER/map.png" << false << "Invalid filename.";
        // EFBIG is error number 27 on Linux, so this row expects the failure caused by
        // FileSizeLimit and not some other write error.
        QTest::newRow("write stops part way over a file") << "F/old.png" << true << "I/O error 27.";
    }

    void AFailedSaveLeavesWhatStoodThere() {
        QFETCH(QString, target);
        QFETCH(bool, limitFileSize);
        QFETCH(QString, message);
        testing::WindowsSession session;
        auto& [work, dialogs, windows, main] = session;
        BuildSampleMap(session);
        // The file the second row saves over; for the first row it is simply a bystander that must
        // also survive.
        testing::WriteBytes(work.File("F/old.png"), "an earlier picture");
        const auto before = testing::FolderContents(work.Path());

        dialogs.fileAnswers.push_back(work.File(target.toStdString()));
        {
            // The optional builds the limit for the one row that asks for it. The inner block ends
            // its life right after the click, before the checks run, so test output written to a
            // file is not cut off at ten bytes as well.
            std::optional<FileSizeLimit> limit;
            if (limitFileSize) {
                limit.emplace();
            }
            Click(windows.MapForm(), "SavePictureButton");
        }
        QCOMPARE(dialogs.errors.size(), std::size_t{1});
        QCOMPARE(dialogs.errors[0].caption, std::string("Tessaly"));
        QCOMPARE(QString::fromStdString(dialogs.errors[0].text), message);
        // Covers both halves of a clean failure: the earlier picture is still there, and no partly
        // written or temporary file has been added.
        QVERIFY(testing::FolderContents(work.Path()) == before);
    }
};

}  // namespace tessaly

// Supplies main with a QApplication and runs the test slots. The moc include after it is needed
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tessaly::MapExtrasTest)
#include "map_extras_test.moc"
