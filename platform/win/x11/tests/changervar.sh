#!/usr/bin/env bash
# Change > Response Variable shows what is stored for the variable picked in its list. The
# command file of the command line imports the bundled cylinder and creates two user-specified
# variables UA and UB of their own descriptions and rows; then the dialog is opened by keys (it
# shows the first variable, HEAVE, at its first direction) and UA picked: the description field and the function's rows must be UA's; UB picked: UB's. A
# description typed and Cancel pressed change nothing; UB's description and first row edited and
# OK pressed store them for UB alone: the dialog opened again shows UA as it was and UB edited.
# Usage: changervar.sh <quillane> <source dir>. Skips (exit code 77, a skip to CTest) without
# xvfb-run, xdotool, xwd or convert. CHANGERVAR_KEEP=1 keeps the work folder with a screenshot
# after each pick.
set -u
source_dir=$(readlink -f "$2")
source "$(dirname "$(readlink -f "$0")")/xdo.sh"
x11_script "change response variable test" CHANGERVAR_KEEP "$1" xvfb-run xdotool xwd convert
cat > "$work/home/run.cmd" <<EOF
FILE READ WAMIT-RESULTS $source_dir/examples/data/wamit/cylinder/ cylinder
SELECT DATA-SET BODY1
CREATE RESPONSE-VARIABLE UA 'first of two' USER-SPECIFIED ZERO-SPEED 100 ( 0 0.5 1.5 0.25 0 1.0 1.75 0.5 )
CREATE RESPONSE-VARIABLE UB 'second of two' USER-SPECIFIED ZERO-SPEED 100 ( 0 0.7 2.5 0.125 0 1.2 2.75 0.375 )
EOF
cat > "$work/inner.sh" <<'INNER'
set -u
w=$XDO_WORK
rec=$w/snap/windows.txt
source "$XDO_HELPERS"
title="Response Variable"
# the text of the edit beside LABEL, blanks trimmed
text_of() {
  local h
  h=$(field "$1" edit | cut -d' ' -f1)
  awk -F'\t' -v h="$h" '$1 == "control" && $2 == h { v = $NF; gsub(/^ +| +$/, "", v); print v }' "$rec"
}
# the lines of the list box under LABEL, blanks run together, joined by " | "
rows_of() {
  local h
  h=$(field "$1" listbox | cut -d' ' -f1)
  awk -F'\t' -v h="$h" '$1 == "line" && $2 == h { v = $NF; gsub(/^ +| +$/, "", v); gsub(/ +/, " ", v); print v }' "$rec" |
    paste -sd'|' | sed 's/|/ | /g'
}
# the chosen line of the list box under LABEL
chosen_in() {
  local h
  h=$(field "$1" listbox | cut -d' ' -f1)
  awk -F'\t' -v h="$h" '$1 == "line" && $2 == h && $8 == 1 { v = $NF; gsub(/^ +| +$/, "", v); print v }' "$rec"
}
# the dialog opened by keys: Alt+N, the entry marked with the arrows, Return
open_dialog() {
  menu_keys n "$title" && await "shown '$title'" && sleep 0.5 && return 0
  shot nodialog; say "no dialog"
  return 1
}
# NAME picked in the list "Name"; then what the dialog shows, noted as STEP
picked() {
  local before
  before=$(text_of Description)
  pick Name "$1" || say "$2: $1 not picked"
  await '[ "$(text_of Description)" != "$before" ]'
  sleep 0.5
  shot "$2"
  say "$2 descr=$(text_of Description)"
  say "$2 rows=$(rows_of Function)"
}
start_program "$XDO_PROGRAM" /COMMAND-FILE=run.cmd || exit 0
sleep 0.5
start_new_model chv_
await 'pane | grep -q "Closing input file: run.cmd"' && sleep 1
if open_dialog; then
  shot open
  say "o name=$(chosen_in Name)"
  say "o dir=$(chosen_in "Wave Direction")"
  say "o descr=$(text_of Description)"
  say "o rows=$(rows_of Function | cut -c1-40)"
  picked UA "a"
  picked UB "b"
  type_into Description "not to be kept"
  press Cancel
  await "! shown '$title'" && say "cancelled"
fi
if open_dialog; then
  picked UA "c"
  picked UB "d"
  type_into Description "second edited"
  # the first row picked alone fills the column fields; its real part overwritten
  h=$(field Function listbox | cut -d' ' -f1)
  read -r lx ly rest <<< "$(awk -F'\t' -v h="$h" '$1 == "line" && $2 == h { print int($4 + $6 / 2), int($5 + $7 / 2); exit }' "$rec")"
  [ -n "${lx:-}" ] && click "$lx" "$ly"
  type_into "Real Part" 9.5
  press Overwrite
  sleep 0.5
  say "e rows=$(rows_of Function)"
  press OK
  await "! shown '$title'" && say "accepted"
fi
sleep 1
if open_dialog; then
  picked UA "f"
  picked UB "g"
  press Cancel
  await "! shown '$title'"
fi
choose File Exit
await_end "File > Exit"
INNER
on_server 250 "$work/inner.sh"
# shows STEP KEY VALUE: what the dialog showed at the step
shows() { grep -qxF "$1 $2=$3" <<< "$result"; }
ua_rows="0.5 1.5 0.25 | 1.0 1.75 0.5"
ub_rows="0.7 2.5 0.125 | 1.2 2.75 0.375"
check "opened: the first variable chosen, at its first direction" "shows o name HEAVE && shows o dir 0.0"
check "opened: its description and rows" "shows o descr 'Rigid body motion in z-direction' && grep -q '^o rows=0.0314' <<< \"\$result\""
check "UA picked: its description" "shows a descr 'first of two'"
check "UA picked: its rows" "shows a rows '$ua_rows'"
check "UB picked after UA: its description" "shows b descr 'second of two'"
check "UB picked after UA: its rows" "shows b rows '$ub_rows'"
check "Cancel closed the dialog" 'grep -qx cancelled <<< "$result"'
check "after Cancel UA as stored" "shows c descr 'first of two' && shows c rows '$ua_rows'"
check "after Cancel UB as stored" "shows d descr 'second of two' && shows d rows '$ub_rows'"
check "the overwritten row replaced UB's first" "shows e rows '0.7 9.5 0.125 | 1.2 2.75 0.375'"
check "OK closed the dialog" 'grep -qx accepted <<< "$result"'
check "after OK UA unchanged" "shows f descr 'first of two' && shows f rows '$ua_rows'"
check "after OK UB edited" "shows g descr 'second edited' && shows g rows '0.7 9.5 0.125 | 1.2 2.75 0.375'"
check "File > Exit ended the program with exit code 0" 'grep -q "^exit=0$" <<< "$result"'
[ "$failed" -gt 0 ] && echo "$result"
report
