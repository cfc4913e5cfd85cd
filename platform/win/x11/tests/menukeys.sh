#!/usr/bin/env bash
# The menu bar by keyboard: F10 opens the first entry's pull-down and marks the entry on the bar,
# the Right arrow moves to the next entry, Escape closes it and unmarks the entry, Alt+D opens
# Define and marks it.
# Usage: menukeys.sh <quillane>. Skips (exit code 77, a skip to CTest) without xvfb-run or xdotool.
# MENUKEYS_KEEP=1 keeps the work folder (with the screenshots).
set -u
source "$(dirname "$(readlink -f "$0")")/xdo.sh"
x11_script "menu keys test" MENUKEYS_KEEP "$1" xvfb-run xdotool xwd convert
cat > "$work/inner.sh" <<'INNER'
set -u
w=$XDO_WORK
rec=$w/snap/windows.txt
source "$XDO_HELPERS"
# the pull-down entries the record shows, joined by commas
items() { awk -F'\t' '$1 == "item" { printf "%s,", $NF }' "$rec"; }
# whether the bar entry MENU is drawn marked (the selection colour within its box)
marked() {
  local x y wd ht
  read -r x y wd ht <<< "$(awk -F'\t' -v e="$1" '$1 == "menu" && $NF == e { print $4, $5, $6, $7; exit }' "$rec")"
  xwd -root -silent | convert xwd:- -crop "${wd}x${ht}+${x}+${y}" -unique-colors txt:- 2>/dev/null | grep -qi "#000080"
}
cd "$w/home"
start_program "$XDO_PROGRAM" || exit 0
sleep 0.5
start_new_model keys_
await 'ls "$w/home" | grep -qi "^keys_QUILLANE.jnl$"' && sleep 1
main=$(xdotool search --onlyvisible --name "^QUILLANE" | head -1)
xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
marked File && say "File marked before"
xdotool key F10
await 'items | grep -q "Exit,"' && say "F10 opened File"
marked File && say "File marked"
xwd -root -silent | convert xwd:- "$w/open.png" 2>/dev/null
xdotool key Right
await 'items | grep -q . && ! items | grep -q "Exit,"' && say "Right moved on"
xdotool key Escape
await '! items | grep -q .' && say "Escape closed"
sleep 0.3
marked File && say "File marked after Escape"
xdotool key alt+d
await 'items | grep -q "Constants"' && say "Alt+D opened Define"
marked Define && say "Define marked"
xdotool key Escape
await '! items | grep -q .'
xwd -root -silent | convert xwd:- "$w/bar.png" 2>/dev/null
choose File Exit
await_end "File > Exit"
INNER
on_server 200 "$work/inner.sh"
has() { grep -qx "$1" <<< "$result"; }
check "the bar shows no entry marked at first" '! has "File marked before"'
check "F10 opens the first pull-down" 'has "F10 opened File"'
check "the open entry is marked on the bar" 'has "File marked"'
check "Right opens the next pull-down" 'has "Right moved on"'
check "Escape closes it" 'has "Escape closed"'
check "the closed entry is no longer marked" '! has "File marked after Escape"'
check "Alt+D opens Define" 'has "Alt+D opened Define"'
check "Define is marked" 'has "Define marked"'
check "File > Exit ended the program with exit code 0" 'has "exit=0"'
[ "$failed" -gt 0 ] && echo "$result"
report
