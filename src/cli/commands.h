// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace tessaly {

// Each command takes its own arguments (after the command's name) and
// throws Error when the operation fails, UsageError when it is misused.
void RunMapCommand(const std::vector<std::string>& arguments);
void RunSitesCommand(const std::vector<std::string>& arguments);
void RunExportCommand(const std::vector<std::string>& arguments);
void RunSuggestCommand(const std::vector<std::string>& arguments);
void RunCatalogueCommand(const std::vector<std::string>& arguments);
void RunGelCommand(const std::vector<std::string>& arguments);
void RunCutsCommand(const std::vector<std::string>& arguments);

}  // namespace tessaly
