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
declare -A rank=([domain]=0 [analysis]=1 [texts]=2 [files]=3 [drawing]=4 [cli]=5 [ui]=5 [app]=6)
# Layers that never see Qt, those that see QtGui but no widgets, and those
# that never touch the file system.
qt_free=" domain analysis texts files cli "
widget_free=" drawing "
widget_headers="QtWidgets|QWidget|QApplication|QLabel|QDialog|QMainWindow|QPushButton"
file_system_free=" domain analysis texts "
file_system_headers='fstream|filesystem|fcntl\.h|unistd\.h|sys/stat\.h|sys/mman\.h|dirent\.h|cstdio|stdio\.h'

# Inside ui the window units point one way: the main window's unit includes
# the units of the windows it shows, the windows' owner includes them all,
# and no other file of ui includes any of them.
declare -A window_rank=([Filez]=1 [Map]=1 [Unit2]=1 [Unit3]=1 [Unit1]=2 [windows]=3)

status=0
complain() {
  echo "$1: $2"
  status=1
}

# A file of src/ui that includes a window unit must rank above it.
check_window_unit() {
  local where="$1" line="$2" unit own
  [[ "$where" == */src/ui/* ]] || return 0
  [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"ui/([A-Za-z0-9_]+)\.h\" ]] || return 0
  unit="${BASH_REMATCH[1]}"
  [ -n "${window_rank[$unit]+set}" ] || return 0
  own="${where%%:*}"
  own="$(basename "${own%.*}")"
  [ "$own" = "$unit" ] && return 0
  if [ -z "${window_rank[$own]+set}" ] || [ "${window_rank[$own]}" -le "${window_rank[$unit]}" ]; then
    complain "$where" "$own includes the window unit $unit, which does not point one way"
  fi
}

check_line() {
  local where="$1" layer="$2" line="$3" target
  check_window_unit "$where" "$line"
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
