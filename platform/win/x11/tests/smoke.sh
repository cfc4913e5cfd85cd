#!/usr/bin/env bash
# The program on a virtual X server: started without "-L" under xvfb-run, it must show its main
# window and the start-up dialog, titled and placed as the layer has them, painted exactly as the
# renderer's own images of them, with each label and push button as that control painted alone.
# Usage: smoke.sh <quillane> <winx11_paintalone>. Skips (exit code 77, a skip to CTest) without xvfb-run,
# xwd, xwininfo, convert or compare.
set -u
paintalone=$(readlink -f "$2")
source "$(dirname "$(readlink -f "$0")")/xdo.sh"
x11_script "smoke test" SMOKE_KEEP "$1" xvfb-run xwd xwininfo convert compare python3
export SMOKE_PAINTALONE=$paintalone
# the inner part runs on the server; the program is ended by the process id it started
cat > "$work/inner.sh" <<'INNER'
set -u
cd "$XDO_WORK/home"
HOME="$XDO_WORK/home" QUILLANE_X11_SNAPSHOT="$XDO_WORK/snap" "$XDO_PROGRAM" \
  > "$XDO_WORK/program.out" 2> "$XDO_WORK/program.err" < /dev/null &
pid=$!
ready=0
for i in $(seq 1 200); do   # at most 20 s
  if [ -f "$XDO_WORK/snap/windows.txt" ] &&
     [ "$(grep -c "^window" "$XDO_WORK/snap/windows.txt")" -ge 2 ] &&
     [ "$(xwininfo -root -tree 2>/dev/null | grep -c '"quillane" "Quillane"')" -ge 2 ]; then
    ready=1
    break
  fi
  if ! kill -0 "$pid" 2>/dev/null; then break; fi
  sleep 0.1
done
sleep 0.5   # the last repaint reaches the screen
xwininfo -root -tree > "$XDO_WORK/tree.txt" 2>&1
xwd -root -silent > "$XDO_WORK/shot.xwd"
"$SMOKE_PAINTALONE" "$XDO_WORK/snap" > "$XDO_WORK/alone.out" 2>&1
alone=$?
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
echo "ready=$ready alone=$alone" > "$XDO_WORK/inner.result"
INNER
# A screenshot races the server's last drawing on a loaded machine: a failed attempt is reported
# and the whole run is repeated, at most three times; a fault that stays fails every attempt.
attempt() {
  rm -rf "$work/snap" "$work/inner.result" && mkdir -p "$work/snap"
  on_server 120 "$work/inner.sh"
  if ! grep -q "ready=1" "$work/inner.result" 2>/dev/null; then
    echo "smoke: the start-up dialog was not mapped within 20 s"
    cat "$work/program.err" "$work/tree.txt" 2>/dev/null | head -20
    echo "0 passed, 1 failed"
    return 1
  fi
  convert "$work/shot.xwd" "$work/shot.png" || { echo "smoke: convert failed"; return 1; }
  python3 "$(dirname "$0")/smoke_check.py" "$work"
}
for n in 1 2 3; do
  if attempt; then exit 0; fi
  echo "smoke: attempt $n failed"
done
exit 1
