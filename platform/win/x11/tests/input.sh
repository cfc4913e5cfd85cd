#!/usr/bin/env bash
# The program on a virtual X server, used as a person would with xdotool: the prefix typed into
# the start-up dialog's "Prefix" field at the rectangle the window record gives, "New" and OK
# clicked: the journal with that prefix appears with its header; a click on the menu bar opens a
# pull-down whose entries the record lists, Escape closes it; a close request sent by a small Xlib
# program (closewindow) to the main window ends the program with exit code 0 and the journal's
# closing lines. Between them, Set and its entry "Company Name" open a dialog (xwininfo lists it);
# a value typed into it and Return reach its callback, which journals the command.
# In the command input a word is copied with the main window's copy button and pasted with its
# paste button, and so is a text that another program (clipowner) put on the CLIPBOARD.
# Usage: input.sh <quillane> <closewindow> <clipowner>. Skips (exit code 77, a skip to CTest) without xvfb-run or xdotool.
set -u
closewindow=$(readlink -f "$2")
clipowner=$(readlink -f "$3")
source "$(dirname "$(readlink -f "$0")")/xdo.sh"
x11_script "input test" INPUT_KEEP "$1" xvfb-run xdotool xwininfo
export INPUT_CLOSE=$closewindow INPUT_CLIPOWNER=$clipowner
cat > "$work/inner.sh" <<'INNER'
set -u
w=$XDO_WORK
rec=$w/snap/windows.txt
source "$XDO_HELPERS"
# the centre of the control with ID (the main window's tool bar buttons)
control_centre() { awk -F'\t' -v id="$1" '$1 == "control" && $5 == id { print int($7 + $9 / 2), int($8 + $10 / 2); exit }' "$rec"; }
# the handle of the second top-level window (the dialog open)
dialog_handle() { awk -F'\t' '$1 == "window" { n++; if (n == 2) { print $2; exit } }' "$rec"; }

cd "$w/home"
start_program "$XDO_PROGRAM" || exit 0
sleep 0.3
start_new_model xdo_
if await 'ls "$w/home" | grep -qi "^xdo_QUILLANE.jnl$"'; then
  say "journal=$(ls "$w/home" | grep -i '^xdo_QUILLANE.jnl$')"
else
  say "no journal"
fi
# the menu bar: File opens its pull-down, whose entries the record lists; Escape closes it
await '[ "$(grep -c "^window" "$rec")" -eq 1 ]'
read -r fx fy <<< "$(centre menu File)"
if [ -n "${fx:-}" ]; then
  click "$fx" "$fy"
  if await 'grep -q "^item" "$rec"'; then say "pull-down=open"; fi
  xdotool key Escape
  if await '! grep -q "^item" "$rec"'; then say "pull-down=closed"; fi
fi
# a dialog from the menu: Set, Company Name; a value typed and Return accepts it
read -r sx sy <<< "$(centre menu Set)"
if [ -n "${sx:-}" ]; then
  click "$sx" "$sy"
  await 'grep -q "^item.*Company Name" "$rec"'
  read -r cx cy <<< "$(awk -F'\t' '$1 == "item" && $NF ~ /^Company Name/ { print int($4 + $6 / 2), int($5 + $7 / 2); exit }' "$rec")"
  if [ -n "${cx:-}" ]; then
    click "$cx" "$cy"
    if await 'xwininfo -root -tree | grep -q "\"Company Name\""'; then say "dialog=shown"; fi
    await '[ "$(grep -c "^window" "$rec")" -ge 2 ]'
    sleep 0.3
    # the field has the focus: the keyboard goes to the dialog the layer activated
    xdotool type --delay 30 "Typed Inc"
    sleep 0.3
    xdotool key Return
    await '[ "$(grep -c "^window" "$rec")" -eq 1 ]'
  fi
fi
# the command input (the tool bar's toggle shows it): a word copied with the copy button and
# pasted with the paste button; then another program's text pasted
await '[ "$(grep -c "^window" "$rec")" -eq 1 ]'
read -r tx ty <<< "$(control_centre 979)"
click "$tx" "$ty"
await '[ "$(awk -F"\t" "\$1 == \"control\" && \$4 == \"edit\"" "$rec" | wc -l)" -ge 2 ]'
sleep 0.3
read -r ix iy <<< "$(awk -F'\t' '$1 == "control" && $4 == "edit" && $5 != 10002 { print int($7 + $9 / 2), int($8 + $10 / 2); exit }' "$rec")"
read -r cx cy <<< "$(control_centre 994)"
read -r vx vy <<< "$(control_centre 995)"
if [ -n "${ix:-}" ]; then
  click "$ix" "$iy"
  xdotool type --delay 30 "SET COMPANY-NAME 'Twice"
  xdotool key --delay 30 shift+Left shift+Left shift+Left shift+Left shift+Left
  click "$cx" "$cy"
  click "$ix" "$iy"
  xdotool key End
  xdotool type --delay 30 " "
  click "$vx" "$vy"
  xdotool type --delay 30 "'"
  xdotool key Return
  sleep 0.5
  "$INPUT_CLIPOWNER" "Elsewhere" 20 > "$w/clipowner.out" &
  owner=$!
  await 'grep -q owner "$w/clipowner.out"'
  click "$ix" "$iy"
  xdotool type --delay 30 "SET COMPANY-NAME '"
  click "$vx" "$vy"
  xdotool type --delay 30 "'"
  xdotool key Return
  sleep 0.5
  kill "$owner" 2>/dev/null
fi
main=$(awk -F'\t' '$1 == "window" { print $3; exit }' "$rec")
"$INPUT_CLOSE" "$main"
await_end "the close request"
INNER
on_server 150 "$work/inner.sh"
journal=$(ls "$work/home" 2>/dev/null | grep -i '^xdo_QUILLANE.jnl$' | head -1)
check "the journal named by the typed prefix appeared" '[ -n "$journal" ] && grep -q "^journal=" <<< "$result"'
check "the journal starts with its header" '[ -n "$journal" ] && head -2 "$work/home/$journal" | grep -q "^%% Opened"'
check "a click on the menu bar opened the pull-down" 'grep -q "pull-down=open" <<< "$result"'
check "Escape closed it" 'grep -q "pull-down=closed" <<< "$result"'
check "the menu entry opened the dialog under its title" 'grep -q "dialog=shown" <<< "$result"'
check "the value typed in it reached its callback (the journal)" '[ -n "$journal" ] && grep -q "SET COMPANY-NAME .Typed Inc" "$work/home/$journal"'
check "the copy and paste buttons copied a word and pasted it" '[ -n "$journal" ] && grep -q "SET COMPANY-NAME .Twice Twice.$" "$work/home/$journal"'
check "the paste button pasted another program's text" '[ -n "$journal" ] && grep -q "SET COMPANY-NAME .Elsewhere.$" "$work/home/$journal"'
check "the close request ended the program with exit code 0" 'grep -q "^exit=0$" <<< "$result"'
check "the journal has its closing lines" '[ -n "$journal" ] && grep -q "^%% Closed" "$work/home/$journal"'
if [ "$failed" -gt 0 ]; then
  echo "$result"
  head -20 "$work/program.err" 2>/dev/null
fi
report
