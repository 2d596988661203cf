// SPDX-License-Identifier: GPL-3.0-or-later
// The lines a user reads about a result, each in every form it takes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "analysis/gel_lanes.h"
#include "analysis/gel_layout.h"
#include "texts/feature_texts.h"
#include "texts/fragment_texts.h"
#include "texts/gel_texts.h"
#include "texts/locate_texts.h"
#include "texts/map_state_texts.h"
#include "texts/suggestion_texts.h"

namespace tessaly {
namespace {

// Compares the lines and tab-separated rows built for fragments, gels, suggestions, loaded
// sequences and located changes with exact expected strings, so a changed space or comma fails a
// test. Inputs are mostly filled in by hand, and only the gel tests and the region explanation
// first run a layout or a digest. The gel tests share a fixture whose layout is computed from its
// lanes. Where a line has many forms, a table of cases pairs each input with its text, and some
// later checks reuse earlier cases, so editing a case can change those too.
TEST(FragmentTextsTest, TheHoldingFragmentIsNamedWithItsEndsAndSize) {
    struct Case {
        std::optional<WholeFragment> fragment;
        bool linear;
        std::string line;
    };
    // On a circle the origin is named when the end does not lie after the start, as in 4500..120
    // and 17..17. The linear 1..1 has equal ends too, but must do without those words.
    const std::vector<Case> cases = {
        {WholeFragment{2308, 2900, 592}, false, "DraI: fragment 2308..2900, size 592"},
        {WholeFragment{4500, 120, 725}, false,
         "DraI: fragment 4500..120 across the origin, size 725"},
        // A site that occurs once: the whole circle, from it round to itself.
        {WholeFragment{17, 17, 4923}, false, "DraI: fragment 17..17 across the origin, size 4923"},
        // A linear molecule's fragments never run across the origin.
        {WholeFragment{1, 1, 0}, true, "DraI: fragment 1..1, size 0"},
        {std::nullopt, false, "DraI: no fragment holds this region"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HoldingFragmentLine("DraI", c.fragment, {.linear = c.linear}), c.line);
    }
}

TEST(FragmentTextsTest, ARegionIsExplainedByEachCheckedEntryAndItsFeatures) {
    // Sites at 3 and 10 of a circle of 16: fragments 3..10 (7) and 10..3 (9).
    const Sequence sequence = "AAGAATTCAGAATTCA";
    ConditionsList conditions;
    // The unchecked entry's site does occur: AAA runs from 16 across the origin to 2. Its missing
    // line therefore comes from the false flag, not from a lack of sites.
    conditions.entries = {{"EcoRI", "GAATTC", "0", "100", true},
                          {"Unchecked", "AAA", "0", "100", false}};
    const std::vector<Feature> features = {{"CDS", "lacZ", "2..5", {{2, 5}}},
                                           {"misc", "", "12..14", {{12, 14}}}};
    EXPECT_EQ(
        ProvenanceLines(sequence, conditions, {}, features, {4, 5}),
        (std::vector<std::string>{"EcoRI: fragment 3..10, size 7", "Feature: lacZ, CDS 2..5"}));
    // Both ends of a region and of a feature count: 5..12 touches lacZ only at 5 and the second
    // feature only at 12, yet both are named. A feature without a name shows its kind alone. The
    // next region, 7..9, falls in the gap between them and gives an empty text.
    EXPECT_EQ(FeatureLine(features, {5, 12}), "lacZ, CDS 2..5; misc 12..14");
    EXPECT_EQ(FeatureLine(features, {7, 9}), "");
}

TEST(FragmentTextsTest, TheExplanationRowsAreTabSeparated) {
    // The text already in the line must survive, since the row functions append and do not
    // overwrite.
    std::string line = "kept ";
    AppendRegionRow(line, 12, {2308, 2847});
    EXPECT_EQ(line, "kept Region 12\t2308\t2847");
    line.clear();
    // The holder and feature rows start with a tab, which leaves the first column, where the
    // region row has its name, empty. The size fits a circle of 4923: 4923 - 4222 + 1163 = 1864.
    AppendHolderRow(line, "DraI", {4222, 1163, 1864});
    EXPECT_EQ(line, "\tDraI\t4222\t1163\t1864");
    line.clear();
    // The location is printed as the feature's own text, with its complement(...), and not rebuilt
    // from the span 1163..2041.
    AppendFeatureRow(line, {"CDS", "araC", "complement(1163..2041)", {{1163, 2041}}});
    EXPECT_EQ(line, "\tFeature\taraC, CDS complement(1163..2041)");
}

class GelTextsTest : public ::testing::Test {
  protected:
    // The DraI lane has two fragments of 1148 bp, to share a band, and two of 1911 and 1864 bp,
    // which run together without being equal. Its window of 1700..2000 takes in the second pair
    // only. The lane of kind All has no window, so its row can show no pass mark.
    const std::vector<GelLane> lanes_{
        LadderLane({"1 kb", {{10000, 42}, {3000, 125}, {1000, 42}, {500, 42}}}),
        {GelLane::Kind::Entry,
         "DraI",
         {{1163, 3074, 1911}, {3074, 4222, 1148}, {4222, 1163, 1864}, {5000, 6148, 1148}},
         SizeWindow{1700, 2000},
         {}},
        {GelLane::Kind::All, {}, {{1, 4923, 4923}}, std::nullopt, {}},
    };
    // Members are initialised in the order they are declared, so lanes_ must stay above layout_,
    // which is computed from it.
    const GelLayout layout_ = LayOutGel(lanes_, 641, 401);

    // Points at the middle of the lane, on the row where a fragment of this size would run, and
    // gives the text of the band found there. A "-" means that no band was hit, so a miss shows up
    // as a failed comparison.
    std::string TextAt(std::size_t lane, int64_t size) const {
        const GelLaneLayout& shown = layout_.lanes[lane];
        const auto hit =
            GelBandAt(layout_, (shown.left + shown.right) / 2, GelRowOf(size, layout_));
        return hit ? GelBandText(lanes_, layout_, hit->first, hit->second) : std::string("-");
    }
};

TEST_F(GelTextsTest, ThePointerNamesTheBandAndItsFragments) {
    EXPECT_EQ(TextAt(1, 1148), "DraI: 1148 bp, fragments 3074..4222, 5000..6148");
    // 1911 and 1864 bp run closer than a band's width: one band.
    EXPECT_EQ(TextAt(1, 1911),
              "DraI: 1911 bp, fragment 1163..3074; 1864 bp, fragment 4222..1163 (one band)");
    // A ladder's bands have sizes but no ends, so no fragment is named, and the lane is called
    // Ladder, not by the ladder's own name, 1 kb.
    EXPECT_EQ(TextAt(0, 3000), "Ladder: 3000 bp");
}

TEST(GelTextsMergedTest, AMergedBandNamesEachSizeInTurn) {
    const std::vector<GelLane> lanes{{GelLane::Kind::Entry,
                                      "E",
                                      {{1, 2, 2000}, {3, 4, 2001}, {5, 6, 20000}, {7, 8, 12}},
                                      {},
                                      {}}};
    const GelLayout layout = LayOutGel(lanes, 200, 401);
    // Bands count from the well, largest first, whatever the order of the fragments: 20000 is band
    // 0 and the merged pair is band 1. Within the pair 2001 comes before 2000, though the lane
    // lists it second.
    EXPECT_EQ(GelBandText(lanes, layout, 0, 1),
              "E: 2001 bp, fragment 3..4; 2000 bp, fragment 1..2 (one band)");
}

TEST_F(GelTextsTest, EveryFragmentIsARowWithItsPassMarkDistanceAndBand) {
    const std::string rows = GelBandRows(lanes_, layout_);
    // Distances are taken from the layout, so the test pins which band each row belongs to and not
    // the layout's own numbers. The indices here start at 0, while the band column starts at 1.
    const auto distance = [&](std::size_t lane, std::size_t band) {
        return ShareText(layout_.lanes[lane].bands[band].distance);
    };
    EXPECT_EQ(rows.substr(0, rows.find('\n') + 1),
              "Ladder\t-\t-\t10000\t-\t" + distance(0, 0) + "\t1\n");
    // The fragments in the lane's order, each with the band it runs in:
    // 1911 and 1864 bp run as the first band from the well.
    const std::string draI = "\nLadder\t-\t-\t500\t-\t" + distance(0, 3) + "\t4\n" +
                             "DraI\t1163\t3074\t1911\tYes\t" + distance(1, 0) + "\t1\n" +
                             "DraI\t3074\t4222\t1148\tNo\t" + distance(1, 1) + "\t2\n" +
                             "DraI\t4222\t1163\t1864\tYes\t" + distance(1, 0) + "\t1\n" +
                             "DraI\t5000\t6148\t1148\tNo\t" + distance(1, 1) + "\t2\n" +
                             "All\t1\t4923\t4923\t-\t" + distance(2, 0) + "\t1\n";
    // The expected rows are searched for as one piece, which also proves their order and that no
    // other row stands between them. The leading newline ties the first of them to the start of a
    // row.
    EXPECT_NE(rows.find(draI), std::string::npos) << rows;
    EXPECT_EQ(rows.back(), '\n');
}

TEST(GelTextsShareTest, ASharesHasFourDecimals) {
    struct Case {
        double share;
        const char* text;
    };
    // Shares are rounded, not cut off: 0.41234 goes down to 0.4123, while 0.99996 carries over to
    // 1.0000. Trailing zeros stay.
    for (const Case& c : {Case{0, "0.0000"}, Case{0.04, "0.0400"}, Case{0.41234, "0.4123"},
                          Case{0.99996, "1.0000"}, Case{1, "1.0000"}}) {
        EXPECT_EQ(ShareText(c.share), c.text);
    }
}

TEST(SuggestionTextsTest, AStepNamesItsFragmentWindowAndMap) {
    SuggestionStep step{{"AvaI", "CYCGRG", "1700", "1900", true}, {2308, 4106, 1798}, 1, 540};
    EXPECT_EQ(SuggestionStepLine(2, step),
              "2. AvaI: fragment 2308..4106, size 1798; window 1700..1900; map: 1 region, 540 "
              "positions\n");
    // Only the region count changes, from 1 to 3, to show the plural; the step number comes from
    // the argument and is not kept in the step.
    step.regionCount = 3;
    EXPECT_EQ(SuggestionStepLine(1, step),
              "1. AvaI: fragment 2308..4106, size 1798; window 1700..1900; map: 3 regions, 540 "
              "positions\n");
    EXPECT_EQ(NoSuggestionLine(100, 200),
              "No enzyme of the catalogue makes the map of 100..200 smaller than the whole "
              "sequence\n");
}

TEST(MapStateTextsTest, WhatIsLoadedNamesTheRecordOfAFileOfSeveral) {
    SequenceFacts facts;
    EXPECT_EQ(LoadedSequenceLine("", facts, 0, false), "No sequence loaded");
    EXPECT_EQ(LoadedSequenceLine("PBAD30.SEQ", facts, 4923, false),
              "PBAD30.SEQ: 4923 bp, circular");
    // Until here the facts were left at their defaults, and the line named no record. With three
    // records the number and the name join the file's name.
    facts.recordCount = 3;
    facts.recordNumber = 2;
    facts.recordName = "pUC19";
    EXPECT_EQ(LoadedSequenceLine("VECTORS.gb", facts, 2686, true),
              "VECTORS.gb, record 2 of 3 (pUC19): 2686 bp, linear");
    // A record without a name keeps its number but loses the brackets, so no empty pair is left
    // behind.
    facts.recordName.clear();
    EXPECT_EQ(LoadedSequenceLine("VECTORS.fasta", facts, 2686, false),
              "VECTORS.fasta, record 2 of 3: 2686 bp, circular");
}

TEST(LocateTextsTest, ExplanationsSayWhatBecameOfTheChangedFragments) {
    struct Case {
        LaneExplanation explanation;
        std::string text;
    };
    // The first case's sizes follow from a tolerance of 7 %: fragments of 85..96 bp can show as a
    // band of 90, and 85 - 70 = 15, 96 - 70 = 26. Where the sizes formed are given they add up as
    // well: 1911 - 700 = 600 + 611, and 1911 + 1211 = 600 + 2522. Equal low and high sizes are
    // written as one number, and kAnyLonger as "or more".
    const std::vector<Case> cases = {
        {{.kind = ChangeKind::Insertion,
          .changed = {70},
          .band = 90,
          .sizeLow = 15,
          .sizeHigh = 26},
         "insertion of 15..26 bp turns 70 into the band of 90"},
        {{.kind = ChangeKind::Deletion, .changed = {30, 70}, .sizeLow = 5, .sizeHigh = 5},
         "deletion of 5 bp turns 30 + 70 into a fragment too short to show"},
        {{.kind = ChangeKind::BaseChange, .changed = {1911}, .formed = {711, 1200}},
         "base change turns 1911 into 711 + 1200"},
        {{.kind = ChangeKind::BaseChange, .changed = {}, .formed = {4923}},
         "base change turns the uncut circle into 4923"},
        {{.kind = ChangeKind::Deletion,
          .changed = {1911},
          .formed = {600, 611},
          .sizeLow = 700,
          .sizeHigh = 700},
         "deletion of 700 bp turns 1911 into 600 + 611, the join making a site"},
        {{.kind = ChangeKind::Insertion,
          .changed = {1148},
          .sizeLow = 1119,
          .sizeHigh = kAnyLonger,
          .junctionBands = {2450, std::nullopt},
          .insertTakesBands = true},
         "insertion of 1119 bp or more that holds sites turns 1148 into one junction fragment in "
         "the band of 2450, the other too short to show, fragments from within it taking the "
         "bands left"},
        {{.kind = ChangeKind::Insertion,
          .changed = {1148, 1911},
          .sizeLow = 1200,
          .sizeHigh = 1200,
          .junctionBands = {2450, 1900}},
         "insertion of 1200 bp that holds sites turns 1148 + 1911 into junction fragments in the "
         "bands of 2450 and 1900"},
        {{.kind = ChangeKind::Insertion,
          .changed = {1911},
          .formed = {600, 2522},
          .sizeLow = 1211,
          .sizeHigh = 1211,
          .orientation = InsertOrientation::Reversed},
         "insertion of 1211 bp reversed turns 1911 into 600 + 2522"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExplanationText(c.explanation), c.text);
    }
    // The summary names each kind once and spans the sizes of all lanes: 15..26 in the first and
    // 20..40 in the second give 15..40, not the overlap 20..26.
    LocatedChange located;
    located.lanes.resize(2);
    located.lanes[0].explanations = {cases[0].explanation, cases[2].explanation};
    located.lanes[1].explanations = {{.kind = ChangeKind::Insertion,
                                      .changed = {50},
                                      .band = 80,
                                      .sizeLow = 20,
                                      .sizeHigh = 40}};
    EXPECT_EQ(ChangeSummary(located), "insertion of 15..40 bp or base change");
    EXPECT_EQ(NoSingleChangeMessage({"EcoRI", "BamHI"}),
              "No single change explains these bands (lanes that disagree: EcoRI, BamHI)");
}

// The closest change of three lanes, with what the one left out needs.
ClosestChange ClosestOf(std::vector<LaneExplanation> explanations, RegionList candidates,
                        BandFix fix) {
    // Lanes 0 and 1 are the explained ones, so located has two entries, and only the first gets
    // explanations. The fix speaks of a lane by its place among all names, which is why the cases
    // use lane 2 for SspI.
    ClosestChange closest{.explained = {0, 1}};
    closest.located.candidates = std::move(candidates);
    closest.located.lanes.resize(2);
    closest.located.lanes[0].explanations = std::move(explanations);
    closest.fixes = {fix};
    return closest;
}

TEST(LocateTextsTest, TheClosestChangeNamesWhatEachLaneLeftOutWouldNeed) {
    const std::vector<std::string> names = {"DraI", "AvaI", "SspI"};
    const LaneExplanation insertion{
        .kind = ChangeKind::Insertion, .changed = {1148}, .sizeLow = 1142, .sizeHigh = 1486};
    const LaneExplanation deletion{
        .kind = ChangeKind::Deletion, .changed = {1148}, .sizeLow = 5, .sizeHigh = 5};
    const LaneExplanation baseChange{.kind = ChangeKind::BaseChange, .changed = {1148}};
    struct Case {
        ClosestChange closest;
        std::string text;
    };
    // The first prediction is a fragment of 1358 bp grown by the insertion: 1358 + 1142 = 2500 and
    // 1358 + 1486 = 2844. The place follows the kind: "after" for an insertion, "from" for a
    // deletion, "at" for a base change or a mix. Of five stretches three are written out and the
    // rest counted, and a stretch of one position is a single number. The fourth case leaves the
    // fix's kind at its default, which reads as no fitting band found.
    const std::vector<Case> cases = {
        {ClosestOf({insertion}, {{3079, 4105}},
                   {.lane = 2, .kind = BandFixKind::Move, .band = 1250, .predicted = {2500, 2844}}),
         "The closest: an insertion of 1142..1486 bp after 3079..4105 explains DraI and AvaI; "
         "SspI's band 1250 would need to be 2500..2844 \xC2\xB1 7 %"},
        {ClosestOf({deletion}, {{60, 70}, {90, 90}},
                   {.lane = 2, .kind = BandFixKind::TakeAway, .band = 600}),
         "The closest: a deletion of 5 bp from 60..70 or 90 explains DraI and AvaI; SspI's band "
         "600 would need to be taken away"},
        {ClosestOf({baseChange}, {{1, 1}, {5, 6}, {9, 9}, {12, 14}, {20, 20}},
                   {.lane = 2, .kind = BandFixKind::Add, .predicted = {1358, 1358}}),
         "The closest: a base change at 1, 5..6, 9 or 2 other stretches explains DraI and AvaI; "
         "SspI would need a band of 1358 \xC2\xB1 7 %"},
        {ClosestOf({insertion, baseChange}, {{3079, 4105}}, {.lane = 2}),
         "The closest: an insertion of 1142..1486 bp or a base change, at 3079..4105 explains "
         "DraI and AvaI; no one band of SspI moved, taken away or added was found to fit"},
        {ClosestOf({}, {{1, 100}}, {.lane = 2, .kind = BandFixKind::TakeAway, .band = 90}),
         "The closest: a change that leaves every fragment as predicted, at 1..100 explains DraI "
         "and AvaI; SspI's band 90 would need to be taken away"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClosestChangeText(c.closest, names, {}), c.text);
    }
    // The refusal keeps its first line as it was; a tolerance of 7.5 % is
    // written as typed.
    const NoFitFindings findings{.disagreeing = {0, 2}, .closest = cases[0].closest};
    EXPECT_EQ(NoSingleChangeMessage(findings, names, {.toleranceMillipercent = 7'500}),
              "No single change explains these bands (lanes that disagree: DraI, SspI)\n"
              "The closest: an insertion of 1142..1486 bp after 3079..4105 explains DraI and "
              "AvaI; SspI's band 1250 would need to be 2500..2844 \xC2\xB1 7.5 %");
    // No lane explained even alone: nothing closer to name.
    EXPECT_EQ(NoSingleChangeMessage(NoFitFindings{.disagreeing = {0}}, {"Gee"}, {}),
              "No single change explains these bands (lanes that disagree: Gee)");
}

}  // namespace
}  // namespace tessaly
