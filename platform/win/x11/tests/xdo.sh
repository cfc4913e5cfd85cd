# platform/win/x11/tests/xdo.sh: what the scripts that run the program on a virtual X server share
# (sourced by each of them, and by their inner parts on the server).

# need_tools NAME TOOL...: ends the script when a tool is missing: with exit code 77, which CTest
# counts as a skip (SKIP_RETURN_CODE), or with 1 (a failure) when QUILLANE_REQUIRE_JUDGES (or the
# older QUILLANE_REQUIRE_X11_TOOLS) is set, as .ci/run sets it: there the set-up installs every tool,
# so a missing one is a fault.
need_tools() {
  local name=$1
  shift
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      if [ -n "${QUILLANE_REQUIRE_JUDGES:-}${QUILLANE_REQUIRE_X11_TOOLS:-}" ]; then
        echo "$name failed: $tool is not installed"
        exit 1
      fi
      echo "$name skipped: $tool is not installed"
      exit 77
    fi
  done
}

# x11_script NAME KEEP PROGRAM TOOL...: the start every script shares. Ends the script as need_tools
# does when a TOOL is missing; sets program (PROGRAM's full path), helpers (this file) and work (a new
# folder with snap and home in it, removed at the end unless the variable named KEEP is set), and
# exports them to the inner part as XDO_PROGRAM, XDO_HELPERS and XDO_WORK.
x11_script() {
  local name=$1 keep=$2
  program=$(readlink -f "$3")
  shift 3
  need_tools "$name" "$@"
  helpers=$(readlink -f "${BASH_SOURCE[0]}")
  work=$(mktemp -d)
  [ -n "${!keep:-}" ] || trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/snap" "$work/home"
  export XDO_PROGRAM=$program XDO_HELPERS=$helpers XDO_WORK=$work
}

# on_server SECONDS SCRIPT [RESULT]: runs SCRIPT with bash on a virtual X server of its own, 1280 by
# 1024, ended after SECONDS; the server number is the first free one from XDO_SERVER_NUM (99 when
# unset). Sets result to what the inner part wrote into RESULT ($XDO_WORK/inner.result when not given).
on_server() {
  timeout "$1" xvfb-run -n "${XDO_SERVER_NUM:-99}" -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$2"
  result=$(cat "${3:-$XDO_WORK/inner.result}" 2>/dev/null)
}

# The outer part's checks: check NAME TEST counts TEST (evaluated) as passed or failed and names
# a failed one (with $variant when the script sets it); report prints the counts and is false when
# a check failed.
passed=0
failed=0
check() {
  if eval "$2"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED${variant:+ ($variant)}: $1"; fi
}
report() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}

# same FILE1 FILE2: the same file: byte for byte, or equal but for the lines that hold the clock or the date
same() {
  cmp -s "$1" "$2" && return 0
  local stamp="[0-9][0-9]:[0-9][0-9]|-20[0-9][0-9]|20[0-9][0-9]-"
  cmp -s <(grep -avE "$stamp" "$1") <(grep -avE "$stamp" "$2") &&
    [ "$(grep -acE "$stamp" "$1")" -eq "$(grep -acE "$stamp" "$2")" ]
}

# replay JOURNAL PREFIX KIND...: the journal as the command file of a line-mode run on a new model
# file (PREFIX, QUILLANE) in $work/replay; checks that it ends with exit code 0 without an input
# error, and that each KIND of file (LIS, PLO) the window session made in $work/home is made again
# the same
replay() {
  local code kind first again
  cp "$1" "$work/replay/session.jnl"
  (cd "$work/replay" && timeout 120 "$program" -L /PREFIX="$2" /NAME=QUILLANE /STATUS=New /COMMAND-FILE=session.jnl \
     < /dev/null > replay.out 2>&1)
  code=$?
  check "the replay ends with exit code 0" '[ "$code" -eq 0 ]'
  check "the replay meets no input error" '! grep -q "Input file error\|does not match" "$work/replay/replay.out"'
  for kind in "${@:3}"; do
    first=$(ls "$work/home" | grep -i "^$2QUILLANE\.$kind\$")
    again=$(ls "$work/replay" | grep -i "^$2QUILLANE\.$kind\$")
    check "the window session made its $kind file" '[ -n "$first" ] && [ -s "$work/home/$first" ]'
    check "the replay made the same $kind file" '[ -n "$again" ] && same "$work/home/$first" "$work/replay/$again"'
  done
}

# shot NAME: the screen as shot-NAME.png in the work folder (xwd and convert)
shot() { xwd -root -silent > "$w/shot.xwd" && convert "$w/shot.xwd" "$w/shot-$1.png"; rm -f "$w/shot.xwd"; }

# say TEXT: a line of the inner part's result ($w/inner.result), which the outer part checks.
say() { echo "$*" >> "$w/inner.result"; }

# await COMMAND: waits (at most 20 s) until COMMAND succeeds; fails at once when the program
# ($pid) has ended.
await() {
  for i in $(seq 1 200); do
    if eval "$1"; then return 0; fi
    if ! kill -0 "$pid" 2>/dev/null; then return 1; fi
    sleep 0.1
  done
  return 1
}

# centre KIND TEXT: the screen centre of the first line of the renderer's record ($rec) of KIND
# ("control", or "menu" for menu-bar entries and pull-down items) whose text is TEXT (blanks trimmed).
centre() {
  awk -F'\t' -v kind="$1" -v text="$2" '
    { t = $NF; gsub(/^ +| +$/, "", t) }
    kind == "control" && $1 == "control" && t == text { print int($7 + $9 / 2), int($8 + $10 / 2); exit }
    kind == "menu" && ($1 == "menu" || $1 == "item") && t == text { print int($4 + $6 / 2), int($5 + $7 / 2); exit }
  ' "$rec"
}

# right_of TEXT CLASS [rect]: the centre of the control of CLASS that belongs to the label TEXT
# (as field finds it); with a third argument its screen rectangle (left, top, width, height)
right_of() {
  local h x y wd ht
  read -r h x y wd ht <<< "$(field "$1" "$2")"
  if [ -z "${h:-}" ]; then
    echo
  elif [ -n "${3:-}" ]; then
    echo "$x $y $wd $ht"
  else
    echo "$((x + wd / 2)) $((y + ht / 2))"
  fi
}
# field LABEL CLASS: the handle and screen rectangle (left, top, width, height) of the control of
# CLASS that belongs to the label TEXT in the newest window that has the label: right of it on its
# row (within 8 pixels), or below it at its left edge (a list box under its title)
field() {
  awk -F'\t' -v text="$1" -v cls="$2" '
    { t = $NF; gsub(/^ +| +$/, "", t) }
    $1 == "control" && t == text && $4 == "static" { row = $8 + $10 / 2; left = $7; bottom = $8 + $10; top = $3; next }
    row != "" && $1 == "control" && $3 == top && $4 == cls &&
      (($7 > left && ($8 + $10 / 2 - row) ^ 2 < 64) || ($7 == left && $8 >= bottom && $8 - bottom < 8)) {
      at = $2 " " $7 " " $8 " " $9 " " $10
      row = ""
    }
    END { print at }
  ' "$rec"
}

# line_of CONTROL TEXT: the centre of the line TEXT of the list of CONTROL (a list box's lines in
# view, a dropped combo box's open list) as the record has it, then whether it is selected and
# how much of its height is in view
line_of() {
  awk -F'\t' -v ctl="$1" -v text="$2" '
    { t = $NF; gsub(/^ +| +$/, "", t) }
    $1 == "line" && $2 == ctl && t == text { print int($4 + $6 / 2), int($5 + $7 / 2), $8, $7; exit }
  ' "$rec"
}

# pick LABEL TEXT [more]: the line TEXT of the list box or drop-down list beside LABEL clicked with
# the mouse (a combo box opened by its arrow first); true when the record then shows it chosen. A
# click chooses that line alone; with "more", Ctrl+click adds it to the lines chosen before.
pick() {
  local h x y wd ht lx ly sel
  read -r h x y wd ht <<< "$(field "$1" listbox)"
  if [ -z "${h:-}" ]; then
    read -r h x y wd ht <<< "$(field "$1" combobox)"
    [ -n "${h:-}" ] || return 1
    click "$((x + wd - 10))" "$((y + ht / 2))"
    await "[ -n \"\$(line_of $h '$2')\" ]" || return 1
  fi
  # a line out of view or cut by the list's bottom: the list scrolled by its scroll bar's down
  # arrow, at most 40 lines
  local n=0 lh
  read -r lx ly sel lh <<< "$(line_of "$h" "$2")"
  while [ "${lh:-0}" -lt 8 ] && [ "$n" -lt 40 ]; do
    click "$((x + wd - 9))" "$((y + ht - 9))"
    n=$((n + 1))
    read -r lx ly sel lh <<< "$(line_of "$h" "$2")"
  done
  [ -n "${lx:-}" ] || return 1
  if [ "${3:-}" = more ]; then
    point "$lx" "$ly"
    xdotool keydown ctrl click 1 keyup ctrl
    sleep 0.3
  else
    click "$lx" "$ly"
  fi
  await "awk -F'\t' -v h=$h -v t='$2' '(\$1 == \"line\" && \$2 == h && \$8 == 1 && \$NF == t) || (\$1 == \"control\" && \$2 == h && \$4 == \"combobox\" && \$NF == t)' \"\$rec\" | grep -q ."
}

# press TEXT: the newest control whose text is TEXT (blanks trimmed; a button) clicked
press() {
  local bx by
  read -r bx by <<< "$(awk -F'\t' -v text="$1" '{ t = $NF; gsub(/^ +| +$/, "", t) }
    $1 == "control" && t == text { at = int($7 + $9 / 2) " " int($8 + $10 / 2) } END { print at }' "$rec")"
  [ -n "${bx:-}" ] || return 1
  click "$bx" "$by"
}

# type_into LABEL TEXT: the edit beside LABEL clicked, its text replaced by TEXT
type_into() {
  local h x y wd ht
  read -r h x y wd ht <<< "$(field "$1" edit)"
  [ -n "${h:-}" ] || return 1
  click "$((x + wd / 2))" "$((y + ht / 2))"
  xdotool key --delay 20 End shift+Home BackSpace
  xdotool type --delay 20 "$2"
}

# shown TITLE: whether a top-level window titled TITLE is on the screen (mapped)
shown() { xdotool search --onlyvisible --name "^$1\$" > /dev/null 2>&1; }

# choose MENU [ENTRY]: the menu-bar entry MENU clicked with the mouse, then (when given) the entry
# ENTRY (or "ENTRY...") of the pull-down it opens. False when one of them is not found.
choose() {
  local mx my ix iy
  read -r mx my <<< "$(centre menu "$1")"
  [ -n "${mx:-}" ] || return 1
  click "$mx" "$my"
  [ -z "${2:-}" ] && return 0
  await "awk -F'\t' -v e='$2' '\$1 == \"item\" && (\$NF == e || \$NF == e \"...\")' \"\$rec\" | grep -q ." || return 1
  read -r ix iy <<< "$(awk -F'\t' -v e="$2" '$1 == "item" && ($NF == e || $NF == e "...") { print int($4 + $6 / 2), int($5 + $7 / 2); exit }' "$rec")"
  [ -n "${ix:-}" ] || return 1
  click "$ix" "$iy"
}

# pane: the text of the main window's output pane as the record has it
pane() { awk -F'\t' '$1 == "control" && $4 == "edit" && int($6 / 2^20) % 2 == 1 { print $NF }' "$rec"; }

# point X Y: the pointer moved to a screen point. "mousemove --sync" waits for the pointer to
# move, for 15 s when it is there already (a second click on a scroll arrow), so it is not asked
# then.
point() {
  local at
  at=$(xdotool getmouselocation --shell 2>/dev/null | awk -F= '$1 == "X" || $1 == "Y" { printf "%s ", $2 }')
  [ "$at" = "$1 $2 " ] || xdotool mousemove --sync "$1" "$2"
}

# click X Y: a left click at a screen point, and time for the program to take it.
click() { point "$1" "$2"; xdotool click 1; sleep 0.3; }

# start_program PROGRAM [ARGUMENT...]: starts the program (with the arguments) in $w/home with its
# record in $w/snap (standard output and error in $w/program.out and .err) and waits for the
# start-up dialog; sets $pid. False (with a note in the result) when the dialog did not come
# within 20 s.
start_program() {
  cd "$w/home" || return 1
  HOME="$w/home" QUILLANE_X11_SNAPSHOT="$w/snap" "$@" > "$w/program.out" 2> "$w/program.err" < /dev/null &
  pid=$!
  if ! await '[ -f "$rec" ] && grep -q "Prefix" "$rec" && [ "$(grep -c "^window" "$rec")" -ge 2 ]'; then
    say "no start-up dialog"
    kill "$pid" 2>/dev/null
    return 1
  fi
}

# start_new_model PREFIX: the start-up dialog used: PREFIX typed into "Prefix", "New" and "OK"
# clicked.
start_new_model() {
  local px py nx ny ox oy
  read -r px py <<< "$(right_of Prefix edit)"
  click "$px" "$py"
  xdotool key --delay 30 End BackSpace
  xdotool type --delay 30 "$1"
  read -r nx ny <<< "$(centre control New)"
  click "$nx" "$ny"
  read -r ox oy <<< "$(centre control OK)"
  click "$ox" "$oy"
}

# await_end WHAT: waits (at most 20 s) for the program to end after WHAT, ends it when it does not
# (noted in the result), and notes its exit code ("exit=N").
await_end() {
  for i in $(seq 1 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    say "still running after $1"
    kill "$pid"
  fi
  wait "$pid"
  say "exit=$?"
}

# The keyboard alone, as a person without a mouse drives the program.
# menu_keys LETTER ENTRY...: the bar entry of Alt+LETTER opened, then for each ENTRY (or
# "ENTRY...") the Down arrow pressed until it is marked, Right into a further pull-down, Return on
# the last; false (the menu closed) when an entry is not reached.
menu_keys() {
  local letter=$1 n entry last
  shift
  last=${!#}
  xdotool key "alt+$letter"
  for entry in "$@"; do
    await "awk -F'\t' '\$1 == \"item\" && (\$NF == \"$entry\" || \$NF == \"$entry...\")' \"\$rec\" | grep -q ." ||
      { xdotool key Escape Escape; return 1; }
    for n in $(seq 0 40); do
      awk -F'\t' -v e="$entry" '$1 == "item" && $8 == 1 && ($NF == e || $NF == e "...")' "$rec" | grep -q . && break
      xdotool key Down
      sleep 0.15
    done
    [ "$n" -lt 40 ] || { xdotool key Escape Escape; return 1; }
    if [ "$entry" = "$last" ]; then xdotool key Return; else xdotool key Right; fi
    sleep 0.3
  done
}

# focused: the record's line of the control with the keyboard focus
focused() { awk -F'\t' '$1 == "control" && $16 == 1' "$rec" | tail -1; }

# press_until KEY TIMES TEST: KEY pressed (at most TIMES times) until TEST (evaluated) holds;
# false when it never does
press_until() {
  local n
  for n in $(seq 0 "$2"); do
    eval "$3" && return 0
    [ "$n" -lt "$2" ] && xdotool key "$1" && sleep 0.15
  done
  return 1
}

# focus_is TEXT [CLASS]: whether the focus is on the control whose text is TEXT or, with CLASS,
# on the control of CLASS that belongs to the label TEXT
focus_is() {
  local want
  if [ -n "${2:-}" ]; then
    want=$(field "$1" "$2" | cut -d' ' -f1)
    [ -n "$want" ] && [ "$(focused | cut -f2)" = "$want" ]
  else
    focused | awk -F'\t' -v t="$1" '{ x = $NF; gsub(/^ +| +$/, "", x) } x == t' | grep -q .
  fi
}

# tab_to TEXT [CLASS]: Tab pressed (at most 60 times) until focus_is TEXT [CLASS]
tab_to() { press_until Tab 60 "focus_is '$1' '${2:-}'"; }

# yellow_curve PNG RECT: the yellow pixels (a graph's first curve on black) within the rectangle
# (left top width height) that the file RECT holds, of the screenshot PNG: how many, and over how
# many columns they spread; "0 0" without the picture or the rectangle
yellow_curve() {
  local x y ww hh curve=""
  if [ -f "$1" ] && read -r x y ww hh < "$2"; then
    curve=$(convert "$1" -crop "${ww}x${hh}+${x}+${y}" +repage -fx "(r>0.8&&g>0.8&&b<0.3)?1:0" \
              -format "%[fx:round(mean*w*h)] " -write info: -trim -format "%w\n" info: 2>/dev/null)
  fi
  echo "${curve:-0 0}"
}
