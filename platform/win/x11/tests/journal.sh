#!/usr/bin/env bash
# A window session's journal replays in line mode. On a virtual X server a new model is made from
# the start-up dialog; the command file of the command line imports the bundled cylinder, creates
# wave spectra, prints and displays the heave; then, with the mouse, Set > Print and Set > Plot are
# accepted with OK, and the bar's Plot and File > Plot draw the display into the plot file. The
# journal must hold every value the Set dialogs used, one command a line that line mode takes, and
# the two plots; replayed with "-L /COMMAND-FILE" on a new model file it must end with exit code 0
# without an input error and make the same print and plot files.
# Usage: journal.sh <quillane> <source dir>. Skips (exit code 77, a skip to CTest) without xvfb-run or xdotool.
# JOURNAL_KEEP=1 keeps the work folder.
set -u
source_dir=$(readlink -f "$2")
source "$(dirname "$(readlink -f "$0")")/xdo.sh"
x11_script "journal test" JOURNAL_KEEP "$1" xvfb-run xdotool
mkdir -p "$work/replay"
cat > "$work/home/run.cmd" <<EOF
FILE READ WAMIT-RESULTS $source_dir/examples/data/wamit/cylinder/ cylinder
CREATE WAVE-SPECTRUM SEA 'North Sea' PIERSON-MOSKOWITZ FULL-RANGE 6 10 2
SET PRINT DESTINATION FILE
SELECT DATA-SET BODY1
PRINT RESPONSE-VARIABLE FIRST-ORDER ( ONLY HEAVE ) ( ONLY 0 )
DISPLAY RESPONSE-VARIABLE FIRST-ORDER ( ONLY HEAVE ) ( ONLY 0 )
EOF
cat > "$work/inner.sh" <<'INNER'
set -u
w=$XDO_WORK
rec=$w/snap/windows.txt
source "$XDO_HELPERS"
# OK of the newest dialog
ok() {
  local ox oy
  read -r ox oy <<< "$(awk -F'\t' '{ t = $NF; gsub(/^ +| +$/, "", t) } $1 == "control" && t == "OK" { at = int($7 + $9 / 2) " " int($8 + $10 / 2) } END { print at }' "$rec")"
  click "$ox" "$oy"
}
cd "$w/home"
HOME="$w/home" QUILLANE_X11_SNAPSHOT="$w/snap" "$XDO_PROGRAM" /COMMAND-FILE=run.cmd \
  > "$w/program.out" 2> "$w/program.err" < /dev/null &
pid=$!
if ! await '[ -f "$rec" ] && grep -q "Prefix" "$rec" && [ "$(grep -c "^window" "$rec")" -ge 2 ]'; then
  say "no start-up dialog"
  kill "$pid"
  exit 0
fi
sleep 0.5
start_new_model jnl_
await 'pane | grep -q "Closing input file: run.cmd"' && sleep 1 && say "command file done"
for entry in Print Plot; do
  if choose Set "$entry" && await "shown '$entry Options'"; then
    sleep 0.5
    ok
    await "! shown '$entry Options'" && say "set $entry"
  fi
done
choose Plot && sleep 1 && say "plot"
choose File Plot && sleep 1 && say "file plot"
choose File Exit
await_end "File > Exit"
INNER
on_server 200 "$work/inner.sh"
jnl=$(ls "$work/home"/* 2>/dev/null | grep -i "/jnl_QUILLANE.jnl$")
[ -n "$jnl" ] || jnl=$work/home/none
commands=$(grep -v "^%%" "$jnl" 2>/dev/null)
check "the session ran to File > Exit" 'grep -q "^set Plot$" <<< "$result" && grep -q "^exit=0$" <<< "$result"'
check "no Set dialog is journaled without its values" '! grep -qE "^SET (PRINT|PLOT) *;?$" <<< "$commands"'
for line in "SET PRINT DESTINATION FILE" "SET PRINT PAGE-HEIGHT 60" "SET PRINT FILE jnl_ QUILLANE" \
            "SET PLOT FILE jnl_ QUILLANE" "SET PLOT PAGE-SIZE A4" "PLOT" "FILE PLOT"; do
  check "the journal has \"$line\"" 'grep -qxF "$line" <<< "$commands"'
done
replay "$jnl" jnl_ PLO LIS
if [ "$failed" -gt 0 ]; then
  echo "$result"
  echo "--- journal"
  echo "$commands"
  tail -20 "$work/replay/replay.out"
fi
report
