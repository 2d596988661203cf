// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tessaly {

// How a digest is read off the sequence. Both off is the plain digest: a
// circular molecule whose sites are searched on the given strand only.
struct DigestOptions {
    // The molecule has two ends: no site runs across them, and they act as
    // cuts at positions 1 and N + 1.
    bool linear = false;
    // A site is also found where its reverse complement lies on the given
    // strand, as an enzyme cuts either strand of the double helix.
    bool bothStrands = false;

    friend bool operator==(const DigestOptions&, const DigestOptions&) = default;
};

}  // namespace tessaly
