// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mapping_session.h"

#include <filesystem>
#include <system_error>
#include <utility>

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
                                      ProgressSink& progress) {
    ++loadGeneration_;
    bool loaded = false;
    try {
        loaded = tessaly::LoadSequenceFile(path, choose, sequence_, facts_, progress);
    } catch (...) {
        emit SequenceChanged();
        throw;
    }
    if (!loaded) {
        --loadGeneration_;
        return false;
    }
    digest_.linear = facts_.topology == Topology::Linear;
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

}  // namespace tessaly::ui
