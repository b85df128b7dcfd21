"""Paints the run map: the landscape figure (content/skeletons/roadmap_land.json) and the
"Roadmap" scene (content/scenes/Roadmap.json) whose points and dots sit on its roads.

Run from the repository root: python3 scripts/art/roadmap.py

The camera shows 32 x 18 world units (orthographic height 18), so one unit is 40 pixels of
the 1280 x 720 screen: world (x, y) = ((px - 640) / 40, (360 - py) / 40)."""
import glob
import json
import math
import random

from artlib import (Figure, band, bezier, button, call, ell, hexc, image, label, mix, poly, ramp, rect,
                    text_button, ui, write)

PPU = 40.0
COLS = [110 + (1170 - 110) * k / 6 for k in range(7)]  # screen x of the steps
LANE_Y = {"one": 404, "up": 292, "down": 520}        # screen y of the lanes

REGIONS = ["Dewy Meadow", "Birch Grove", "Murk Swamp", "Old Ruins", "Pine Ridge", "Barrow Field",
           "Koschei's Gate"]
# On a portrait phone the map is raised to just under the region ribbon: its middle shows this
# many of the 1280 x 720 layout's pixels below the top (zoomed out with the map), and the tall
# space under it holds the road's steps, one a row, each with who holds its battles.
PORTRAIT_CENTRE = 580
# On the map itself, short enough to read at phone size over a column.
MAP_REGIONS = ["Meadow", "Birches", "Swamp", "Ruins", "Pines", "Barrows", "The Gate"]


def world(px, py):
    return ((px - 640) / PPU, (360 - py) / PPU)


def point_names():
    out = []
    for k in range(7):
        if k in (0, 6):
            out.append((k, 0, "Step%d" % k, COLS[k], LANE_Y["one"]))
        else:
            out.append((k, 0, "Step%dU" % k, COLS[k], LANE_Y["up"]))
            out.append((k, 1, "Step%dL" % k, COLS[k], LANE_Y["down"]))
    return out


POINTS = {name: (x, y) for _, _, name, x, y in point_names()}

# Each point's two rows of dots: which point each row reaches (None: no road on that row).
ROUTES = {
    "Step0": ("Step1U", "Step1L"),
    "Step1U": ("Step2U", None), "Step1L": ("Step2L", None),
    "Step2U": (None, "Step3U"), "Step2L": ("Step3L", None),
    "Step3U": (None, "Step4U"), "Step3L": ("Step4U", "Step4L"),
    "Step4U": ("Step5U", "Step5L"), "Step4L": ("Step5L", None),
    "Step5U": ("Step6", None), "Step5L": (None, "Step6"),
    "Step6": (None, None),
}


def road_curve(a, b, n=24):
    """Screen points of the road from point a to point b: level at both ends, a gentle sway."""
    (x0, y0), (x1, y1) = POINTS[a], POINTS[b]
    dx = x1 - x0
    sway = 14 if (int(x0) // 7) % 2 else -14
    p1 = (x0 + dx * 0.45, y0 + (sway if y0 == y1 else 0))
    p2 = (x1 - dx * 0.45, y1 + (-sway if y0 == y1 else 0))
    return bezier((x0, y0), p1, p2, (x1, y1), n)


def roads():
    out = []
    for a, (up, down) in ROUTES.items():
        for row, b in (("up", up), ("down", down)):
            if b:
                out.append((a, row, b))
    return out


def dots_of(a, b):
    """Five dots spread along the road, clear of both medallions."""
    pts = road_curve(a, b, 60)
    # Arc length, so the dots are evenly spaced.
    acc = [0.0]
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        acc.append(acc[-1] + math.hypot(x1 - x0, y1 - y0))
    total = acc[-1]
    out = []
    for i in range(5):
        want = total * (0.26 + 0.48 * i / 4)
        j = next(k for k, v in enumerate(acc) if v >= want)
        out.append(pts[j])
    return out


# ---------------------------------------------------------------- the landscape

def near_road(wx, wy, margin):
    px, py = wx * PPU + 640, 360 - wy * PPU
    for a, _, b in roads():
        for (x, y) in road_curve(a, b, 16):
            if math.hypot(px - x, py - y) < margin * PPU:
                return True
    for (x, y) in POINTS.values():
        if math.hypot(px - x, py - y) < (margin + 1.0) * PPU:
            return True
    return False


def col_of(wx):
    px = wx * PPU + 640
    return max(0, min(6, int(round((px - 110) / ((1170 - 110) / 6)))))


GROUND = [(0.0, "#86a85a"), (0.17, "#8fb066"), (0.33, "#6f7f4c"), (0.5, "#9b9268"), (0.67, "#5b7a4a"),
          (0.83, "#a37a42"), (1.0, "#d8e2e6")]
GROUND_DARK = [(0.0, "#5f8240"), (0.17, "#698c48"), (0.33, "#4d5c36"), (0.5, "#7a7150"), (0.67, "#3f5a36"),
               (0.83, "#7c5630"), (1.0, "#aebfca")]
SKY_TOP = [(0.0, "#f3d9a4"), (0.5, "#d9c7a0"), (0.8, "#a9b4c0"), (1.0, "#8ea2bb")]
SKY_LOW = [(0.0, "#f8e8c2"), (0.5, "#eadcb8"), (0.8, "#c9d1d8"), (1.0, "#b8c7d6")]
EDGE = 21.5  # half the width a 21:9 screen sees of the map (the camera is 18 units high)


def paint():
    rng = random.Random(7)
    fig = Figure()
    fig.bone("wisp")
    fig.bone("eye")
    strips = 96
    W = 32.0
    # Sky: a dawn on the meadow cooling to a winter dusk over the gate.
    for i in range(strips):
        x0 = -16 + W * i / strips
        x1 = x0 + W / strips + 0.05
        t = i / (strips - 1)
        for j, (y0, y1) in enumerate([(4.2, 6.3), (6.2, 9.2)]):
            c = ramp(SKY_LOW if j == 0 else SKY_TOP, t)
            fig.piece("sky%d_%d" % (i, j), [poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], c)])
    # Past the map's ends the first and last colours go on to the edge of a 21:9 screen.
    for side, x0, x1, t in [("w", -EDGE, -16.0, 0.0), ("e", 16.0, EDGE, 1.0)]:
        for j, (y0, y1) in enumerate([(4.2, 6.3), (6.2, 9.2)]):
            c = ramp(SKY_LOW if j == 0 else SKY_TOP, t)
            fig.piece("sky_%s_%d" % (side, j), [poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], c)])
    # A low sun on the left, a pale moon on the right.
    fig.piece("sun", [ell(-12.5, 6.6, 3.4, 3.4, hexc("#fff3c8", 0.55)), ell(-12.5, 6.6, 2.2, 2.2, "#fff1c0")])
    fig.piece("moon", [ell(12.8, 7.4, 1.3, 1.3, "#eef2f6"), ell(13.15, 7.6, 1.1, 1.1, "#a9b8c9")])
    # Far mountains, snow on the winter side.
    ridge = []
    x = -16.5
    while x < 16.6:
        ridge.append((x, 4.6 + 1.2 * math.sin(x * 0.7 + 1.3) + 0.7 * math.sin(x * 1.9) + rng.uniform(-0.2, 0.2)
                      + max(0, x) * 0.06))
        x += 0.8
    # On past the map's ends for wide screens (without the random jitter, so the map keeps its
    # look).
    def far(x):
        return 4.6 + 1.2 * math.sin(x * 0.7 + 1.3) + 0.7 * math.sin(x * 1.9) + max(0, x) * 0.06
    west = [(x, far(x)) for x in [-EDGE + 0.8 * k for k in range(int((EDGE - 16.5) / 0.8) + 1)]]
    east = [(x, far(x)) for x in [ridge[-1][0] + 0.8 * (k + 1) for k in range(int((EDGE - ridge[-1][0]) / 0.8) + 1)]]
    ridge = west + ridge + east
    for i, ((xa, ya), (xb, yb)) in enumerate(zip(ridge, ridge[1:])):
        t = min(1.0, max(0.0, (xa + 16) / 32))
        c = ramp([(0.0, "#b7a9a0"), (0.5, "#9c9cab"), (1.0, "#8ea0b6")], t)
        base = min(3.4, ya - 0.2, yb - 0.2)
        fig.piece("ridge%d" % i, [poly([(xa, base), (xa, ya), (xb, yb), (xb, base)], c)])
        if ya > 5.4 and t > 0.45:
            fig.piece("snow%d" % i, [poly([(xa, ya - 0.35), (xa, ya), (xb, yb), (xb, yb - 0.35)], "#f2f5f7")])
    # The ground, blending from region to region.
    for i in range(strips):
        x0 = -16 + W * i / strips
        x1 = x0 + W / strips + 0.05
        t = i / (strips - 1)
        fig.piece("ground%d" % i, [poly([(x0, -9.2), (x1, -9.2), (x1, 4.3), (x0, 4.3)], ramp(GROUND, t))])
    for side, x0, x1, t in [("w", -EDGE, -16.0, 0.0), ("e", 16.0, EDGE, 1.0)]:
        fig.piece("ground_%s" % side, [poly([(x0, -9.2), (x1, -9.2), (x1, 4.3), (x0, 4.3)], ramp(GROUND, t))])
    # Rolling hills along the horizon and at the foot of the map.
    for i in range(16):
        cx = -16 + i * 2.15 + rng.uniform(-0.3, 0.3)
        t = (cx + 16) / 32
        fig.piece("hill%d" % i, [ell(cx, 3.9, rng.uniform(3.2, 4.6), rng.uniform(1.4, 2.1),
                                     mix(ramp(GROUND, t), ramp(GROUND_DARK, t), 0.45))])
    for i in range(14):
        cx = -16 + i * 2.45 + rng.uniform(-0.3, 0.3)
        t = (cx + 16) / 32
        fig.piece("foot%d" % i, [ell(cx, -9.0, rng.uniform(4.0, 5.5), rng.uniform(2.2, 3.0),
                                     mix(ramp(GROUND, t), ramp(GROUND_DARK, t), 0.5))])
    # Soft light and shade patches so the ground is not flat.
    for i in range(60):
        wx, wy = rng.uniform(-16, 16), rng.uniform(-8.5, 3.5)
        t = (wx + 16) / 32
        light = rng.random() < 0.5
        c = ramp(GROUND, t) if light else ramp(GROUND_DARK, t)
        c = mix(c, "#ffffff", 0.12) if light else c
        fig.piece("patch%d" % i, [ell(wx, wy, rng.uniform(1.5, 3.5), rng.uniform(0.5, 1.1), hexc(c, 0.35))])

    river(fig)
    # Roads, under everything that stands.
    for a, row, b in roads():
        pts = [world(x, y) for x, y in road_curve(a, b)]
        fig.piece("road_edge_%s_%s" % (a, row), band(pts, 0.78, hexc("#4a3621", 0.55)))
    for a, row, b in roads():
        pts = [world(x, y) for x, y in road_curve(a, b)]
        fig.piece("road_%s_%s" % (a, row), band(pts, 0.58, "#c7ad7a"))
        fig.piece("road_mid_%s_%s" % (a, row), band(pts, 0.22, hexc("#e2cc98", 0.7)))
    bridges(fig)

    # What stands on the land, back to front so nearer things overlap farther ones.
    things = []
    scatter(rng, things)
    landmarks(things)
    things.sort(key=lambda t: -t[0])
    for i, (_, shapes, bone) in enumerate(things):
        fig.piece("thing%d" % i, shapes, bone)

    fig.animations = {
        "idle": {
            "duration": 3.2,
            "bones": {"wisp": {"translate": [{"time": 0, "x": 0, "y": 0, "ease": "easeInOut"},
                                             {"time": 1.6, "x": 0.25, "y": 0.3, "ease": "easeInOut"},
                                             {"time": 3.2, "x": 0, "y": 0}]},
                      "eye": {"scale": [{"time": 0, "x": 1, "y": 1, "ease": "easeInOut"},
                                        {"time": 1.6, "x": 1.25, "y": 1.25, "ease": "easeInOut"},
                                        {"time": 3.2, "x": 1, "y": 1}]}},
        }
    }
    return fig


RIVER = [(-6.9, 9.5), (-7.4, 6.0), (-6.4, 4.2), (-6.9, 2.4), (-6.0, 0.3), (-6.8, -1.8), (-6.1, -4.0),
         (-6.9, -6.2), (-6.4, -9.5)]


def river_path():
    pts = []
    for (x0, y0), (x1, y1) in zip(RIVER, RIVER[1:]):
        for i in range(6):
            t = i / 6
            pts.append((x0 + (x1 - x0) * t + 0.15 * math.sin(t * math.pi), y0 + (y1 - y0) * t))
    pts.append(RIVER[-1])
    return [p for p in pts if p[1] < 4.4]


def river(fig):
    pts = river_path()
    fig.piece("river_bank", band(pts, 1.25, "#5f7d56"))
    fig.piece("river", band(pts, 0.95, "#6d9fb8"))
    fig.piece("river_light", band([(x + 0.12, y) for x, y in pts], 0.3, hexc("#bfe0ee", 0.6)))


def bridges(fig):
    """Planks where the roads from the birches to the swamp cross the river."""
    i = 0
    for a, row, b in roads():
        if not a.startswith("Step1"):
            continue
        pts = [world(x, y) for x, y in road_curve(a, b, 40)]
        rp = river_path()
        best = min(((math.hypot(px - rx, py - ry), (px, py)) for px, py in pts for rx, ry in rp))[1]
        x, y = best
        fig.piece("bridge%d" % i, [rect(x, y - 0.08, 1.9, 0.9, "#4a3621", 0.08),
                                   rect(x, y, 1.8, 0.7, "#a07a4a", 0.06)] +
                  [rect(x - 0.75 + k * 0.3, y, 0.05, 0.7, "#6e5030") for k in range(6)])
        i += 1


# ---------------------------------------------------------------- things on the land

def birch(x, y, s=1.0):
    sh = [ell(x, y, 0.9 * s, 0.25 * s, hexc("#000000", 0.18)),
          rect(x, y + 0.9 * s, 0.18 * s, 1.8 * s, "#f1eee6", 0.04)]
    for k in range(4):
        sh.append(rect(x + (0.03 if k % 2 else -0.03) * s, y + (0.35 + 0.38 * k) * s, 0.12 * s, 0.05 * s, "#2c2a28"))
    for dx, dy, w in ((-0.35, 1.9, 0.9), (0.3, 2.05, 0.95), (0.0, 2.45, 1.0)):
        sh.append(ell(x + dx * s, y + dy * s, w * s, 0.8 * s, "#9cc466", "#5d8a3a", 0.05 * s))
    sh.append(ell(x - 0.1 * s, y + 2.55 * s, 0.5 * s, 0.35 * s, hexc("#d8ef9c", 0.8)))
    return sh


def pine(x, y, s=1.0, snow=False):
    dark, mid = ("#2f4f3a", "#3e6a4a") if not snow else ("#37584a", "#4a6f60")
    sh = [ell(x, y, 1.0 * s, 0.28 * s, hexc("#000000", 0.2)), rect(x, y + 0.3 * s, 0.2 * s, 0.6 * s, "#5a3d24")]
    for k, (w, h0) in enumerate(((1.3, 0.45), (1.05, 1.05), (0.8, 1.6))):
        base = y + h0 * s
        sh.append(poly([(x - w * 0.5 * s, base), (x + w * 0.5 * s, base), (x, base + 1.0 * s)], dark if k % 2 == 0 else mid,
                       "#1e3326", 0.04 * s))
        if snow:
            sh.append(poly([(x - w * 0.22 * s, base + 0.55 * s), (x + w * 0.22 * s, base + 0.55 * s), (x, base + 1.0 * s)],
                           "#f4f7f9"))
    return sh


def oak(x, y, s=1.0, autumn=True):
    crown = ["#c4602c", "#d98a34", "#b2472a"] if autumn else ["#5d8a3a", "#6f9c46", "#4f7a32"]
    sh = [ell(x, y, 1.3 * s, 0.32 * s, hexc("#000000", 0.2)), rect(x, y + 0.55 * s, 0.3 * s, 1.1 * s, "#5a3d24", 0.05)]
    for (dx, dy, w), c in zip(((-0.45, 1.4, 1.1), (0.45, 1.45, 1.1), (0.0, 1.85, 1.3)), crown):
        sh.append(ell(x + dx * s, y + dy * s, w * s, 0.95 * s, c, "#5a2e18", 0.04 * s))
    sh.append(ell(x - 0.2 * s, y + 2.1 * s, 0.5 * s, 0.3 * s, hexc("#f3c06a", 0.7)))
    return sh


def bush(x, y, s, color):
    return [ell(x, y, 1.0 * s, 0.25 * s, hexc("#000000", 0.15)),
            ell(x - 0.25 * s, y + 0.3 * s, 0.7 * s, 0.55 * s, color),
            ell(x + 0.25 * s, y + 0.32 * s, 0.7 * s, 0.55 * s, mix(color, "#000000", 0.12)),
            ell(x, y + 0.5 * s, 0.6 * s, 0.5 * s, mix(color, "#ffffff", 0.15))]


def flowers(rng, x, y):
    sh = []
    for _ in range(5):
        fx, fy = x + rng.uniform(-0.6, 0.6), y + rng.uniform(-0.3, 0.3)
        c = rng.choice(["#f4e7c3", "#e85a4f", "#f2c94c", "#b48be0"])
        sh += [rect(fx, fy + 0.1, 0.03, 0.2, "#4e7a36"), ell(fx, fy + 0.22, 0.16, 0.16, c)]
    return sh


def reeds(rng, x, y):
    sh = [ell(x, y, 1.6, 0.55, "#3f5a4a", "#2c3f33", 0.04), ell(x + 0.1, y + 0.05, 1.1, 0.3, hexc("#8fb3b0", 0.55))]
    for _ in range(6):
        rx = x + rng.uniform(-0.8, 0.8)
        h = rng.uniform(0.6, 1.1)
        sh += [rect(rx, y + h / 2, 0.05, h, "#6b7a3a"), ell(rx, y + h, 0.1, 0.28, "#6b4a2a")]
    return sh


def dead_tree(x, y, s=1.0):
    c = "#3d3428"
    return [ell(x, y, 0.9 * s, 0.22 * s, hexc("#000000", 0.2)),
            poly([(x - 0.12 * s, y), (x + 0.12 * s, y), (x + 0.05 * s, y + 1.9 * s), (x - 0.05 * s, y + 1.9 * s)], c),
            poly([(x, y + 1.1 * s), (x + 0.7 * s, y + 1.7 * s), (x + 0.62 * s, y + 1.78 * s), (x, y + 1.3 * s)], c),
            poly([(x, y + 1.4 * s), (x - 0.66 * s, y + 1.94 * s), (x - 0.6 * s, y + 2.06 * s), (x, y + 1.55 * s)], c)]


def column(x, y, h, broken=True):
    sh = [ell(x, y, 0.9, 0.22, hexc("#000000", 0.2)), rect(x, y + 0.1, 0.7, 0.2, "#8d8778"),
          rect(x, y + h / 2 + 0.15, 0.46, h, "#c2bca8", 0.03, "#6d675a", 0.04)]
    for k in range(3):
        sh.append(rect(x - 0.12 + k * 0.12, y + h / 2 + 0.15, 0.03, h * 0.92, hexc("#6d675a", 0.6)))
    if broken:
        sh.append(poly([(x - 0.23, y + h + 0.15), (x + 0.23, y + h + 0.15), (x + 0.23, y + h + 0.32),
                        (x + 0.05, y + h + 0.22), (x - 0.1, y + h + 0.4), (x - 0.23, y + h + 0.3)], "#c2bca8"))
    else:
        sh.append(rect(x, y + h + 0.25, 0.7, 0.2, "#8d8778"))
    return sh


def wall(x, y, w):
    sh = [ell(x, y, w + 0.3, 0.3, hexc("#000000", 0.18))]
    rows = 3
    for j in range(rows):
        bw = w * (1 - j * 0.25)
        for i in range(int(bw / 0.5)):
            bx = x - bw / 2 + 0.25 + i * 0.5 + (0.12 if j % 2 else 0)
            sh.append(rect(bx, y + 0.18 + j * 0.3, 0.46, 0.26, "#aaa28c", 0.03, "#6d675a", 0.03))
    return sh


def barrow(x, y, s=1.0):
    sh = [ell(x, y + 0.1, 2.6 * s, 1.3 * s, "#6f7a44", "#4a5230", 0.05),
          ell(x, y + 0.35, 2.0 * s, 0.8 * s, hexc("#9aa660", 0.6))]
    for k in range(7):
        a = math.pi * (0.1 + 0.8 * k / 6)
        sh.append(rect(x + math.cos(a) * 1.35 * s, y + 0.05 + math.sin(a) * 0.15, 0.16, 0.32, "#9a968a", 0.04))
    return sh


def rock(x, y, s, c="#8f8a7c"):
    return [ell(x, y, 0.9 * s, 0.25 * s, hexc("#000000", 0.18)),
            poly([(x - 0.45 * s, y), (x - 0.3 * s, y + 0.45 * s), (x + 0.1 * s, y + 0.55 * s),
                  (x + 0.45 * s, y + 0.25 * s), (x + 0.4 * s, y)], c, mix(c, "#000000", 0.4), 0.04),
            poly([(x - 0.25 * s, y + 0.35 * s), (x + 0.05 * s, y + 0.48 * s), (x + 0.2 * s, y + 0.3 * s)],
                 mix(c, "#ffffff", 0.3))]


def drift(x, y, s):
    return [ell(x, y + 0.1, 1.6 * s, 0.6 * s, "#f4f7f9", "#c9d6df", 0.04), ell(x - 0.3, y + 0.2, 0.7 * s, 0.3 * s, "#ffffff")]


def scatter(rng, things):
    """Region by region: trees and features where no road or point is."""
    def place(n, xr, yr, make, margin=0.9, height=0.0):
        for _ in range(n * 12):
            if n <= 0:
                break
            x, y = rng.uniform(*xr), rng.uniform(*yr)
            # The whole body must stay clear: test up the height of what stands there.
            steps = max(1, int(height / 0.6) + 1)
            if any(near_road(x, y + height * k / steps, margin) for k in range(steps + 1)):
                continue
            shapes = make(x, y)
            things.append((y, shapes, "root"))
            n -= 1

    cx = [world(c, 0)[0] for c in COLS]
    half = (cx[1] - cx[0]) / 2
    span = lambda k: (cx[k] - half, cx[k] + half)
    # Meadow: bushes and flowers.
    place(5, (-16, span(0)[1]), (-8.3, 4.0), lambda x, y: bush(x, y, rng.uniform(0.9, 1.3), "#5f8c3e"), 0.8, 0.8)
    place(9, (-16, span(0)[1]), (-8.5, 3.6), lambda x, y: flowers(rng, x, y), 0.6)
    # Birches, thick on both sides of the lanes.
    place(13, (span(1)[0] - 0.6, -7.6), (-8.6, 2.6), lambda x, y: birch(x, y, rng.uniform(0.75, 1.05)), 0.7, 2.6)
    # Swamp: reeds in pools, dead trees.
    place(6, (-5.6, span(2)[1]), (-8.3, 3.5), lambda x, y: reeds(rng, x, y), 1.0)
    place(5, (-5.6, span(2)[1]), (-8.6, 3.0), lambda x, y: dead_tree(x, y, rng.uniform(0.8, 1.1)), 0.7, 2.0)
    # Ruins: columns, walls and rubble.
    place(5, span(3), (-8.3, 3.8), lambda x, y: column(x, y, rng.uniform(0.9, 1.8), rng.random() < 0.7), 0.7, 1.8)
    place(3, span(3), (-8.3, 3.6), lambda x, y: wall(x, y, rng.uniform(1.2, 2.0)), 1.1)
    place(5, span(3), (-8.6, 3.6), lambda x, y: rock(x, y, rng.uniform(0.5, 0.9), "#9a9480"), 0.6)
    # Pines.
    place(15, span(4), (-8.6, 2.6), lambda x, y: pine(x, y, rng.uniform(0.8, 1.15)), 0.7, 2.6)
    # Autumn oaks and barrows.
    place(4, span(5), (-8.2, 3.4), lambda x, y: barrow(x, y, rng.uniform(0.8, 1.0)), 1.2)
    place(7, span(5), (-8.6, 2.8), lambda x, y: oak(x, y, rng.uniform(0.75, 1.0)), 0.8, 2.4)
    # Frost: snowy pines and drifts.
    place(8, (span(6)[0], 16), (-8.6, 2.6), lambda x, y: pine(x, y, rng.uniform(0.8, 1.1), True), 0.7, 2.6)
    place(6, (span(6)[0], 16), (-8.6, 3.6), lambda x, y: drift(x, y, rng.uniform(0.7, 1.1)), 0.6)


def landmarks(things):
    # Koschei's gate behind the last point: a dark arch with a watching green eye.
    gx, gy = world(COLS[6] + 34, LANE_Y["one"])
    gy += 1.5
    arch = [ell(gx, gy - 1.2, 3.6, 0.7, hexc("#000000", 0.25)),
            rect(gx - 1.25, gy, 0.7, 2.6, "#3b3540", 0.08, "#1d1a22", 0.06),
            rect(gx + 1.25, gy, 0.7, 2.6, "#3b3540", 0.08, "#1d1a22", 0.06),
            poly([(gx - 1.6, gy + 1.2), (gx + 1.6, gy + 1.2), (gx + 1.2, gy + 2.1), (gx, gy + 2.6), (gx - 1.2, gy + 2.1)],
                 "#3b3540", "#1d1a22", 0.06),
            poly([(gx - 0.9, gy + 1.3), (gx + 0.9, gy + 1.3), (gx, gy + 2.0)], "#1d1a22")]
    for k in (-1, 1):
        arch.append(poly([(gx + k * 1.25 - 0.35, gy + 1.3), (gx + k * 1.25 + 0.35, gy + 1.3), (gx + k * 1.25, gy + 1.9)],
                         "#f4f7f9"))
    things.append((gy + 5, arch, "root"))
    things.append((gy + 4.9, [ell(gx, gy + 1.7, 0.55, 0.55, hexc("#7dff9a", 0.35)),
                              ell(gx, gy + 1.7, 0.28, 0.22, "#9dffb0"), ell(gx, gy + 1.7, 0.1, 0.18, "#12301a")], "eye"))
    # The meadow's start: a wooden signpost.
    sx, sy = world(COLS[0] - 10, LANE_Y["one"] - 86)
    things.append((sy, [ell(sx, sy, 1.0, 0.25, hexc("#000000", 0.2)), rect(sx, sy + 0.7, 0.16, 1.4, "#6e5030"),
                        rect(sx + 0.35, sy + 1.2, 0.9, 0.3, "#a07a4a", 0.05, "#4a3621", 0.04, 8),
                        rect(sx - 0.3, sy + 0.85, 0.8, 0.26, "#a07a4a", 0.05, "#4a3621", 0.04, -6)], "root"))
    # A will-o'-wisp over the swamp.
    wx, wy = world(COLS[2] + 40, LANE_Y["one"] - 10)
    things.append((wy - 3, [ell(wx, wy, 0.9, 0.9, hexc("#b9ffe0", 0.25)), ell(wx, wy, 0.35, 0.35, "#e8fff4")], "wisp"))


# ---------------------------------------------------------------- the scene

GOLD, LIT = "#f5dc5a", "#ffffe1"
STONE = hexc("#a39d88", 0.85)   # a point before the map paints it
DOT = hexc("#4a3621", 0.7)      # a dot before the map paints it
POINT = 84                       # medallion size in pixels: a thumb on a phone


def point_template():
    """One point of the map: medallion, button, marker, glow and fire. The scene places each
    instance and gives it its routes and dots. Everything draws in hierarchy order (sorting
    order 0, like the figures), so the glow lies under the medallion and the marker over it."""
    return ui("Point", (0, 0), (0, 0), (POINT, POINT), components=[
        button(call("ClickToSelect")),
        {"type": "RM_Point_Manager", "roadmapManager": "RoadmapManager", "image": "Face", "button": ".",
         "nextStep": "Next", "glow": "Glow", "fire": "Fire"},
    ], children=[
        ui("Glow", (0.5, 0.5), (0, 0), (POINT * 1.9, POINT * 1.9), active=False,
           components=[image(hexc("#fff2a8", 0.3), "ellipse")],
           children=[ui("Core", (0.5, 0.5), (0, 0), (POINT * 1.35, POINT * 1.35),
                        components=[image(hexc("#fff2a8", 0.4), "ellipse")])]),
        ui("Shade", (0.5, 0.5), (3, 5), (POINT + 8, POINT + 8), components=[image(hexc("#000000", 0.28), "ellipse")]),
        ui("Rim", (0.5, 0.5), (0, 0), (POINT + 8, POINT + 8), components=[image("#3b2a18", "ellipse")]),
        ui("Face", (0.5, 0.5), (0, 0), (POINT, POINT), components=[image(STONE, "ellipse")]),
        ui("Icon", (0.5, 0.5), (0, 0), (POINT * 0.6, POINT * 0.6), components=[
            {"type": "SkeletonGraphic", "skeletonDataPath": "skeletons/roadmap_marks", "initialSkin": "mark/battle",
             "fitContent": True}]),
        ui("Fire", (0.5, 0.5), (0, POINT * 0.3), (POINT * 0.9, POINT * 1.1), pivot=(0.5, 1), active=False,
           components=[{"type": "SkeletonGraphic", "skeletonDataPath": "skeletons/roadmap_marks",
                        "initialSkin": "mark/flame", "initialAnimation": "flicker", "fitHeight": 1.7}]),
        ui("Next", (0.5, 0.5), (0, -POINT * 0.5 - 4), (POINT * 0.5, POINT * 0.55), pivot=(0.5, 1), active=False,
           components=[{"type": "SkeletonGraphic", "skeletonDataPath": "skeletons/roadmap_marks",
                        "initialSkin": "mark/arrow", "initialAnimation": "bob", "fitHeight": 1.3}]),
    ])


# The points and dots lie on the painted map, which the camera centres on the whole screen at
# 40 pixels a unit whatever the window: they are placed from the screen's middle, not its corner,
# so they stay on the roads at 4:3, 16:9 and 20:9 alike.
def on_map(o):
    r = o["components"][0]
    r["anchor"] = [0.5, 0.5]
    r["offset"] = [round(r["offset"][0] - 640, 3), round(r["offset"][1] - 360, 3)]
    r["fullScreen"] = True
    r["fitWidth"] = 1280  # shrinks with the camera that keeps the map's width in view
    return raised(o)


def raised(o):
    """The same place on a portrait screen, measured from the top as the raised map is."""
    r = o["components"][0]
    r["portraitPlace"] = True
    r["portraitAnchor"] = [0.5, 0]
    r["portraitPivot"] = list(r.get("pivot", [0.5, 0.5]))
    r["portraitOffset"] = [r["offset"][0], round(r["offset"][1] + PORTRAIT_CENTRE, 3)]
    return o


def point_object(name, x, y, step):
    icon = "mark/start" if step == 0 else "mark/gate" if step == 6 else "mark/battle"
    return raised({"template": "ui/roadmap_point", "name": name, "components": [
        {"type": "UiRect", "anchor": [0.5, 0.5], "offset": [round(x - 640, 2), round(y - 360, 2)],
         "fullScreen": True, "fitWidth": 1280},
        {"type": "RM_Point_Manager",
         "isDotsUpActive": ROUTES[name][0] is not None, "isDotsDownActive": ROUTES[name][1] is not None,
         "dotsUp": ["%s up %d" % (name, i) for i in range(5)],
         "dotsDown": ["%s down %d" % (name, i) for i in range(5)],
         "dotsUpIcons": ["%s up %d" % (name, i) for i in range(5)],
         "dotsDownIcons": ["%s down %d" % (name, i) for i in range(5)]}],
        "override": {"Icon": {"components": [{"type": "SkeletonGraphic", "initialSkin": icon}]}}})


def holders(step):
    """Who holds the battles of run map step `step`, from the level records (the series' own
    Frost Hill is not on the road)."""
    out = []
    for path in sorted(glob.glob("content/records/levels/step%d_*.json" % step)):
        if path.endswith("frost_hill.json"):
            continue
        with open(path) as f:
            out.append(json.load(f)["levelOwner"])
    return out


def itinerary():
    """The seven steps one under the other, under the raised map of a portrait screen. A
    landscape screen has no room for it: there it lies below the bottom edge."""
    rows = []
    for k, region in enumerate(REGIONS):
        who = holders(k)
        line = " or ".join(who) if who else ""
        rows.append(ui("Row%d" % k, (0.5, 0), (0, 96 + 156 * k), (740, 140), pivot=(0.5, 0),
                       components=[image(hexc("#f4e7c3", 0.1), "roundrect", 1)],
                       children=[
                           ui("Number", (0, 0.5), (20, 0), (84, 84), pivot=(0, 0.5),
                              components=[image("#c9a24a", "ellipse", 2)],
                              children=[ui("Digit", (0.5, 0.5), (0, 0), (84, 84),
                                           components=[label(str(k + 1), 40, "#1b1408", 1, 3)])]),
                           ui("Name", (0, 0), (128, 18), (600, 54), pivot=(0, 0),
                              components=[label(region, 36, "#f4e7c3", 0, 2, True)]),
                           ui("Holders", (0, 0), (128, 76), (600, 44), pivot=(0, 0),
                              components=[label(line, 25, "#ffe9a8", 0, 2)])]))
    panel = ui("Itinerary", (0.5, 1), (0, 4000), (780, 1190), pivot=(0.5, 0),
               components=[image(hexc("#1b1408", 0.72), "rect")],
               children=[ui("Heading", (0.5, 0), (0, 14), (740, 64), pivot=(0.5, 0),
                            components=[label("Tap a lit point to set out", 32, "#ffe9a8", 1, 2, True)])] + rows)
    r = panel["components"][0]
    r["portraitPlace"] = True
    r["portraitAnchor"] = [0.5, 0]
    r["portraitPivot"] = [0.5, 0]
    r["portraitOffset"] = [0, 768]
    return panel


def dot_objects():
    out = []
    for name, (up, down) in ROUTES.items():
        for row, target in (("up", up), ("down", down)):
            spots = dots_of(name, target) if target else [POINTS[name]] * 5
            for i, (x, y) in enumerate(spots):
                out.append(on_map(ui("%s %s %d" % (name, row, i), (0, 0), (x, y), (17, 17),
                                     components=[image(DOT, "ellipse")])))
    return out


def scene():
    objects = [
        {"name": "Main Camera", "tag": "MainCamera",
         "components": [{"type": "Camera", "orthographicHeight": 18, "backgroundColor": "#6f8a4e"},
                        {"type": "FitViewWidth", "width": 32, "portraitCentreY": PORTRAIT_CENTRE}]},
        {"name": "Land", "components": [{"type": "SkeletonAnimation", "skeletonDataPath": "skeletons/roadmap_land",
                                         "initialAnimation": "idle", "loop": True, "sortingOrder": -100}]},
        {"name": "SceneLoader", "components": [{"type": "LoadScene"}]},
    ]
    objects += dot_objects()
    for step, entry, name, x, y in point_names():
        objects.append(point_object(name, x, y, step))
    lists = {}
    for step, entry, name, x, y in point_names():
        lists.setdefault("RM_points_%d" % step, []).append(name)
    objects.append({"name": "RoadmapManager", "components": [dict(
        {"type": "RoadmapManager", "newRunControl": "NewRunButton", "progressLabel": "Progress"}, **lists)]})
    # Region names over the columns, on a ribbon under the title.
    # The bars run past both edges of any screen.
    # The names follow the columns across a narrow screen (fitWidth) but stay on the ribbon.
    names = []
    for k, region in enumerate(MAP_REGIONS):
        name = ui("Region%d" % k, (0.5, 0.5), (COLS[k] - 640, 0), (176, 40),
                  components=[label(region, 29, "#f4e7c3", 1, 0, True)])
        name["components"][0]["fitWidth"] = 1280
        names.append(name)
    objects.append(ui("Ribbon", (0.5, 0), (0, 121), (4000, 46), components=[image(hexc("#1b1408", 0.5), "rect")],
                      children=names))
    objects.append(ui("TitleBar", (0.5, 0), (0, 0), (4000, 98), pivot=(0.5, 0),
                      components=[image(hexc("#1b1408", 0.72), "rect")],
                      children=[ui("Trim", (0.5, 1), (0, 0), (4000, 4), pivot=(0.5, 1),
                                   components=[image("#c9a24a", "rect")])]))
    objects.append(ui("Title", (0, 0), (36, 49), (760, 60), pivot=(0, 0.5),
                      components=[label("The Road of Seven Steps", 40, "#f4e7c3", 0, 0, True)]))
    objects.append(ui("Progress", (1, 0), (-36, 49), (420, 50), pivot=(1, 0.5),
                      components=[label("Step 1 of 7", 32, "#ffe9a8", 2, 0, True)]))
    objects.append(itinerary())
    objects.append(text_button("BackButton", (0, 1), (28, -24), (250, 80), "Back to the hub",
                               [call("LoadSceneWithName", "SceneLoader", "Menu")], pivot=(0, 1), font=28,
                               fill="#e6d3a3"))
    objects.append(text_button("NewRunButton", (1, 1), (-28, -24), (300, 80), "Start a new run",
                               [call("ResetRM", "RoadmapManager"), call("LoadSceneWithName", "SceneLoader", "Roadmap")],
                               pivot=(1, 1), font=30, active=False))
    objects.append({"template": "ui/screen_mask"})
    return {"objects": objects}


def marks():
    """The small pictures of the points: start banner, crossed swords, the gate's skull,
    the flame of a chosen point and the bobbing arrow over a point that may be chosen."""
    fig = Figure()
    fig.bone("flame")
    fig.bone("arrow")
    ink = "#2a1e12"
    fig.piece("mark", [rect(-0.35, 0.0, 0.12, 1.5, ink, 0.04),
                       poly([(-0.3, 0.7), (0.55, 0.5), (0.25, 0.28), (0.6, 0.05), (-0.3, 0.12)], "#a8322a", ink, 0.06),
                       ell(-0.35, -0.76, 0.55, 0.14, ink)], skin="mark/start")
    blade = lambda a: [poly([(math.cos(a) * -0.75 - math.sin(a) * 0.07, math.sin(a) * -0.75 + math.cos(a) * 0.07),
                             (math.cos(a) * 0.62 - math.sin(a) * 0.09, math.sin(a) * 0.62 + math.cos(a) * 0.09),
                             (math.cos(a) * 0.8, math.sin(a) * 0.8),
                             (math.cos(a) * 0.62 + math.sin(a) * 0.09, math.sin(a) * 0.62 - math.cos(a) * 0.09),
                             (math.cos(a) * -0.75 + math.sin(a) * 0.07, math.sin(a) * -0.75 - math.cos(a) * 0.07)],
                            ink),
                       rect(math.cos(a) * -0.45, math.sin(a) * -0.45, 0.42, 0.1, ink, 0.03,
                            rot=math.degrees(a) + 90)]
    fig.piece("mark", blade(math.radians(45)) + blade(math.radians(135)), skin="mark/battle")
    fig.piece("mark", [ell(0, 0.1, 1.1, 1.05, ink), ell(-0.22, 0.15, 0.3, 0.34, "#b8f5c4"),
                       ell(0.22, 0.15, 0.3, 0.34, "#b8f5c4"), poly([(-0.06, -0.12), (0.06, -0.12), (0, 0.02)], "#b8f5c4"),
                       rect(0, -0.52, 0.7, 0.3, ink, 0.05)] +
              [rect(-0.24 + 0.16 * k, -0.5, 0.05, 0.18, "#b8f5c4") for k in range(4)] +
              [poly([(-0.55, 0.45), (-0.4, 0.95), (-0.2, 0.55), (0, 1.05), (0.2, 0.55), (0.4, 0.95), (0.55, 0.45)],
                    "#c9a24a", ink, 0.05)], skin="mark/gate")
    fig.piece("mark", [ell(0, 0.35, 0.95, 1.35, hexc("#ff7a2a", 0.9)), ell(0, 0.25, 0.62, 0.95, "#ffb23a"),
                       ell(0, 0.15, 0.32, 0.5, "#fff1a8")], bone="flame", skin="mark/flame")
    fig.piece("mark", [poly([(-0.5, 0.55), (0.5, 0.55), (0, -0.25)], "#fff3b0", "#3b2a18", 0.09),
                       rect(0, 0.85, 0.34, 0.6, "#fff3b0", 0.05, "#3b2a18", 0.09)], bone="arrow", skin="mark/arrow")
    fig.animations = {
        "flicker": {"duration": 0.6, "bones": {"flame": {"scale": [
            {"time": 0, "x": 1, "y": 1, "ease": "easeInOut"}, {"time": 0.2, "x": 0.9, "y": 1.15, "ease": "easeInOut"},
            {"time": 0.4, "x": 1.06, "y": 0.92, "ease": "easeInOut"}, {"time": 0.6, "x": 1, "y": 1}]}}},
        "bob": {"duration": 0.9, "bones": {"arrow": {"translate": [
            {"time": 0, "x": 0, "y": 0, "ease": "easeInOut"}, {"time": 0.45, "x": 0, "y": 0.3, "ease": "easeInOut"},
            {"time": 0.9, "x": 0, "y": 0}]}}},
    }
    return fig


if __name__ == "__main__":
    write("content/skeletons/roadmap_land.json", paint().json())
    write("content/skeletons/roadmap_marks.json", marks().json())
    write("content/templates/ui/roadmap_point.json", point_template())
    write("content/scenes/Roadmap.json", scene())
    print("run map painted:", len(roads()), "roads,", len(POINTS), "points")
