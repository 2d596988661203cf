// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mapping_session.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <system_error>
#include <utility>

#include "domain/text_case.h"
#include "files/path_names.h"

namespace tessaly::ui {

namespace {

std::string CurrentFolder() {
    std::error_code ignored;
    return std::filesystem::current_path(ignored).string();
}

}  // namespace

MappingSession::MappingSession() : MappingSession(CurrentFolder()) {}

MappingSession::MappingSession(std::string workFolder)
    : workFolder_(std::move(workFolder)),
      conditionsModel_(conditions_, {kColumnCount, false, false}) {
    // The model is the one way the list changes, so its signals say when.
    const auto changed = [this] { emit ConditionsChanged(); };
    connect(&conditionsModel_, &QAbstractItemModel::modelReset, this, changed);
    connect(&conditionsModel_, &QAbstractItemModel::layoutChanged, this, changed);
    connect(&conditionsModel_, &QAbstractItemModel::rowsInserted, this, changed);
    connect(&conditionsModel_, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(&conditionsModel_, &QAbstractItemModel::dataChanged, this, changed);
}

bool MappingSession::LoadSequenceFile(const std::string& path, const RecordChooser& choose,
                                      ProgressSink& progress, const LoadWork& work) {
    ++loadGeneration_;
    bool loaded = false;
    try {
        loaded = tessaly::LoadSequenceFile(path, choose, sequence_, facts_, progress, work);
    } catch (...) {
        loadedFileName_.clear();
        emit SequenceChanged();
        throw;
    }
    if (!loaded) {
        --loadGeneration_;
        return false;
    }
    digest_.linear = facts_.topology == Topology::Linear;
    loadedFileName_ = FileNameOf(path);
    emit SequenceChanged();
    return true;
}

void MappingSession::SetDigest(const DigestOptions& digest) {
    if (digest.linear == digest_.linear && digest.bothStrands == digest_.bothStrands) {
        return;
    }
    digest_ = digest;
    emit DigestChanged();
}

void MappingSession::SetObservedBands(std::vector<ObservedBand> bands) {
    observed_ = std::move(bands);
    emit ObservedChanged();
}

void MappingSession::AddObservedBand(const std::string& entry, int64_t size) {
    observed_.push_back({.enzyme = entry, .size = std::to_string(size)});
    emit ObservedChanged();
}

void MappingSession::RemoveObservedBand(const std::string& entry, int64_t size) {
    const std::string name = FoldAsciiCase(entry);
    const auto band = std::find_if(observed_.begin(), observed_.end(), [&](const ObservedBand& b) {
        return FoldAsciiCase(b.enzyme) == name && b.size == std::to_string(size);
    });
    if (band != observed_.end()) {
        observed_.erase(band);
        emit ObservedChanged();
    }
}

void MappingSession::ReplaceObservedBands(const std::string& entry,
                                          const std::vector<int32_t>& sizes) {
    const std::string name = FoldAsciiCase(entry);
    std::vector<ObservedBand> kept;
    std::size_t at = std::string::npos;
    for (const ObservedBand& band : observed_) {
        if (FoldAsciiCase(band.enzyme) == name) {
            at = std::min(at, kept.size());
        } else {
            kept.push_back(band);
        }
    }
    std::vector<ObservedBand> typed;
    typed.reserve(sizes.size());
    for (const int32_t size : sizes) {
        typed.push_back({.enzyme = entry, .size = std::to_string(size)});
    }
    const auto place = kept.begin() + static_cast<std::ptrdiff_t>(std::min(at, kept.size()));
    kept.insert(place, typed.begin(), typed.end());
    observed_ = std::move(kept);
    emit ObservedChanged();
}

void MappingSession::SetLocating(LocateSettings settings) {
    locating_ = std::move(settings);
    emit LocatingChanged();
}

std::vector<ObservedBand> MappingSession::ObservedBandsAsSaved() const {
    std::vector<ObservedBand> bands = observed_;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        bands[i].line = i + 2;  // under the header line
    }
    return bands;
}

}  // namespace tessaly::ui
