#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs check_layers.sh on small trees, one per case, and checks its verdict.
set -euo pipefail
check="$(dirname "${BASH_SOURCE[0]}")/check_layers.sh"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# file | line | expected exit status
cases=(
  'src/analysis/a.cpp|#include "domain/region.h"|0'
  'src/analysis/a.cpp|#include "analysis/iupac.h"|0'
  'src/app/a.cpp|#include "ui/windows.h"|0'
  'src/ui/a.cpp|#include <QWidget>|0'
  'src/files/a.cpp|#include <fstream>|0'
  'tests/ui/a.cpp|#include "support/temp_folder.h"|0'
  'src/domain/a.h|#include "analysis/iupac.h"|1'
  'src/analysis/a.h|  #  include "files/line_reader.h"|1'
  'src/cli/a.cpp|#include "ui/windows.h"|1'
  'src/ui/a.cpp|#include "cli/output.h"|1'
  'src/files/a.cpp|#include "app/tessaly_application.h"|1'
  'src/cli/a.cpp|#include <QString>|1'
  'src/analysis/a.cpp|#include <filesystem>|1'
  'src/domain/a.cpp|#include <fcntl.h>|1'
  'tests/analysis/a_test.cpp|#include "files/sequence_loader.h"|1'
  'src/files/a.cpp|#include "texts/fragment_texts.h"|0'
  'src/analysis/a.cpp|#include "texts/feature_texts.h"|1'
  'src/texts/a.cpp|#include "files/text_output.h"|1'
  'src/texts/a.cpp|#include <QString>|1'
  'src/texts/a.cpp|#include <fstream>|1'
  'src/ui/Unit1.cpp|#include "ui/Unit2.h"|0'
  'src/ui/Unit2.cpp|#include "ui/Unit2.h"|0'
  'src/ui/windows.h|#include "ui/Unit1.h"|0'
  'src/ui/Unit2.cpp|#include "ui/Unit1.h"|1'
  'src/ui/Map.cpp|#include "ui/Unit3.h"|1'
  'src/ui/mapping_session.h|#include "ui/Map.h"|1'
)

failures=0
for index in "${!cases[@]}"; do
  IFS='|' read -r file line expected <<<"${cases[$index]}"
  tree="$scratch/$index"
  mkdir -p "$tree/$(dirname "$file")"
  printf '%s\n' "$line" >"$tree/$file"
  actual=0
  "$check" "$tree" >/dev/null || actual=$?
  if [ "$actual" != "$expected" ]; then
    echo "FAILED: $file with '$line' gave $actual, expected $expected"
    failures=$((failures + 1))
  fi
done
echo "$((${#cases[@]} - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
