#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every source file includes only from its own layer or a layer
# below it, that the core layers include no Qt header, and that domain and
# analysis include no file-system header. Header-only back edges compile and
# link, so the libraries' link order alone would not catch them.
#
# usage: check_layers.sh ROOT   (ROOT holds src/ and tests/)
# Prints each offending line as FILE:LINE: reason, exits 1 when there is one.
set -euo pipefail
root="${1:?usage: check_layers.sh ROOT}"

# The layers, lowest first. Layers of one rank may not include each other.
declare -A rank=([domain]=0 [analysis]=1 [files]=2 [gel]=3 [cli]=4 [ui]=4 [app]=5)
# Layers that never see Qt, those that see QtGui but no widgets, and those
# that never touch the file system.
qt_free=" domain analysis files cli "
widget_free=" gel "
widget_headers="QtWidgets|QWidget|QApplication|QLabel|QDialog|QMainWindow|QPushButton"
file_system_free=" domain analysis "
file_system_headers='fstream|filesystem|fcntl\.h|unistd\.h|sys/stat\.h|sys/mman\.h|dirent\.h|cstdio|stdio\.h'

status=0
complain() {
  echo "$1: $2"
  status=1
}

check_line() {
  local where="$1" layer="$2" line="$3" target
  if [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([a-z]+)/ ]]; then
    target="${BASH_REMATCH[1]}"
    [ -n "${rank[$target]+set}" ] || return 0
    if [ "$target" != "$layer" ] && [ "${rank[$target]}" -ge "${rank[$layer]}" ]; then
      complain "$where" "$layer includes from $target, which is not below it"
    fi
  elif [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<(Q[A-Za-z]*) ]]; then
    if [[ "$qt_free" == *" $layer "* ]]; then
      complain "$where" "$layer includes the Qt header ${BASH_REMATCH[1]}"
    elif [[ "$widget_free" == *" $layer "* && "${BASH_REMATCH[1]}" =~ ^($widget_headers)$ ]]; then
      complain "$where" "$layer includes the Qt Widgets header ${BASH_REMATCH[1]}"
    fi
  elif [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<($file_system_headers)\> ]]; then
    if [[ "$file_system_free" == *" $layer "* ]]; then
      complain "$where" "$layer includes the file-system header ${BASH_REMATCH[1]}"
    fi
  fi
}

for top in src tests; do
  for layer in "${!rank[@]}"; do
    [ -d "$root/$top/$layer" ] || continue
    # grep hands over only the include lines, as FILE:LINE:TEXT.
    while IFS= read -r hit; do
      file="${hit%%:*}"
      rest="${hit#*:}"
      check_line "$file:${rest%%:*}" "$layer" "${rest#*:}"
    done < <(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include' \
      "$root/$top/$layer" || true)
  done
done
exit "$status"
