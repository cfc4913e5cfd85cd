#!/usr/bin/env bash
# The whole job by mouse and keyboard, then its journal replayed. On a virtual X server with a
# window manager (openbox when installed) a new user first answers the start-up dialog wrongly (Old
# in an empty folder: a box says so), then makes a model from it by keys alone and,
# through the menu bar and dialogs only (xdotool): imports the bundled cylinder (File > Read, the
# format picked from its drop-down list); creates Pierson-Moskowitz wave spectra SEA1..SEA3 (Create
# > Wave Spectrum, the description left empty); creates response spectra and short-term responses
# (Create > Response Spectrum, Create > Short Term Response), each value picked from the dialog's
# lists, which must be filled; displays the heave transfer function (Display > Response Variable),
# whose curve a screenshot must show; prints it to the print file (Set > Print, Print > Response
# Variable) and plots it (the bar's Plot); File > Exit. The journal must hold each dialog's command
# with the values picked. Replayed with "-L /COMMAND-FILE" on a new model file it must end with exit
# code 0 and make the same print and plot files; a listing of the data sets of both model files (a
# line-mode run on each) must be the same and hold the values the session made.
# Usage: e2e.sh <quillane> <source dir>. Skips (exit code 77, a skip to CTest) without xvfb-run,
# xdotool, xwd or convert. E2E_KEEP=1 keeps the work folder with a screenshot of every dialog.
set -u
source_dir=$(readlink -f "$2")
source "$(dirname "$(readlink -f "$0")")/xdo.sh"
x11_script "e2e test" E2E_KEEP "$1" xvfb-run xdotool xwd convert
mkdir -p "$work/replay"
# typed from a copy in the work folder, so that the folder fits the dialog's field
cp -r "$source_dir/examples/data/wamit/cylinder" "$work/cylinder"
cat > "$work/inner.sh" <<'INNER'
set -u
w=$XDO_WORK
rec=$w/snap/windows.txt
source "$XDO_HELPERS"
journal() { ls "$w/home"/* 2>/dev/null | grep -i "/e2e_QUILLANE.jnl$"; }
# open MENU ENTRY TITLE: the dialog opened from the menu bar
open_dialog() {
  if choose "$1" "$2" && await "shown '$3'"; then
    sleep 0.5
    return 0
  fi
  say "no dialog $1 > $2"
  return 1
}
# finish TITLE STEP COMMAND: the dialog's screenshot, OK; the step is done when the dialog is gone
# and the journal has a line that starts with COMMAND
finish() {
  shot "$2"
  press OK
  await "! shown '$1'" && await "grep -q '^$3' \"\$(journal)\"" && say "$2"
  sleep 0.5
}
picked() { pick "$@" || say "not picked: $*"; }

if command -v openbox > /dev/null; then
  openbox > "$w/wm.out" 2>&1 &
  wm=$!
  sleep 1
fi
start_program "$XDO_PROGRAM" || exit 0
sleep 0.5
# the start-up dialog by keys alone, first with the wrong answer a new user gives: Return takes the
# status Old in an empty folder, a box says the file was not found, Return answers it; then the
# prefix typed, Tab to the status, Up chooses New, Return makes the model
xdotool key Return
if await 'grep -q "was not found" "$rec"'; then say "not-found box"; fi
xdotool key Return
await '[ "$(grep -c "^window" "$rec")" -eq 2 ]' && sleep 0.3
xdotool key --delay 30 End BackSpace
xdotool type --delay 30 e2e_
xdotool key --delay 50 Tab Tab Tab Tab Up Return
await '[ -n "$(journal)" ] && [ "$(grep -c "^window" "$rec")" -eq 1 ]' && sleep 0.5

if open_dialog File Read Read; then
  picked Format "WAMIT Results"
  type_into Prefix "$w/cylinder/"
  type_into Name cylinder
  finish Read read "FILE READ WAMIT-RESULTS"
fi
if open_dialog Create "Wave Spectrum" "Wave Spectrum"; then
  type_into Name SEA   # the description left empty: a blank one
  picked "Spectrum Type" "Pierson Moskowitz"
  picked "Single or Full Range" "Full Range"
  type_into "Minimum Tz" 6
  type_into "Maximum Tz" 10
  type_into Increment 2
  finish "Wave Spectrum" spectra "CREATE WAVE-SPECTRUM"
fi
if open_dialog Create "Response Spectrum" "Response Spectrum"; then
  picked "Response Variable" HEAVE
  picked "Wave Direction" 0.0
  picked "Wave Spectrum" SEA1
  picked "Wave Spectrum" SEA2 more
  picked "Spreading Function" NONE
  finish "Response Spectrum" response "CREATE RESPONSE-SPECTRUM"
fi
if open_dialog Create "Short Term Response" "Short Term Response"; then
  picked "Response Variable" HEAVE
  picked "Wave Direction" 0.0
  picked "Wave Direction" 90.0 more
  type_into Prefix SEA
  type_into "Minimum Spectrum Number" 1
  type_into "Maximum Spectrum Number" 3
  picked "Spreading Function" NONE
  finish "Short Term Response" shortterm "CREATE SHORT-TERM-RESPONSE"
fi
if open_dialog Display "Response Variable" "Response Variable"; then
  picked "Response Variable" HEAVE
  picked "Wave Direction" 0.0
  finish "Response Variable" display "DISPLAY RESPONSE-VARIABLE"
  sleep 1   # the last repaint reaches the screen
  shot graph
  # the main window's client area as the record has it
  awk -F'\t' '$1 == "window" && $NF ~ /^QUILLANE/ { r = $4 " " $5 " " $6 " " $7 } END { print r }' "$rec" > "$w/main.txt"
fi
if open_dialog Set Print "Print Options"; then
  picked Destination File
  finish "Print Options" setprint "SET PRINT DESTINATION FILE"
fi
if open_dialog Print "Response Variable" "Print Response Variable"; then
  picked "Response Variable" HEAVE
  picked "Wave Direction" 0.0
  finish "Print Response Variable" print "PRINT RESPONSE-VARIABLE"
fi
choose Plot && await "grep -qx PLOT \"\$(journal)\"" && say plot
sleep 0.5
choose File Exit
await_end "File > Exit"
[ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
INNER
# about 80 s; a loaded machine takes several times as long
on_server 400 "$work/inner.sh"
jnl=$(ls "$work/home"/* 2>/dev/null | grep -i "/e2e_QUILLANE.jnl$")
[ -n "$jnl" ] || jnl=$work/home/none
commands=$(grep -v "^%%" "$jnl" 2>/dev/null)

check "the wrong first answer was said in a box" 'grep -qx "not-found box" <<< "$result"'
for step in read spectra response shortterm display setprint print plot; do
  check "the step \"$step\" was completed in its dialog" 'grep -qx "$step" <<< "$result"'
done
check "every list line was found and chosen" '! grep -q "^not picked" <<< "$result"'
check "File > Exit ended the program with exit code 0" 'grep -q "^exit=0$" <<< "$result"'
# each dialog's command with the values picked from its lists
for line in "FILE READ WAMIT-RESULTS $work/cylinder/ cylinder" \
            "CREATE WAVE-SPECTRUM SEA ' ' PIERSON-MOSKOWITZ FULL-RANGE 6 10 2" \
            "CREATE RESPONSE-SPECTRUM ( ONLY HEAVE ) ( ONLY 0.0 ) ( ONLY SEA1 SEA2 ) NONE" \
            "CREATE SHORT-TERM-RESPONSE ( ONLY HEAVE ) ( ONLY 0.0 90.0 ) SEA 1 3 NONE" \
            "DISPLAY RESPONSE-VARIABLE FIRST-ORDER ( ONLY HEAVE ) ( ONLY 0.0 )" \
            "SET PRINT DESTINATION FILE" "PRINT RESPONSE-VARIABLE FIRST-ORDER ( ONLY HEAVE ) ( ONLY 0.0 )" "PLOT"; do
  check "the journal has \"$line\"" 'grep -qxF "$line" <<< "$commands"'
done
# the curve: the yellow pixels of the main window (the graph's first line colour on black), how
# many and how wide they spread; nothing drawn gives "0 0"
curve=""
if [ -f "$work/shot-graph.png" ] && read -r x y ww hh < "$work/main.txt"; then
  curve=$(convert "$work/shot-graph.png" -crop "${ww}x${hh}+${x}+${y}" +repage -fx "(r>0.8&&g>0.8&&b<0.3)?1:0" \
            -format "%[fx:round(mean*w*h)] " -write info: -trim -format "%w\n" info: 2>/dev/null)
fi
read -r yellow spread <<< "${curve:-0 0}"
check "the displayed heave curve is on the screen ($yellow pixels over $spread columns)" \
  '[ "$yellow" -ge 500 ] && [ "$spread" -ge 400 ]'

replay "$jnl" e2e_ LIS PLO
check "the print file holds the heave table" 'grep -qs "HEAVE" "$work/home/$(ls "$work/home" | grep -i "^e2e_QUILLANE\.LIS$")"'

# the data sets of each model file, listed by a line-mode run on it
cat > "$work/list.cmd" <<EOF
SET PRINT DESTINATION CSV-FILE
SET PRINT FILE lst_ data
PRINT DATA-SET
SELECT DATA-SET BODY1
PRINT OVERVIEW ALL-RESULTS
PRINT WAVE-SPECTRUM SPECTRUM-STATISTICS ( SEA1 SEA2 SEA3 )
PRINT RESPONSE-SPECTRUM SPECTRUM-STATISTICS ( ONLY 1 2 )
PRINT SHORT-TERM-RESPONSE ( ONLY 1 2 )
FILE EXIT
EOF
for run in home replay; do
  mkdir -p "$work/list-$run"
  cp "$work/$run"/e2e_QUILLANE.MOD "$work/list-$run/" 2>/dev/null
  (cd "$work/list-$run" && timeout 60 "$program" -L /PREFIX=e2e_ /NAME=QUILLANE /STATUS=Old \
     /COMMAND-FILE="$work/list.cmd" < /dev/null > list.out 2>&1)
done
listing=$work/list-home/lst_data.csv
check "the data sets of the window session and of the replay are the same" \
  '[ -s "$listing" ] && same "$listing" "$work/list-replay/lst_data.csv"'
# what the dialogs made: the three spectra by their periods, the two response spectra (SEA2's
# significant heave is the short-term response's at Tz 8 s), the short-term response at 90 degrees
row() { grep -qE "$1" "$listing" 2>/dev/null; }
check "SEA1..SEA3 have Tz 6, 8 and 10 s" 'row "^ SEA1 +;1.000E\+00; +6.000;" && row "^ SEA2 +;1.000E\+00; +8.000;" && row "^ SEA3 +;1.000E\+00; +10.000;"'
check "two response spectra and two short-term responses were created" \
  'row "Response Spectra Created += *; +2$" && row "Short Term Responses Calculated += *; +2$"'
check "the response spectrum in SEA2 has the short-term heave at Tz 8 s" \
  'row "^ +2; 7.841E-02;" && [ "$(grep -cE "^ +8.000; 7.841E-02$" "$listing")" -eq 2 ]'
check "the second short-term response is at 90 degrees" 'row "number 2: HEAVE  Dir=90.0  SEA1-SEA3"'
if [ "$failed" -gt 0 ]; then
  echo "$result"
  echo "--- journal"
  echo "$commands"
  echo "--- replay"
  tail -20 "$work/replay/replay.out"
fi
report
