// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tessaly::testing {

// The address sanitizer reserves terabytes of address space for its shadow
// memory, so a limit on the address space cannot be tested under it.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitized = true;
#else
inline constexpr bool kAddressSanitized = false;
#endif

// How many descriptors the process has open, counted in /proc/self/fd (the
// descriptor that reads the folder is left out).
int OpenDescriptorCount();

// Runs `body` in a forked child and returns the text it gave, or a text
// naming the signal or exception that ended the child instead.
std::string TextFromChild(const std::function<std::string()>& body);

// The user and group a child that drops root's rights becomes: nobody.
inline constexpr unsigned kUnprivilegedId = 65534;

// Gives up root's rights for good: the child then meets file modes as any
// user does. Returns an empty text, or why it could not.
std::string DropToUnprivilegedUser();

// Opens /dev/null until the process runs out of descriptors under a limit of
// a few more than it has open now. Returns the descriptors to close.
std::vector<int> UseUpDescriptors();
void CloseDescriptors(const std::vector<int>& descriptors);

// Limits the files this process may write to `bytes`, with the signal of a
// write past it ignored, so that the write fails with EFBIG instead. Returns
// false when the limit could not be set. Call it in a child only.
bool LimitFileSize(long long bytes);

// Limits the address space to what the process uses now plus `headroom`
// bytes. Returns false when the limit could not be set.
bool LimitAddressSpace(long long headroom);

// Makes a sparse file of `bytes` NUL bytes: one line with no line end, which
// takes no disk space but as much memory as its size to read whole.
void MakeSparseFile(const std::string& path, long long bytes);

}  // namespace tessaly::testing
