#!/usr/bin/env bash
# The program on a virtual X server, used with the mouse as a new user would (xdotool): a model
# created from the start-up dialog; File > Read opened from the menu bar, "WAMIT Results" picked
# from its drop-down list, the bundled cylinder's folder and name typed and OK clicked; Create >
# Wave Spectrum and Select > Data Set opened and cancelled; File > Exit. Each of the three dialogs
# is captured from the screen (xwd) and compared with its golden image (data/desktop-*.png,
# ImageMagick's compare, a small colour fuzz and a few differing pixels allowed). The journal
# holds the import and its closing lines, the output pane shows the console lines of the session,
# and the program ends with exit code 0.
# The whole path runs twice: without a window manager and, when openbox is installed, under it.
# Usage: desktop.sh <quillane> <source dir>. Skips (exit code 77, a skip to CTest) without xvfb-run, xdotool,
# xwininfo, xwd, convert or compare.
# DESKTOP_KEEP=1 keeps the work folder; DESKTOP_GOLDEN=<folder> writes the screenshots there.
set -u
source_dir=$(readlink -f "$2")
source "$(dirname "$(readlink -f "$0")")/xdo.sh"
x11_script "desktop test" DESKTOP_KEEP "$1" xvfb-run xdotool xwininfo xwd convert compare
# the cylinder is typed from a copy in the work folder, so the typed folder stays within the
# dialog's 72 characters wherever the clone lies
cp -r "$source_dir/examples/data/wamit/cylinder" "$work/cylinder"
export DESKTOP_CYLINDER=$work/cylinder/
cat > "$work/inner.sh" <<'INNER'
set -u
w=$DESKTOP_RUN
rec=$w/snap/windows.txt
source "$XDO_HELPERS"
windows() { grep -c "^window" "$rec"; }
# the X window of the top-level window titled TITLE (the newest one of that title)
xwindow_of() { awk -F'\t' -v title="$1" '$1 == "window" && $NF == title { x = $3 } END { print x }' "$rec"; }
# the centre of the control with TEXT in the newest top-level window titled TITLE
centre_in() {
  awk -F'\t' -v title="$1" -v text="$2" '
    $1 == "window" && $NF == title { top = $2 }
    { t = $NF; gsub(/^ +| +$/, "", t) }
    $1 == "control" && $3 == top && t == text { at = int($7 + $9 / 2) " " int($8 + $10 / 2) }
    END { print at }
  ' "$rec"
}
# opens MENU > ENTRY, waits for the dialog TITLE and captures it as shot-NAME.png
open_dialog() {
  if ! choose "$1" "$2"; then say "no menu entry $1 > $2"; return 1; fi
  if ! await "[ -n \"\$(xwindow_of '$3')\" ] && shown '$3'"; then
    say "no dialog $3"
    return 1
  fi
  sleep 1   # the last repaint reaches the screen
  xwd -silent -id "$(xwindow_of "$3")" > "$w/shot-$4.xwd" && convert "$w/shot-$4.xwd" "$w/shot-$4.png"
  say "dialog=$4"
}
cancel_dialog() {
  local bx by
  read -r bx by <<< "$(centre_in "$1" Cancel)"
  [ -n "${bx:-}" ] && click "$bx" "$by"
  await "! shown '$1'"
}

cd "$w/home"
if [ -n "${DESKTOP_WM:-}" ]; then
  "$DESKTOP_WM" > "$w/wm.out" 2>&1 &
  wm=$!
  sleep 1
fi
start_program "$XDO_PROGRAM" || exit 0
sleep 0.5
start_new_model smoke_
await 'ls "$w/home" | grep -qi "^smoke_QUILLANE.jnl$" && [ "$(windows)" -eq 1 ]' && say "started"
jnl=$(ls "$w/home"/* | grep -i "/smoke_QUILLANE.jnl$")
sleep 0.5
# File > Read: WAMIT Results picked from the drop-down list by mouse, folder and name typed, OK
if open_dialog File Read Read read; then
  read -r cx cy cw ch <<< "$(right_of Format combobox rect)"
  # the open list: a top-level window just below the box, four lines; the fourth is picked. The
  # first click on the arrow must open it (no second try); DESKTOP_KEEP keeps a screenshot of it.
  list_below() { awk -F'\t' -v x="$cx" -v y="$((cy + ch))" '$1 == "window" && $4 == x && ($5 - y) ^ 2 <= 4 { print $4 + 20, $5, $7; exit }' "$rec"; }
  click "$((cx + cw - 10))" "$((cy + ch / 2))"   # on its arrow
  for i in $(seq 1 20); do [ -n "$(list_below)" ] && break; sleep 0.1; done
  if [ -n "$(list_below)" ]; then
    say "format list opened"
    sleep 0.3
    xwd -root -silent > "$w/open-list.xwd" && convert "$w/open-list.xwd" "$w/open-list.png"
    read -r lx ly lh <<< "$(list_below)"
    click "$lx" "$((ly + 1 + (lh - 2) * 7 / 8))"
  else
    say "the first click on the Format box did not open its list"
    xwd -root -silent > "$w/no-list.xwd"
  fi
  read -r qx qy <<< "$(right_of Prefix edit)"
  click "$qx" "$qy"
  xdotool type --delay 20 "$DESKTOP_CYLINDER"
  read -r qx qy <<< "$(right_of Name edit)"
  click "$qx" "$qy"
  xdotool type --delay 20 "cylinder"
  sleep 0.3
  read -r ox oy <<< "$(centre_in Read OK)"
  click "$ox" "$oy"
  await '! shown Read && grep -q "FILE READ WAMIT-RESULTS" "$jnl"' && say "imported"
  sleep 1
fi
# Create > Wave Spectrum and Select > Data Set: opened and cancelled
open_dialog Create "Wave Spectrum" "Wave Spectrum" spectrum && cancel_dialog "Wave Spectrum"
open_dialog Select "Data Set" "Data Set" dataset && cancel_dialog "Data Set"
# the output pane's text as the record has it
awk -F'\t' '$1 == "control" && $4 == "edit" && int($6 / 2^20) % 2 == 1 { print $NF }' "$rec" > "$w/pane.txt"
# File > Exit
choose File Exit
await_end "File > Exit"
[ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
INNER

# the screenshot of dialog NAME against its golden image: the count of pixels that differ by more
# than the fuzz
same_as_golden() {
  local shot=$run/shot-$1.png golden=$source_dir/platform/win/x11/tests/data/desktop-$1.png
  [ -f "$shot" ] || return 1
  [ -n "${DESKTOP_GOLDEN:-}" ] && cp "$shot" "$DESKTOP_GOLDEN/desktop-$1.png"
  local ae
  ae=$(compare -metric AE -fuzz 3% "$shot" "$golden" null: 2>&1)
  echo "$1: $ae pixels differ" >> "$run/compare.txt"
  [[ "$ae" =~ ^[0-9]+$ ]] && [ "$ae" -le 40 ]
}
# the journal with each command on one line: a command longer than 79 characters goes on in
# lines indented by four blanks
joined() {
  awk '/^    / { sub(/^ +/, " "); printf "%s", $0; next } NR > 1 { print "" } { printf "%s", $0 } END { print "" }' "$1"
}
variants=(plain)   # DESKTOP_VARIANTS="plain" runs that one alone
command -v openbox >/dev/null 2>&1 && variants+=(openbox)
[ -n "${DESKTOP_VARIANTS:-}" ] && read -r -a variants <<< "$DESKTOP_VARIANTS"
for variant in "${variants[@]}"; do
  run=$work/$variant
  mkdir -p "$run/snap" "$run/home"
  wm=""
  [ "$variant" = openbox ] && wm=$(command -v openbox)
  DESKTOP_RUN=$run DESKTOP_WM=$wm on_server 200 "$work/inner.sh" "$run/inner.result"
  jnl=$(ls "$run/home"/* 2>/dev/null | grep -i "/smoke_QUILLANE.jnl$")
  [ -n "$jnl" ] || jnl=$run/home/none
  check "the start-up dialog made the model file and the journal" 'grep -q "^started$" <<< "$result" && ls "$run/home" | grep -qi "^smoke_QUILLANE.MOD$"'
  check "File > Read, Create > Wave Spectrum and Select > Data Set opened" \
    '[ "$(grep -c "^dialog=" <<< "$result")" -eq 3 ]'
  for d in read spectrum dataset; do
    check "the $d dialog looks as its golden image" "same_as_golden $d"
  done
  check "the first click on the Format box opened its list" 'grep -q "^format list opened$" <<< "$result"'
  check "the cylinder was imported through the dialog" 'grep -q "^imported$" <<< "$result"'
  check "the journal holds the import with the typed folder and name" \
    'joined "$jnl" | grep -qxF "FILE READ WAMIT-RESULTS $work/cylinder/ cylinder"'
  check "the import's console lines reached the output pane" 'grep -q "Print unit:" "$run/pane.txt" 2>/dev/null'
  check "and not standard output" '! grep -q "Print unit:" "$run/program.out"'
  check "File > Exit ended the program with exit code 0" 'grep -q "^exit=0$" <<< "$result"'
  check "the journal has its closing lines" 'grep -q "^%% Closed" "$jnl"'
  if [ "$failed" -gt 0 ]; then
    echo "--- $variant"
    echo "$result"
    cat "$run/compare.txt" 2>/dev/null
    head -20 "$run/program.err" 2>/dev/null
  fi
done
report
