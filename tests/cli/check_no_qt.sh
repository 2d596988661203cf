#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when the program given needs a Qt library: its NEEDED entries must
# hold none (the gel module brings Qt only when the gel command loads it).
set -euo pipefail
program="$1"
needed="$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')"
if [ -z "$needed" ]; then
  echo "no NEEDED entries read from $program" >&2
  exit 1
fi
if grep -i '^libQt' <<<"$needed"; then
  echo "$program needs Qt" >&2
  exit 1
fi
echo "$program needs: $(tr '\n' ' ' <<<"$needed")"
