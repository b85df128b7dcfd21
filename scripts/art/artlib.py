"""Small helpers for the painted figures and scenes: colours, shapes, a compact JSON writer.

Figures are written in our skeleton format (engine/skeleton/skeleton_json.cpp): one bone
per moving part, one slot per drawn piece, shapes in world units."""
import json
import math
import random


def hexc(c, a=None):
    """'#rrggbb' (+ alpha 0..1) -> '#rrggbbaa'."""
    c = c.lstrip('#')
    if a is None:
        return '#' + c
    return '#' + c[:6] + '%02x' % max(0, min(255, int(round(a * 255))))


def mix(c1, c2, t):
    a = [int(c1.lstrip('#')[i:i + 2], 16) for i in (0, 2, 4)]
    b = [int(c2.lstrip('#')[i:i + 2], 16) for i in (0, 2, 4)]
    return '#' + ''.join('%02x' % int(round(x + (y - x) * t)) for x, y in zip(a, b))


def ramp(stops, t):
    """Colour at t (0..1) along a list of (t, colour) stops."""
    t = max(0.0, min(1.0, t))
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            return mix(c0, c1, 0 if t1 == t0 else (t - t0) / (t1 - t0))
    return stops[-1][1]


def r(x):
    return round(x, 3)


def poly(points, fill, outline=None, width=0.0):
    s = {"points": [[r(x), r(y)] for x, y in points], "fill": fill}
    if outline:
        s["outline"] = outline
        s["outlineWidth"] = width
    return s


def ell(x, y, w, h, fill, outline=None, width=0.0, rot=0.0):
    s = {"type": "ellipse", "x": r(x), "y": r(y), "width": r(w), "height": r(h), "fill": fill}
    if rot:
        s["rotation"] = r(rot)
    if outline:
        s["outline"] = outline
        s["outlineWidth"] = width
    return s


def rect(x, y, w, h, fill, radius=0.0, outline=None, width=0.0, rot=0.0):
    s = {"type": "rect", "x": r(x), "y": r(y), "width": r(w), "height": r(h), "fill": fill}
    if radius:
        s["radius"] = r(radius)
    if rot:
        s["rotation"] = r(rot)
    if outline:
        s["outline"] = outline
        s["outlineWidth"] = width
    return s


def band(path, width, fill):
    """A thick polyline as one polygon per segment (joints overlap)."""
    out = []
    for (x0, y0), (x1, y1) in zip(path, path[1:]):
        dx, dy = x1 - x0, y1 - y0
        n = math.hypot(dx, dy) or 1.0
        ex, ey = dx / n * width * 0.25, dy / n * width * 0.25
        nx, ny = -dy / n * width * 0.5, dx / n * width * 0.5
        out.append(poly([(x0 - ex + nx, y0 - ey + ny), (x1 + ex + nx, y1 + ey + ny),
                         (x1 + ex - nx, y1 + ey - ny), (x0 - ex - nx, y0 - ey - ny)], fill))
    return out


def bezier(p0, p1, p2, p3, n):
    pts = []
    for i in range(n + 1):
        t = i / n
        u = 1 - t
        pts.append((u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
                    u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]))
    return pts


class Figure:
    """A skeleton of one root bone (plus named bones) whose slots are drawn in order."""

    def __init__(self):
        self.bones = [{"name": "root"}]
        self.slots = []
        self.skin = {}
        self.skins = {}
        self.animations = {}

    def bone(self, name, x=0.0, y=0.0, parent="root"):
        self.bones.append({"name": name, "parent": parent, "x": r(x), "y": r(y)})
        return name

    def piece(self, name, shapes, bone="root", skin=None):
        """A slot showing `shapes`; in the default skin unless `skin` names another."""
        if not any(s["name"] == name for s in self.slots):
            self.slots.append({"name": name, "bone": bone, "attachment": name})
        target = self.skin if skin is None else self.skins.setdefault(skin, {})
        target[name] = {name: {"shapes": shapes}}

    def json(self):
        skins = {"default": self.skin}
        skins.update(self.skins)
        d = {"bones": self.bones, "slots": self.slots, "skins": skins}
        if self.animations:
            d["animations"] = self.animations
        return d


def dump(v, ind=0):
    """JSON with small leaves on one line, so diffs stay readable."""
    def flat(x):
        return json.dumps(x, separators=(", ", ": "), ensure_ascii=False)
    pad = "  " * ind
    if isinstance(v, dict):
        if len(flat(v)) + len(pad) <= 110:
            return flat(v)
        items = [pad + "  " + json.dumps(k) + ": " + dump(x, ind + 1) for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(v, list):
        if len(flat(v)) + len(pad) <= 110:
            return flat(v)
        items = [pad + "  " + dump(x, ind + 1) for x in v]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return flat(v)


def write(path, v):
    with open(path, "w") as f:
        f.write(dump(v) + "\n")


# ---------------------------------------------------------------- user-interface objects

def ui(name, anchor, offset, size, pivot=(0.5, 0.5), components=(), children=(), active=True, stretch=False):
    o = {"name": name,
         "components": [dict({"type": "UiRect", "anchor": list(anchor), "pivot": list(pivot),
                              "offset": [r(offset[0]), r(offset[1])], "size": [r(size[0]), r(size[1])]},
                             **({"stretch": True} if stretch else {}))] + list(components)}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


def image(color, shape="rect", order=0, raycast=False, **kw):
    c = {"type": "Image", "shape": shape, "color": color, "sortingOrder": order, "raycastTarget": raycast}
    c.update(kw)
    return c


def label(text, size, color, align=1, order=0, outline=False, **kw):
    c = {"type": "Label", "text": text, "fontSize": size, "color": color, "align": align, "sortingOrder": order}
    if outline:
        c["outline"] = True
    c.update(kw)
    return c


def button(*bindings, **kw):
    c = {"type": "Button", "onClick": [dict(b) for b in bindings]}
    c.update(kw)
    return c


def call(operation, target=None, arg=None):
    b = {"operation": operation}
    if target:
        b["target"] = target
    if arg is not None:
        b["arg"] = arg
    return b


def text_button(name, anchor, offset, size, text, bindings, pivot=(0.5, 0.5), fill="#c9a24a", ink="#1b1408",
                font=30, order=20, active=True):
    """A rounded button with a rim, a face and a caption."""
    return ui(name, anchor, offset, size, pivot,
              [image(fill, "roundrect", order, True), button(*bindings)],
              [ui("Rim", (0.5, 0.5), (0, 0), (-6, -6), stretch=True,
                  components=[image(hexc("#000000", 0.18), "roundrect", order + 1)]),
               ui("Face", (0.5, 0.5), (0, -2), (-10, -12), stretch=True,
                  components=[image(fill, "roundrect", order + 2)]),
               ui("Text", (0.5, 0.5), (0, 0), size, components=[label(text, font, ink, 1, order + 3)])],
              active=active)


def widget_button(name, anchor, offset, size, text, bindings, pivot=(0.5, 0.5), color=None, font=None,
                  ink=None, order=None, active=True):
    """An instance of the ui/button widget with its place, bindings and caption."""
    root = [{"type": "UiRect", "anchor": list(anchor), "pivot": list(pivot), "offset": list(offset),
             "size": list(size)},
            {"type": "Button", "onClick": [dict(b) for b in bindings]}]
    img = {"type": "Image"}
    if color:
        img["color"] = color
    if order is not None:
        img["sortingOrder"] = order
    if len(img) > 1:
        root.insert(1, img)
    text_label = {"type": "Label", "text": text}
    if font:
        text_label["fontSize"] = font
    if ink:
        text_label["color"] = ink
    if order is not None:
        text_label["sortingOrder"] = order + 1
    o = {"template": "ui/button", "name": name, "components": root,
         "override": {"Text": {"components": [text_label]}}}
    if not active:
        o["active"] = False
    return o


def hero(position, extra=None, scale=1.0):
    """The hero on a screen that is no battle: it does not walk, and starts at the marker named
    "Portal" (as in a battle). The battle HUD it refers to comes along, switched off."""
    pc = {"type": "PlayerController", "isBattleScene": False, "canMove": False}
    if extra:
        pc.update(extra)
    return [{"name": "Portal", "position": [position[0], position[1]]},
            {"template": "ui/hero_hud", "active": False},
            dict({"template": "heroes/hero", "components": [pc]}, **({"scale": scale} if scale != 1.0 else {}))]
