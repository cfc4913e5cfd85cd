#!/usr/bin/env bash
# The Define dialogs show the current settings when they open: a new model is made from the
# start-up dialog (its constants, frequency range, probability levels, return periods and
# structure orientation are the defaults of a new model file), then each dialog is opened from
# the menu bar with the mouse; the record of the renderer must show the setting in the field
# beside each label, and Escape must close the dialog.
# Usage: define.sh <quillane>. Skips (exit code 77, a skip to CTest) without xvfb-run or xdotool.
# DEFINE_KEEP=1 keeps the work folder.
set -u
source "$(dirname "$(readlink -f "$0")")/xdo.sh"
x11_script "define test" DEFINE_KEEP "$1" xvfb-run xdotool
cat > "$work/inner.sh" <<'INNER'
set -u
w=$XDO_WORK
rec=$w/snap/windows.txt
source "$XDO_HELPERS"
# the text of the edit right of the label TEXT in the newest window that has the label
value_of() {
  awk -F'\t' -v text="$1" '
    { t = $NF; gsub(/^ +| +$/, "", t) }
    $1 == "control" && t == text && $4 == "static" { row = $8 + $10 / 2; left = $7; top = $3; next }
    row != "" && $1 == "control" && $3 == top && $4 == "edit" && $7 > left && ($8 + $10 / 2 - row) ^ 2 < 64 {
      v = $NF; gsub(/^ +| +$/, "", v); at = v; row = ""
    }
    END { print at }
  ' "$rec"
}
cd "$w/home"
start_program "$XDO_PROGRAM" || exit 0
sleep 0.5
start_new_model def_
await 'ls "$w/home" | grep -qi "^def_QUILLANE.jnl$"' && sleep 1
# dialog title, then the labels whose values are noted
for entry in "Constants:Gravity:Water Density:Hs Tolerance" "Frequency Range:Lower Frequency:Upper Frequency" \
             "Structure Orientation:Orientation"; do
  IFS=: read -r -a parts <<< "$entry"
  title=${parts[0]}
  if ! choose Define "$title" || ! await "shown '$title'"; then
    say "no dialog $title"
    continue
  fi
  sleep 0.5
  xwd -root -silent > "$w/${title// /_}.xwd" 2>/dev/null   # kept with DEFINE_KEEP
  for label in "${parts[@]:1}"; do say "$title/$label=$(value_of "$label")"; done
  xdotool key Escape
  await "! shown '$title'" && say "closed $title"
done
choose File Exit
await_end "File > Exit"
INNER
on_server 200 "$work/inner.sh"
# a number: the field shows the setting, whatever its format
number() { grep -qE "^$1=-?[0-9.]+(E[-+]?[0-9]+)?\$" <<< "$result"; }
for key in Constants/Gravity "Constants/Water Density" "Constants/Hs Tolerance" "Frequency Range/Lower Frequency" \
           "Frequency Range/Upper Frequency" "Structure Orientation/Orientation"; do
  check "$key shows the current setting" "number '$key'"
done
check "Escape closed each dialog" '[ "$(grep -c "^closed " <<< "$result")" -eq 3 ]'
check "the gravity is the default 9.81" 'grep -qE "^Constants/Gravity=9\.81" <<< "$result"'
check "File > Exit ended the program with exit code 0" 'grep -q "^exit=0$" <<< "$result"'
[ "$failed" -gt 0 ] && echo "$result"
report
