#!/usr/bin/env bash
# The program under a window manager driven by the keyboard alone (xdotool sends keys, never a
# pointer event). Two sessions:
# 1. In an empty folder: the start-up dialog answered Old and OK, the box saying the model file
#    is not there answered, then New chosen with the arrows and OK; File > Read with "WAMIT
#    Results" picked from its drop-down list opened by F4, the bundled cylinder's folder and name
#    typed; the README's first session's commands typed into the command input; File > Exit. The
#    journal holds the import and the commands, and replayed in line mode makes the same print
#    and plot files.
# 2. On the demo's model file, made in line mode by the demo's command file: opened Old, the
#    start-up says that its DUMMY display device gives way to the screen; Select > Data Set;
#    Display > Response Variable draws the heave curve on the screen, a print to the screen after
#    it brings the Print window on top of the main window (its stacking under the window manager,
#    and a screenshot); thirteen dialogs with radio buttons, each opened from the menu bar, a
#    radio button chosen with the arrows, two lines apart picked (Ctrl+arrows, Ctrl+Space) in the
#    lists of many choices, OK pressed with Return: the commands the demo's data allow are
#    journalled as picked. The main window made larger has its graph drawn again to the new size.
# Usage: keyboard.sh <quillane> <source dir>. Skips (exit code 77, a skip to CTest) without
# xvfb-run, xdotool, xprop, xwd, convert or openbox. KEYBOARD_KEEP=1 keeps the work folder (with
# the screenshots).
set -u
source_dir=$(readlink -f "$2")
source "$(dirname "$(readlink -f "$0")")/xdo.sh"
x11_script "keyboard test" KEYBOARD_KEEP "$1" xvfb-run xdotool xprop xwd convert openbox
cp -r "$source_dir/examples/data/wamit/cylinder" "$work/cylinder"
mkdir -p "$work/demo/examples" "$work/demo/out" "$work/replay"
ln -s "$source_dir/examples/data" "$work/demo/examples/data"
export KEYBOARD_CYLINDER=$work/cylinder/
(cd "$work/demo/out" && "$program" -L /PREFIX=demo_ /NAME=quillane /STATUS=New \
   /COMMAND-FILE="$source_dir/examples/demo.cmd" < /dev/null > console.txt 2>&1)
demo_code=$?
# prints to the screen, so that a print in the window opens the Print window
printf 'SET PRINT DESTINATION SCREEN\nFILE EXIT\n' > "$work/demo/screen.cmd"
(cd "$work/demo/out" && "$program" -L /PREFIX=demo_ /NAME=quillane /STATUS=Old /COMMAND-FILE=../screen.cmd \
   < /dev/null > console-screen.txt 2>&1) || demo_code=1
cat > "$work/inner.sh" <<'INNER'
set -u
w=$XDO_WORK
rec=$w/snap/windows.txt
source "$XDO_HELPERS"
shot() { sleep 0.8; xwd -root -silent | convert xwd:- "$w/$1.png"; }
# the newest top-level window's title
newest() { awk -F'\t' '$1 == "window" { t = $NF } END { print t }' "$rec"; }
# the journal's command lines, continuation lines joined
commands() { grep -av '^%%' "$jnl" | awk '/^    / { sub(/^ +/, " "); line = line $0; next } { if (line != "") print line; line = $0 } END { if (line != "") print line }' | tr -s ' '; }
# a message box that came (its title is the program's): answered with Return, its text noted
answer_box() {
  if awk -F'\t' '$1 == "window" { t = $NF } END { exit !(t == "QUILLANE  7.3-03") }' "$rec" &&
     [ "$(grep -c '^window' "$rec")" -ge 2 ]; then
    say "box: $(awk -F'\t' '$1 == "control" && $4 == "static" { t = $NF } END { print t }' "$rec")"
    xdotool key Return
    sleep 0.5
  fi
}
openbox > "$w/wm.out" 2>&1 &
sleep 1

# ---- 1. a wrong first answer, then New, the cylinder and the README's session
mkdir -p "$w/home"
start_program "$XDO_PROGRAM" || exit 0
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 20 run1_
xdotool key Return   # Old, the default: there is no such model file
await '[ "$(newest)" != "QUILLANE  7.3-03" ] || grep -q "not found" "$rec"'
sleep 0.5
say "old: $(awk -F'\t' '$1 == "control" && $4 == "static" && /not found/ { print $NF }' "$rec" | head -1)"
xdotool key Return   # the box answered: the start-up dialog again
await 'grep -q "Prefix" "$rec" && [ "$(grep -c "^window" "$rec")" -ge 2 ]'
sleep 0.5
tab_to Old && xdotool key Up && sleep 0.3
awk -F'\t' '$1 == "control" && $NF == "New" && $15 == 1' "$rec" | grep -q . && say "New chosen"
shot startup-new
xdotool key Return
await 'ls "$w/home" | grep -qi "^run1_QUILLANE.jnl$" && [ "$(grep -c "^window" "$rec")" -eq 1 ]' && say "started"
jnl=$(ls "$w/home"/* | grep -i "/run1_QUILLANE.jnl$")
sleep 1
if menu_keys f Read; then
  await '[ "$(newest)" = "Read" ]'
  tab_to Format combobox
  xdotool key F4
  await '[ -n "$(line_of "$(field Format combobox | cut -d" " -f1)" "WAMIT Results")" ]' && say "format list opened"
  shot read-list
  xdotool key W Return
  sleep 0.3
  awk -F'\t' '$1 == "control" && $4 == "combobox" && $NF == "WAMIT Results"' "$rec" | grep -q . && say "WAMIT chosen"
  tab_to Prefix edit && xdotool type --delay 10 "$KEYBOARD_CYLINDER"
  tab_to Name edit && xdotool type --delay 10 cylinder
  shot read
  xdotool key Return
  await 'commands | grep -q "^FILE READ WAMIT-RESULTS"' && say "read"
fi
sleep 1
# the README's first session, typed into the command input that the tool bar's first button shows,
# clicked (the start-up dialog was the keyboard's part)
main=$(awk -F'\t' '$1 == "window" && $NF == "QUILLANE  7.3-03" { print $2; exit }' "$rec")
read -r bx by <<< "$(awk -F'\t' -v m="$main" '$1 == "control" && $4 == "button" && $3 == m { print int($7 + $9 / 2), int($8 + $10 / 2); exit }' "$rec")"
[ -n "${bx:-}" ] && click "$bx" "$by"
sleep 0.5
read -r bx by <<< "$(awk -F'\t' -v m="$main" '$1 == "control" && $4 == "edit" && $3 == m && int($6 / 2^20) % 2 == 0 { print int($7 + $9 / 2), int($8 + $10 / 2); exit }' "$rec")"
[ -n "${bx:-}" ] && click "$bx" "$by"
while read -r line; do
  xdotool type --delay 5 "$line"
  xdotool key Return
  sleep 0.8
  answer_box
done <<'COMMANDS'
SELECT DATA-SET COMMON
CREATE WAVE-SPECTRUM SEA 'North Sea' PIERSON-MOSKOWITZ FULL-RANGE 6 10 2
SELECT DATA-SET BODY1
SET PRINT DESTINATION CSV-FILE
PRINT RESPONSE-VARIABLE FIRST-ORDER ( ONLY HEAVE ) ( ONLY 0 90 )
CREATE RESPONSE-SPECTRUM ( ONLY HEAVE ) ( ONLY 0 ) ( ONLY SEA1 SEA2 SEA3 ) NONE
PRINT RESPONSE-SPECTRUM SPECTRUM-STATISTICS ( ONLY 1 2 3 )
SET PLOT FORMAT SVG
SET PLOT FILE run1_ heave
DISPLAY RESPONSE-VARIABLE FIRST-ORDER ( ONLY HEAVE ) ( ONLY 0 )
PLOT
COMMANDS
shot typed
commands > "$w/first.commands"
menu_keys f Exit
await_end "File > Exit"
cp "$jnl" "$w/first.jnl"

# ---- 2. the demo's model file made in line mode, a dozen dialogs by keys
w1=$w
rec=$w/snap2/windows.txt
mkdir -p "$w/snap2"
cd "$w/demo/out" || exit 0
HOME="$w/demo/out" QUILLANE_X11_SNAPSHOT="$w/snap2" "$XDO_PROGRAM" > "$w/program2.out" 2> "$w/program2.err" < /dev/null &
pid=$!
await '[ -f "$rec" ] && grep -q "Prefix" "$rec" && [ "$(grep -c "^window" "$rec")" -ge 2 ]' || { say "no second start"; exit 0; }
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 20 demo_
xdotool key Tab
xdotool type --delay 20 quillane
xdotool key Return
await '[ "$(grep -c "^window" "$rec")" -eq 1 ] && pane | grep -q "Current Graphics Device"' && say "demo opened"
jnl=$(ls "$w/demo/out"/* | grep -i "/demo_quillane.jnl$")
pane > "$w/demo-pane.txt"
menu_keys l "Data Set" && await '[ "$(newest)" = "Data Set" ]' && xdotool key space Return
await 'commands | tail -1 | grep -q "^SELECT DATA-SET BODY1"' && say "BODY1 selected"

# picks TEXT: within the focused group of radio buttons the arrows pressed until TEXT is chosen
# (at most 8 times); true when it is
radio() { press_until Down 8 "focus_is '$1' && [ \"\$(focused | cut -f15)\" = 1 ]"; }
# two_lines: the focused list box's first and third lines picked (the first and second of a list
# of two) with Ctrl+Home, Space, Ctrl+Down and Ctrl+Space; true when the record shows just those
# two chosen
two_lines() {
  local h n second=2
  h=$(focused | cut -f2)
  n=$(awk -F'\t' -v h="$h" '$1 == "line" && $2 == h' "$rec" | wc -l)
  [ "$n" -ge 2 ] || return 1
  [ "$n" -ge 3 ] || second=1
  if ! focused | awk -F'\t' 'int($6 / 8192) % 2 == 1' | grep -q .; then
    # a list of one choice: its first line
    xdotool key Home space
    sleep 0.4
    [ "$(awk -F'\t' -v h="$h" '$1 == "line" && $2 == h && $8 == 1 { printf "%s,", $3 }' "$rec")" = "0," ]
    return
  fi
  xdotool key ctrl+Home space   # the first line alone (what the dialog kept from before goes)
  for i in $(seq 1 "$second"); do xdotool key ctrl+Down; done
  xdotool key ctrl+space
  sleep 0.4
  [ "$(awk -F'\t' -v h="$h" '$1 == "line" && $2 == h && $8 == 1 { printf "%s,", $3 }' "$rec")" = "0,$second," ]
}
# next_list: Tab pressed until a list box with lines has the focus (at most 20 times)
next_list() {
  press_until Tab 20 'h=$(focused | awk -F"\t" "\$4 == \"listbox\" { print \$2 }"); [ -n "$h" ] && awk -F"\t" -v h="$h" "\$1 == \"line\" && \$2 == h" "$rec" | grep -q .'
}
# dialog N LETTER MENU TITLE RADIO LISTS: the dialog opened by keys; the focus Tabbed to its
# first group of radio buttons, RADIO (unless "-") chosen in it; LISTS lists after it picked two
# lines each; OK by Return. Says "N radio", "N lists" and "N ok" for what worked.
dialog() {
  local n=$1 letter=$2 menu=$3 title=$4 choice=$5 lists=$6 before k
  before=$(commands | wc -l)
  local path
  IFS=/ read -r -a path <<< "$menu"
  if ! menu_keys "$letter" "${path[@]}"; then say "$n: no menu entry"; return; fi
  await "[ \"\$(newest)\" = '$title' ]" || { say "$n: no dialog"; answer_box; return; }
  sleep 0.5
  if [ "$choice" != - ]; then
    tab_to "$(awk -F'\t' -v top="$(awk -F'\t' '$1 == "window" { t = $2 } END { print t }' "$rec")" \
      '$1 == "control" && $3 == top && $4 == "button" && int($6 / 512) % 2 == 1 && $15 == 1 { x = $NF; gsub(/^ +| +$/, "", x); print x; exit }' "$rec")" &&
      radio "$choice" && say "$n radio"
  fi
  k=0
  while [ "$k" -lt "$lists" ]; do
    xdotool key Tab
    sleep 0.2
    next_list && two_lines || break
    k=$((k + 1))
  done
  [ "$k" -eq "$lists" ] && say "$n lists"
  shot "dialog-$n"
  xdotool key Return
  sleep 1.5
  answer_box
  await "[ \"\$(newest)\" != '$title' ]"
  [ "$(commands | wc -l)" -gt "$before" ] && say "$n ok: $(commands | tail -1)"
  if [ "$(newest)" = "$title" ]; then xdotool key Escape; sleep 0.5; fi
}
# heave_at_zero MENU-LETTER TITLE: the Response Variable entry of the menu opened by keys, the
# first line of its two lists (HEAVE, 0 degrees) chosen, OK by Return; false without the dialog
heave_at_zero() {
  menu_keys "$1" "Response Variable" && await "[ \"\$(newest)\" = '$2' ]" || return 1
  sleep 0.5
  tab_to "First Order"
  for k in 1 2; do
    xdotool key Tab
    next_list && xdotool key ctrl+Home space
  done
  xdotool key Return
}
# the main window's rectangle on the screen into FILE
main_rect() { awk -F'\t' '$1 == "window" && $NF == "QUILLANE  7.3-03" { r = $4 " " $5 " " $6 " " $7 } END { print r }' "$rec" > "$1"; }
# whether the print window is the topmost window under the window manager
print_on_top() {
  local top id
  top=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/, /\n/g' | tail -1)
  for id in $(xdotool search --onlyvisible --name "Print\$" 2>/dev/null); do
    [ "$((top))" -eq "$id" ] && return 0
  done
  return 1
}
# a first print makes the print window; the heave curve on the screen then brings the main
# window over it; a print after the display brings the print window on top again
heave_at_zero p "Print Response Variable" &&
  await 'xdotool search --onlyvisible --name "Print\$" > /dev/null 2>&1' && say "print window made"
sleep 1
if heave_at_zero i "Response Variable"; then
  await 'commands | tail -1 | grep -q "^DISPLAY RESPONSE-VARIABLE"' && say "displayed"
  sleep 2
  shot display
  main_rect "$w/main.txt"
  print_on_top || say "print window under the graph"
  # the main window made larger: the graph is drawn again to the new size (the window manager may
  # take the keyboard from it on the way: it is activated again)
  main_x=$(xdotool search --onlyvisible --name '^QUILLANE  7.3-03$' | head -1)
  xdotool windowsize "$main_x" 1150 980
  sleep 4
  shot resized
  main_rect "$w/main2.txt"
  xdotool windowactivate --sync "$main_x" 2>/dev/null
  sleep 0.5
fi
if heave_at_zero p "Print Response Variable"; then
  sleep 2
  shot print
  print_on_top && say "print window on top"
fi
while IFS='|' read -r n letter menu title choice lists; do
  dialog "$n" "$letter" "$menu" "$title" "$choice" "$lists"
done <<'DIALOGS'
1|p|Response Spectrum|Print Response Spectrum|Dump Spectrum|1
2|p|Long Term Fatigue|Print Long Term Fatigue|Weibull|0
3|p|Short Term Statistics|Print Short Term Statistics|Rice|0
4|p|Response Variable|Print Response Variable|First Order|2
5|p|Long Term Response|Print Long Term Response|Response Variable|0
6|p|Matrix/Added Mass|Print Added Mass Matrix|Single Element|0
7|i|Response Variable|Response Variable|First Order|2
8|n|Matrix|Matrix|Restoring|0
9|r|Equation Solver|Equation Solver|Original Frequencies|0
10|n|Response Variable|Response Variable|Mirror|0
11|c|Long Term Response|Long Term Response|No Weibull-fit|0
12|p|Matrix/Potential Damping|Print Potential Damping Matrix|Single Element|0
13|e|Response Variable|Response Variable|First Order|0
DIALOGS

menu_keys f Exit
await_end "File > Exit"
INNER
on_server 500 "$work/inner.sh"
has() { grep -qx "$1" <<< "$result"; }
echo "$result" | grep -E "^(box|old|[0-9]+ ok)" | sed 's/^/  /'
check "the demo's command file ran in line mode" '[ "$demo_code" -eq 0 ]'
check "Old in an empty folder says the model file is not found" 'grep -q "^old: .*not found" <<< "$result"'
check "the arrows choose New" 'has "New chosen"'
check "New after the failed Old starts the session" 'has started'
check "F4 opens the format list" 'has "format list opened"'
check "a letter picks WAMIT Results in it" 'has "WAMIT chosen"'
check "File > Read by keys imports the cylinder" 'has read'
check "the typed session is journalled" 'grep -q "^PLOT" "$work/first.commands" && [ "$(wc -l < "$work/first.commands")" -ge 12 ]'
check "File > Exit ended the sessions with exit code 0" '[ "$(grep -c "^exit=0$" <<< "$result")" -eq 2 ]'
mkdir -p "$work/replay"
[ -f "$work/first.jnl" ] && replay "$work/first.jnl" run1_ csv
check "the replay makes the same plot file" 'same "$work/home/run1_heave.svg" "$work/replay/run1_heave.svg"'
check "the demo's model file opens" 'has "demo opened"'
check "its DUMMY display device gives way to the screen, with a word" \
  'grep -q "display device DUMMY draws nothing" "$work/demo-pane.txt" && grep -q "Current Graphics Device : WINDOWS" "$work/demo-pane.txt"'
check "Select > Data Set by keys" 'has "BODY1 selected"'
# what each dialog must show: its radio button chosen by the arrows; where it has lists of many
# choices, two lines apart picked; the commands that the demo's data allow, journalled as picked
for n in $(seq 1 13); do check "dialog $n: the radio button is chosen by the arrows" "has '$n radio'"; done
for n in 1 4 7; do check "dialog $n: its lists are picked by keys" "has '$n lists'"; done
journalled() { check "dialog $1: OK journals $2" "grep -qF '$1 ok: $2' <<< \"\$result\""; }
journalled 1 "PRINT RESPONSE-SPECTRUM DUMP-SPECTRUM 1"
journalled 4 "PRINT RESPONSE-VARIABLE FIRST-ORDER ( ONLY HEAVE ROLL ) ( ONLY 0.0 20.0 )"
journalled 5 "PRINT LONG-TERM-RESPONSE RESPONSE-VARIABLE"
journalled 7 "DISPLAY RESPONSE-VARIABLE FIRST-ORDER ( ONLY HEAVE ROLL ) ( ONLY 0.0 20.0 )"
check "Display > Response Variable by keys" 'has displayed'
read -r yellow spread <<< "$(yellow_curve "$work/display.png" "$work/main.txt")"
echo "curve: $yellow pixels over $spread columns"
check "the heave curve of the line-mode model is drawn in the window" '[ "$yellow" -ge 500 ] && [ "$spread" -ge 300 ]'
read -r yellow2 spread2 <<< "$(yellow_curve "$work/resized.png" "$work/main2.txt")"
echo "after the resize: $yellow2 pixels over $spread2 columns"
check "the graph is drawn again to the larger window" '[ "$yellow2" -ge 500 ] && [ "$spread2" -ge $((spread + 40)) ]'
check "a print opens the Print window" 'has "print window made"'
check "the display brings the main window over it" 'has "print window under the graph"'
check "a print after the display brings the Print window on top of the main window" 'has "print window on top"'
report
