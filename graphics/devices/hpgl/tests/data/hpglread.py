#!/usr/bin/env python3
"""A strict reader of the HP-GL/2 files the plot-file driver writes, independent of the driver.

Reads a file (plain HP-GL/2, or wrapped in PCL 5 job commands) and checks that every byte belongs
to a known instruction, that each polyline-encoded "PE" instruction is well formed and closed by
";", and that labels end with the terminator that "DT" defines. Prints one line per instruction,
and the pen's way in absolute plotter units: "M x y" for a pen-up move, "D x y" for a drawn
segment's end. Exit status 0 when the file reads cleanly, 1 with a message otherwise.
"""
import re
import sys

KNOWN = {"IN", "RO", "IP", "NP", "TR", "AC", "DT", "PC", "SP", "LT", "LA", "PW", "PA", "PU", "PD",
         "PE", "AA", "FT", "PM", "FP", "RF", "SD", "SS", "SI", "DI", "ES", "SL", "LB", "PG"}
PCL = [re.compile(p) for p in (rb"\x1bE", rb"\x1b&l26a[01]o[12]h0E", rb"\x1b\*p0x0Y",
                               rb"\x1b\*c\d+x\d+y0T", rb"\x1b%0B", rb"\x1b%0A", rb"\x0c")]
NUMBER = re.compile(rb"-?(\d+(\.\d*)?|\.\d+)")


class Bad(Exception):
    pass


class Reader:
    def __init__(self, data):
        self.data = data
        self.at = 0
        self.x = self.y = 0
        self.pen_down = False
        self.terminator = None
        self.hpgl = True
        self.out = []

    def way(self, down):
        self.out.append("%s %d %d" % ("D" if down else "M", self.x, self.y))

    def run(self):
        data = self.data
        while self.at < len(data):
            c = data[self.at:self.at + 1]
            if c in (b"\r", b"\n", b";"):
                self.at += 1
            elif c in (b"\x1b", b"\x0c"):
                self.escape()
            elif not self.hpgl:
                raise Bad("HP-GL/2 at byte %d while in PCL mode" % self.at)
            else:
                self.instruction()
        return self.out

    def escape(self):
        for p in PCL:
            m = p.match(self.data, self.at)
            if m:
                text = m.group(0)
                if text in (b"\x1b%0A", b"\x1b%0B"):
                    self.hpgl = text == b"\x1b%0B"
                self.out.append("PCL " + repr(text)[2:-1])
                self.at = m.end()
                return
        raise Bad("unknown escape sequence at byte %d" % self.at)

    def instruction(self):
        data = self.data
        name = data[self.at:self.at + 2].decode("latin-1")
        if name not in KNOWN:
            raise Bad("unknown instruction %r at byte %d" % (name, self.at))
        self.at += 2
        if name == "LB":
            if self.terminator is None:
                raise Bad("label before DT")
            end = data.find(bytes([self.terminator]), self.at)
            if end < 0:
                raise Bad("label without terminator at byte %d" % self.at)
            self.out.append("LB " + data[self.at:end].decode("latin-1"))
            self.at = end + 1
            return
        if name == "DT":
            self.terminator = data[self.at]
            self.at += 1
            self.out.append("DT %d" % self.terminator)
            return
        if name == "PE":
            self.polyline()
            return
        params = []
        while True:
            m = NUMBER.match(data, self.at)
            if not m:
                break
            params.append(m.group(0).decode())
            self.at = m.end()
            if data[self.at:self.at + 1] != b",":
                break
            self.at += 1
        if data[self.at - 1:self.at] == b"," and params and not NUMBER.match(data, self.at):
            raise Bad("dangling comma at byte %d" % self.at)
        self.out.append(name + (" " + ",".join(params) if params else ""))
        if name in ("PU", "PD"):
            self.pen_down = name == "PD"
        elif name == "PA":
            if len(params) != 2:
                raise Bad("PA with %d parameters" % len(params))
            self.x, self.y = int(params[0]), int(params[1])
            self.way(self.pen_down)
        elif name == "AA":
            if len(params) != 4:
                raise Bad("AA with %d parameters" % len(params))
        elif name in ("IN", "PG"):
            self.pen_down = False

    def polyline(self):
        data = self.data
        seven = pen_up = False
        values = []
        self.out.append("PE")
        while self.at < len(data):
            b = data[self.at]
            if b == ord(";"):
                self.at += 1
                if values:
                    raise Bad("PE ends inside a pair")
                return
            if 63 <= b <= 126:
                if not seven:
                    raise Bad("eight-bit PE data at byte %d" % self.at)
                values.append(self.value())
                if len(values) == 2:
                    self.x += values[0]
                    self.y += values[1]
                    self.way(not pen_up)
                    self.pen_down = True
                    pen_up = False
                    values = []
                continue
            if b == ord("7"):
                seven = True
            elif b == ord("<") and not values:
                pen_up = True
            else:
                raise Bad("PE not closed by ';' at byte %d" % self.at)
            self.at += 1
        raise Bad("file ends inside PE")

    def value(self):
        u, shift = 0, 1
        while True:
            b = self.data[self.at]
            self.at += 1
            if 63 <= b <= 94:
                u += (b - 63) * shift
                shift *= 32
            elif 95 <= b <= 126:
                u += (b - 95) * shift
                return -(u >> 1) if u & 1 else u >> 1
            else:
                raise Bad("PE value cut at byte %d" % (self.at - 1))


def main():
    data = open(sys.argv[1], "rb").read()
    try:
        lines = Reader(data).run()
    except (Bad, IndexError) as e:
        print("%s: %s" % (sys.argv[1], e), file=sys.stderr)
        return 1
    print("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
