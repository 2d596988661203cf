// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tessaly {

struct CommandArguments;

// Each command takes its arguments as its entry of the command table read
// them, and throws Error when the operation fails, UsageError when it is
// misused in a way the table cannot tell.
void RunMapCommand(const CommandArguments& parsed);
void RunSitesCommand(const CommandArguments& parsed);
void RunExportCommand(const CommandArguments& parsed);
void RunSuggestCommand(const CommandArguments& parsed);
void RunCatalogueCommand(const CommandArguments& parsed);
void RunGelCommand(const CommandArguments& parsed);
void RunCutsCommand(const CommandArguments& parsed);
void RunLocateCommand(const CommandArguments& parsed);
void RunPlasmidCommand(const CommandArguments& parsed);

}  // namespace tessaly
