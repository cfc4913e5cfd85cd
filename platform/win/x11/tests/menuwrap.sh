#!/usr/bin/env bash
# The menu bar of a narrowed main window wraps onto further rows: at 330 pixels every entry lies
# within the window, Help on a lower row than File, and a click on Help opens its pull-down below
# it; the tool bar and output pane start below the last row. Widened again, the bar is one row.
# Usage: menuwrap.sh <quillane>. Skips (exit code 77, a skip to CTest) without xvfb-run or xdotool.
# MENUWRAP_KEEP=1 keeps the work folder (with the screenshots).
set -u
source "$(dirname "$(readlink -f "$0")")/xdo.sh"
x11_script "menu wrap test" MENUWRAP_KEEP "$1" xvfb-run xdotool xwd
cat > "$work/inner.sh" <<'INNER'
set -u
w=$XDO_WORK
rec=$w/snap/windows.txt
source "$XDO_HELPERS"
# the main window's left, top and width, and the bar entries as "text:left:top:right" lines
main_rect() { awk -F'\t' '$1 == "window" && $NF ~ /^QUILLANE/ { print $4, $5, $6; exit }' "$rec"; }
bar() { awk -F'\t' '$1 == "menu" { print $NF ":" $4 ":" $5 ":" $4 + $6 }' "$rec"; }
# the top of the highest control of the main window (the tool bar's buttons)
first_control() { awk -F'\t' -v top="$1" '$1 == "control" && $3 == top { if (min == "" || $8 < min) min = $8 } END { print min }' "$rec"; }
cd "$w/home"
start_program "$XDO_PROGRAM" || exit 0
sleep 0.5
start_new_model wrap_
await 'ls "$w/home" | grep -qi "^wrap_QUILLANE.jnl$"' && sleep 1
main=$(xdotool search --onlyvisible --name "^QUILLANE" | head -1)
handle=$(awk -F'\t' '$1 == "window" && $NF ~ /^QUILLANE/ { print $2; exit }' "$rec")
for width in 330 900; do
  xdotool windowsize --sync "$main" "$width" 400
  await "main_rect | awk '{ exit !(\$3 == $width) }'" && sleep 1
  read -r left top wd <<< "$(main_rect)"
  say "width $width=$wd"
  bar | awk -F: -v l="$left" -v r="$((left + wd))" -v w="$width" '
    { if ($2 < l || $4 > r) print "outside " w "=" $1; rows[$3] = 1 }
    $1 == "File" { file = $3 } $1 == "Help" { help = $3; bottom = $3 + 20 }
    END { n = 0; for (t in rows) n++; print "rows " w "=" n; print "help below file " w "=" (help > file ? 1 : 0);
          print "bar bottom " w "=" bottom }' >> "$w/inner.result"
  say "controls top $width=$(first_control "$handle")"
  xwd -root -silent > "$w/bar-$width.xwd" 2>/dev/null   # kept with MENUWRAP_KEEP
  if [ "$width" = 330 ]; then
    choose Help
    await "awk -F'\t' '\$1 == \"item\" && \$NF == \"About Help\"' \"\$rec\" | grep -q ." && say "Help opened"
    read -r hl ht <<< "$(awk -F'\t' '$1 == "menu" && $NF == "Help" { print $4, $5 + $7 }' "$rec")"
    say "pull-down at help=$(awk -F'\t' -v x="$hl" -v y="$ht" '$1 == "item" && $NF == "About Help" { print ($4 >= x && $5 >= y) ? 1 : 0 }' "$rec")"
    xdotool key Escape
    await "! awk -F'\t' '\$1 == \"item\"' \"\$rec\" | grep -q ."
  fi
done
choose File Exit
await_end "File > Exit"
INNER
on_server 200 "$work/inner.sh"
value() { sed -n "s/^$1=//p" <<< "$result" | head -1; }
check "the window was narrowed to 330 pixels" '[ "$(value "width 330")" = 330 ]'
check "no entry of the narrowed bar lies outside the window" '! grep -q "^outside 330" <<< "$result"'
check "the narrowed bar wraps onto a further row" '[ "$(value "rows 330")" -ge 2 ]'
check "Help lies on a lower row than File" '[ "$(value "help below file 330")" = 1 ]'
check "the tool bar starts below the last row" '[ "$(value "controls top 330")" -ge "$(value "bar bottom 330")" ]'
check "a click on Help opened its pull-down" 'grep -qx "Help opened" <<< "$result"'
check "the pull-down lies below Help" '[ "$(value "pull-down at help")" = 1 ]'
check "widened again, the bar is one row" '[ "$(value "rows 900")" = 1 ]'
check "widened again, no entry lies outside the window" '! grep -q "^outside 900" <<< "$result"'
check "File > Exit ended the program with exit code 0" 'grep -q "^exit=0$" <<< "$result"'
[ "$failed" -gt 0 ] && echo "$result"
report
