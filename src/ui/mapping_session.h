// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "domain/digest_options.h"
#include "domain/enzyme_entry.h"
#include "domain/observed_bands.h"
#include "domain/progress_sink.h"
#include "domain/sequence.h"
#include "domain/sequence_record.h"
#include "files/sequence_file.h"
#include "ui/enzyme_list_model.h"
#include "ui/locate_settings.h"

namespace tessaly::ui {

// What the windows work on together: the loaded sequence and what its file
// said of it, the conditions list with the model every view of it goes
// through, how the sequence is digested, the work folder, the name the main
// window's box gives the sequence file, the bands read off a gel and how
// Locate reads them. Windows take the session when they are made and hear
// of its changes through its signals; none of them owns any of it.
class MappingSession : public QObject {
    Q_OBJECT

  public:
    // The work folder is the process's current directory as it is now; it
    // never follows the directory afterwards.
    MappingSession();
    explicit MappingSession(std::string workFolder);

    const std::string& WorkFolder() const { return workFolder_; }

    const Sequence& LoadedSequence() const { return sequence_; }
    // The name of the file the sequence came from; empty when none is.
    const std::string& LoadedFileName() const { return loadedFileName_; }
    const SequenceFacts& LoadedFacts() const { return facts_; }
    // Goes up with every load that replaces the sequence, failed ones
    // included, so that what was made from one sequence can tell it is
    // gone.
    uint64_t LoadGeneration() const { return loadGeneration_; }
    // Loads the file's sequence in place of the one held, asking `choose`
    // which record to take from a file of several. False when the user
    // cancels that question: then nothing has changed. A load sets whether
    // the molecule is linear from what its record says, as part of the new
    // sequence: SequenceChanged tells of both, DigestChanged of neither. A
    // failed load leaves what the loader leaves (an empty sequence), says so
    // with SequenceChanged, and throws.
    // The record formats' splitting runs through `work`.
    bool LoadSequenceFile(const std::string& path, const RecordChooser& choose,
                          ProgressSink& progress, const LoadWork& work = RunHere);

    const ConditionsList& Conditions() const { return conditions_; }
    // Every change to the conditions goes through the model, so that every
    // view and ConditionsChanged hear of it.
    EnzymeListModel& ConditionsModel() { return conditionsModel_; }

    DigestOptions Digest() const { return digest_; }
    void SetDigest(const DigestOptions& digest);

    // The sequence file's name as the main window's box shows it, which is
    // what a fragment report records; the user may type over it.
    const std::string& SequenceFileText() const { return sequenceFileText_; }
    void SetSequenceFileText(const std::string& text) { sequenceFileText_ = text; }

    // The bands read off the mutant's gel, as an observed-bands file holds
    // them, in the order they were read or added; each change says so with
    // ObservedChanged.
    const std::vector<ObservedBand>& ObservedBands() const { return observed_; }
    void SetObservedBands(std::vector<ObservedBand> bands);
    void AddObservedBand(const std::string& entry, int64_t size);
    // Takes out one band of the entry (letter case ignored) of that size.
    void RemoveObservedBand(const std::string& entry, int64_t size);
    // The bands of one entry replaced by these sizes, in their place.
    void ReplaceObservedBands(const std::string& entry, const std::vector<int32_t>& sizes);
    // The bands as Save would write them: each on the line it would take.
    std::vector<ObservedBand> ObservedBandsAsSaved() const;
    // The entries whose lanes the last Locate read. Locate unchecks those
    // that showed no change, and reads them again all the same.
    const std::vector<std::string>& LanesLocated() const { return lanesLocated_; }
    void SetLanesLocated(std::vector<std::string> names) { lanesLocated_ = std::move(names); }
    // How Locate reads the bands and what change it seeks; each change says
    // so with LocatingChanged.
    const LocateSettings& Locating() const { return locating_; }
    void SetLocating(LocateSettings settings);

  signals:
    void SequenceChanged();
    void ConditionsChanged();
    void DigestChanged();
    void ObservedChanged();
    void LocatingChanged();

  private:
    std::string workFolder_;
    Sequence sequence_;
    SequenceFacts facts_;
    uint64_t loadGeneration_ = 0;
    std::string loadedFileName_;
    ConditionsList conditions_;
    EnzymeListModel conditionsModel_;
    DigestOptions digest_;
    std::string sequenceFileText_;
    std::vector<ObservedBand> observed_;
    std::vector<std::string> lanesLocated_;
    LocateSettings locating_;
};

}  // namespace tessaly::ui
