#!/usr/bin/env bash
# Graphs on the screen: the program started with a display (a virtual X server, no snapshot
# folder for the screen driver) must take the screen window as its graphics device. A new model
# is made from the start-up dialog; the command file of the command line imports the bundled
# cylinder and displays the heave transfer function. The start-up reports the screen device in
# the output pane, and a screenshot of the main window, where the graph is drawn, shows the curve
# (yellow pixels spread over the graph's width, not an empty window).
# Usage: screen.sh <quillane> <source dir>. Skips (exit code 77, a skip to CTest) without xvfb-run, xdotool,
# xwd or convert. SCREEN_KEEP=1 keeps the work folder.
set -u
source_dir=$(readlink -f "$2")
source "$(dirname "$(readlink -f "$0")")/xdo.sh"
x11_script "screen test" SCREEN_KEEP "$1" xvfb-run xdotool xwd convert
cat > "$work/home/run.cmd" <<EOF
FILE READ WAMIT-RESULTS $source_dir/examples/data/wamit/cylinder/ cylinder
SELECT DATA-SET BODY1
DISPLAY RESPONSE-VARIABLE FIRST-ORDER ( ONLY HEAVE ) ( ONLY 0 )
EOF
cat > "$work/inner.sh" <<'INNER'
set -u
w=$XDO_WORK
rec=$w/snap/windows.txt
source "$XDO_HELPERS"
cd "$w/home"
env -u QUILLANE_SCREEN_PNG_DIR HOME="$w/home" QUILLANE_X11_SNAPSHOT="$w/snap" "$XDO_PROGRAM" \
  /COMMAND-FILE=run.cmd > "$w/program.out" 2> "$w/program.err" < /dev/null &
pid=$!
if ! await '[ -f "$rec" ] && grep -q "Prefix" "$rec" && [ "$(grep -c "^window" "$rec")" -ge 2 ]'; then
  say "no start-up dialog"
  kill "$pid"
  exit 0
fi
sleep 0.5
start_new_model scr_
# the command file ends after the display; then the last repaint reaches the screen
await 'pane | grep -q "Closing input file: run.cmd"' && sleep 2
pane > "$w/pane.txt"
xwd -root -silent > "$w/root.xwd" && convert "$w/root.xwd" "$w/root.png"
# the main window's client area as the record has it
awk -F'\t' '$1 == "window" && $NF ~ /^QUILLANE/ { r = $4 " " $5 " " $6 " " $7 } END { print r }' "$rec" > "$w/main.txt"
kill "$pid"
wait "$pid" 2>/dev/null
say "done"
INNER
on_server 200 "$work/inner.sh"
check "the start-up dialog came" 'grep -q "^done$" "$work/inner.result"'
check "the start-up reports the screen window as the graphics device" \
  'grep -q "Current Graphics Device : WINDOWS" "$work/pane.txt"'
check "no DUMMY device" '! grep -q "Current Graphics Device : DUMMY" "$work/pane.txt"'
# the curve: the yellow pixels of the main window (the graph's first line colour on black), how
# many and how wide they spread; nothing drawn gives "0 0 0"
read -r yellow spread <<< "$(yellow_curve "$work/root.png" "$work/main.txt")"
echo "curve: $yellow pixels over $spread columns"
check "the heave curve is drawn in the main window" '[ "$yellow" -ge 500 ] && [ "$spread" -ge 400 ]'
report
