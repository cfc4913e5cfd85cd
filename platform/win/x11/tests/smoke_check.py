#!/usr/bin/env python3
"""Checks of the smoke test on what the program left in WORK: the screenshot (shot.png), the
window list of `xwininfo -root -tree` (tree.txt), the renderer's windows.txt and images, and the
controls painted alone. Prints each failure and a closing 'N passed, N failed' line."""
import os
import re
import subprocess
import sys

work = sys.argv[1]
snap = os.path.join(work, "snap")
passed = failed = 0


def check(ok, what):
    global passed, failed
    if ok:
        passed += 1
    else:
        failed += 1
        print("FAILED:", what)


def load(path):
    """An image as (width, height, rows of 0xRRGGBB)."""
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True, check=True)
    w, h = (int(v) for v in size.stdout.split())
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    px = [(raw[i] << 16) | (raw[i + 1] << 8) | raw[i + 2] for i in range(0, len(raw), 3)]
    return w, h, [px[y * w:(y + 1) * w] for y in range(h)]


windows, controls = [], []
with open(os.path.join(snap, "windows.txt"), encoding="utf-8", errors="replace") as f:
    for line in f:
        p = line.rstrip("\n").split("\t")
        if p[0] == "window":
            windows.append(dict(handle=int(p[1]), xwin=int(p[2]), x=int(p[3]), y=int(p[4]), w=int(p[5]),
                                h=int(p[6]), title=p[7]))
        elif p[0] == "control":
            controls.append(dict(handle=int(p[1]), top=int(p[2]), cls=p[3], id=int(p[4]), style=int(p[5]),
                                 x=int(p[6]), y=int(p[7]), w=int(p[8]), h=int(p[9]), depth=int(p[16]),
                                 text=p[17] if len(p) > 17 else ""))
check(len(windows) >= 2, "the main window and the start-up dialog are painted")
windows.sort(key=lambda w: w["handle"])
main, dialog = windows[0], windows[-1]

sw, sh, shot = load(os.path.join(work, "shot.png"))
background = shot[sh - 1][sw - 1]

# not blank: at least 2 percent of the pixels differ from the background, at least three colours
other = sum(1 for row in shot for v in row if v != background)
check(other >= 0.02 * sw * sh, "at least 2 percent of the screen is not background (%d pixels)" % other)
check(len({v for row in shot for v in row}) >= 3, "at least three colours")

# titles and geometry as xwininfo lists them
tree = open(os.path.join(work, "tree.txt"), encoding="utf-8", errors="replace").read()
for w in (main, dialog):
    pat = r'0x%x "%s": \("quillane" "Quillane"\)\s+%dx%d\+-?\d+\+-?\d+\s+\+%d\+%d' % (
        w["xwin"], re.escape(w["title"]), w["w"], w["h"], w["x"], w["y"])
    check(re.search(pat, tree) is not None, "xwininfo lists %r at %dx%d+%d+%d" % (w["title"], w["w"], w["h"], w["x"], w["y"]))
check(main["title"] == dialog["title"] and main["title"].startswith("QUILLANE"), "both under the program title")


def crop_equal(img, x0, y0, skip=None, others=()):
    """Pixels of IMG that differ from the screenshot at (x0, y0), leaving out the rectangle SKIP and
    whatever other controls OTHERS cover."""
    iw, ih, rows = img
    bad = 0
    for y in range(ih):
        for x in range(iw):
            sx, sy = x0 + x, y0 + y
            if skip and skip[0] <= sx < skip[2] and skip[1] <= sy < skip[3]:
                continue
            if any(o["x"] <= sx < o["x"] + o["w"] and o["y"] <= sy < o["y"] + o["h"] for o in others):
                continue
            if not (0 <= sx < sw and 0 <= sy < sh) or shot[sy][sx] != rows[y][x]:
                bad += 1
    return bad


# the dialog's crop equals its painted image (compare -metric AE)
dimg = os.path.join(snap, "window-%d.png" % dialog["handle"])
crop = os.path.join(work, "dialog-crop.png")
subprocess.run(["convert", os.path.join(work, "shot.png"), "-crop",
                "%dx%d+%d+%d" % (dialog["w"], dialog["h"], dialog["x"], dialog["y"]), "+repage", crop], check=True)
ae = subprocess.run(["compare", "-metric", "AE", crop, dimg, "null:"], capture_output=True, text=True)
check(ae.stderr.strip().split(" ")[0] == "0", "the dialog's crop equals its image (AE %s)" % ae.stderr.strip())
# the main window's crop equals its image outside the dialog
mimg = load(os.path.join(snap, "window-%d.png" % main["handle"]))
drect = (dialog["x"], dialog["y"], dialog["x"] + dialog["w"], dialog["y"] + dialog["h"])
check(crop_equal(mimg, main["x"], main["y"], drect) == 0, "the main window's crop equals its image outside the dialog")

# each label and push button painted alone equals its crop
alone = 0
for c in controls:
    path = os.path.join(snap, "control-%d.png" % c["handle"])
    if not os.path.exists(path) or c["top"] != dialog["handle"]:
        continue
    alone += 1
    others = [o for o in controls if o["top"] == dialog["handle"] and o["handle"] != c["handle"] and o["depth"] == 1]
    check(crop_equal(load(path), c["x"], c["y"], None, others) == 0, "%s %r painted alone equals its crop" % (c["cls"], c["text"]))
check(alone >= 4, "labels and buttons of the dialog were painted alone (%d)" % alone)

# probes: between the dialog's controls only the face; OK and Cancel raised; the edits white inside
kids = [c for c in controls if c["top"] == dialog["handle"] and c["depth"] == 1]
face = 0xC0C0C0
stray = 0
for y in range(dialog["y"], dialog["y"] + dialog["h"]):
    for x in range(dialog["x"], dialog["x"] + dialog["w"]):
        if any(c["x"] <= x < c["x"] + c["w"] and c["y"] <= y < c["y"] + c["h"] for c in kids):
            continue
        if shot[y][x] != face:
            stray += 1
check(stray == 0, "only the face between the dialog's controls (%d other pixels)" % stray)
for label in ("OK", "Cancel"):
    b = [c for c in kids if c["cls"] == "button" and c["text"].replace("&", "").strip() == label]
    check(len(b) == 1, "one %s button" % label)
    if b:
        b = b[0]
        mid_y, mid_x = b["y"] + b["h"] // 2, b["x"] + b["w"] // 2
        left = [shot[mid_y][b["x"] + i] for i in (0, 1)]
        top = [shot[b["y"] + i][mid_x] for i in (0, 1)]
        right = [shot[mid_y][b["x"] + b["w"] - 1 - i] for i in (0, 1)]
        bottom = [shot[b["y"] + b["h"] - 1 - i][mid_x] for i in (0, 1)]
        check(0xFFFFFF in left and 0xFFFFFF in top, "%s: light top and left edges" % label)
        check(0x000000 in right and 0x000000 in bottom, "%s: dark bottom and right edges" % label)
edits = [c for c in kids if c["cls"] == "edit"]
check(len(edits) >= 1, "the dialog has edits")
for e in edits:
    check(shot[e["y"] + e["h"] // 2][e["x"] + e["w"] - 4] == 0xFFFFFF, "edit %r white inside" % e["text"])

print("%d passed, %d failed" % (passed, failed))
sys.exit(1 if failed else 0)
