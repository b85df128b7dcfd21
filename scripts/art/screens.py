"""Paints the title vista (content/skeletons/title_land.json), the path rocks and their
glyphs, and writes the screens that join the game: "MainMenu", "Menu", "LoadingScreen",
"Path" and "DeathScreen" ("Home", the village, is laid out by hand).

Run from the repository root: python3 scripts/art/screens.py"""
import math
import random

from artlib import (Figure, band, bezier, call, ell, hero, hexc, image, label, mix, poly, ramp, rect, ui,
                    widget_button, write)
from roadmap import REGIONS, birch, pine, rock

INK = "#1b1408"
CREAM = "#f4e7c3"
GOLD = "#c9a24a"


def camera(color="#1b2a1f", height=18, shake=False):
    """The scene's camera; with `shake`, the CameraManager that shakes it on a hit."""
    return {"name": "Main Camera", "tag": "MainCamera",
            "components": ([{"type": "CameraManager"}] if shake else []) +
                          [{"type": "Camera", "orthographicHeight": height, "backgroundColor": color}]}


def vista_object():
    """The title vista, covering the whole screen at every shape (CoverView)."""
    return {"name": "Vista", "components": [{"type": "SkeletonAnimation", "skeletonDataPath": "skeletons/title_land",
                                             "initialAnimation": "idle", "sortingOrder": -100},
                                            {"type": "CoverView", "size": [33, 18.4]}]}


def veil(color):
    """A shade over the whole screen, notch margins included."""
    o = ui("Veil", (0.5, 0.5), (0, 0), (0, 0), stretch=True, components=[image(color)])
    o["components"][0]["fullScreen"] = True
    return o


# ---------------------------------------------------------------- the title vista

def vista():
    """Dawn over the hills: the road of seven standing stones climbs to the gate on the far peak."""
    rng = random.Random(11)
    fig = Figure()
    fig.bone("sun")
    fig.bone("mist", 0, 0)
    # Wide enough for a 21:9 screen (the camera is 18 units high, so 42 across); the sky's top
    # colour is the camera's, so a tall portrait screen goes on into it.
    w = 21.5
    sky = [(0.0, "#27304f"), (0.38, "#6b5476"), (0.62, "#c97b73"), (0.8, "#f0b27a"), (1.0, "#f8d99a")]
    for i in range(48):
        y1 = 9.2 - 12.0 * i / 48
        y0 = y1 - 12.0 / 48 - 0.04
        fig.piece("sky%d" % i, [poly([(-w, y0), (w, y0), (w, y1), (-w, y1)], ramp(sky, i / 47))])
    for k in range(26):  # a few stars still out
        x, y = rng.uniform(-w + 0.5, w - 0.5), rng.uniform(5.5, 9)
        fig.piece("star%d" % k, [ell(x, y, 0.08, 0.08, hexc("#fff6dc", rng.uniform(0.4, 0.9)))])
    # The sun rising behind the far peak, with soft rays.
    sx, sy = 3.2, -1.6
    rays = []
    for k in range(14):
        a = math.pi * (0.08 + 0.84 * k / 13)
        rays.append(poly([(sx, sy), (sx + math.cos(a - 0.05) * 16, sy + math.sin(a - 0.05) * 16),
                          (sx + math.cos(a + 0.05) * 16, sy + math.sin(a + 0.05) * 16)], hexc("#fff0c0", 0.09)))
    fig.piece("rays", rays, "sun")
    fig.piece("sun", [ell(sx, sy, 7.5, 7.5, hexc("#ffe2a0", 0.25)), ell(sx, sy, 4.6, 4.6, hexc("#ffe9b0", 0.5)),
                      ell(sx, sy, 3.0, 3.0, "#fff1c6")], "sun")
    # Mountain ranges, far to near.
    ranges = [(-0.6, "#7e6a8c", 1.6, 0.55), (-2.2, "#5e5676", 1.2, 0.8), (-3.6, "#3f4a5e", 1.0, 1.1)]
    for n, (base, col, amp, freq) in enumerate(ranges):
        pts = [(-w, -9.5)]
        x = -w
        while x <= w + 0.1:
            y = base + amp * (math.sin(x * freq + n * 1.7) + 0.5 * math.sin(x * freq * 2.3 + n)) + rng.uniform(-0.1, 0.1)
            if n == 0 and 0.5 < x < 6.0:  # the gate's peak
                y += 2.6 * math.exp(-((x - 3.2) ** 2) / 2.0)
            pts.append((x, y))
            x += 0.55
        pts.append((w, -9.5))
        fig.piece("range%d" % n, [poly(pts[i:i + 3] if False else [pts[0]] + pts[1:-1] + [pts[-1]], col)])
    # The gate on the peak, a dark arch against the sun.
    gx, gy = 3.2, 2.0
    fig.piece("gate", [rect(gx - 0.55, gy, 0.32, 1.2, "#2a2433"), rect(gx + 0.55, gy, 0.32, 1.2, "#2a2433"),
                       poly([(gx - 0.8, gy + 0.5), (gx + 0.8, gy + 0.5), (gx, gy + 1.25)], "#2a2433"),
                       ell(gx, gy + 0.62, 0.16, 0.12, "#9dffb0")])
    # Mist between the ranges.
    fig.piece("mist", [ell(-6, -2.4, 18, 1.2, hexc("#f3d9c0", 0.22)), ell(8, -3.6, 16, 1.0, hexc("#f3d9c0", 0.18))],
              "mist")
    # Green hills and the near hill the hero stands on, on ground that goes on below the picture
    # (a portrait screen sees far more of it).
    fig.piece("ground", [poly([(-w, -8.5), (w, -8.5), (w, -40.0), (-w, -40.0)], "#284030")])
    fig.piece("hill_far", [ell(-8, -6.3, 22, 6.0, "#3c5a43"), ell(10, -6.8, 20, 5.0, "#355240")])
    fig.piece("hill_near", [ell(-9, -9.6, 24, 8.0, "#2c4634"), ell(9, -10.4, 22, 6.5, "#284030")])
    # The road of seven stones climbing from the foreground to the gate.
    road = bezier((-4.5, -9.6), (-1.5, -5.5), (4.5, -3.6), (3.2, 1.95), 30)
    fig.piece("road", band(road, 0.9, hexc("#d9b98a", 0.55)) + band(road, 0.35, hexc("#f2d9a8", 0.5)))
    for k in range(7):
        t = 1 - k / 6.8
        i = int(t * (len(road) - 1))
        x, y = road[i]
        s = 0.5 + 0.2 * k
        fig.piece("stone%d" % k, [ell(x + 0.55 * s, y - 0.05, 0.7 * s, 0.18 * s, hexc("#000000", 0.25)),
                                  rect(x + 0.55 * s, y + 0.45 * s, 0.38 * s, 0.95 * s, "#8f8a9a", 0.1 * s, "#4a4456",
                                       0.04),
                                  rect(x + 0.55 * s, y + 0.55 * s, 0.12 * s, 0.3 * s, hexc("#ffe9a8", 0.8), 0.03)])
    # Framing trees: birches on the left, pines on the right.
    for k, (x, y, s) in enumerate([(-15.2, -8.8, 1.7), (-13.6, -8.2, 1.45), (-11.8, -9.2, 1.9)]):
        fig.piece("birch%d" % k, birch(x, y, s))
    for k, (x, y, s) in enumerate([(14.8, -9.0, 2.1), (13.0, -8.3, 1.6), (15.8, -7.0, 1.4), (11.4, -9.4, 1.8)]):
        fig.piece("pine%d" % k, pine(x, y, s))
    for k in range(10):
        x = rng.uniform(-10, 10)
        fig.piece("grass%d" % k, [ell(x, -8.9 + rng.uniform(-0.2, 0.3), rng.uniform(1.5, 3), 0.35, hexc("#1f3327", 0.7))])
    fig.animations = {"idle": {"duration": 8.0, "bones": {
        "sun": {"translate": [{"time": 0, "x": 0, "y": 0, "ease": "easeInOut"}, {"time": 4, "x": 0, "y": 0.25,
                                                                                  "ease": "easeInOut"},
                              {"time": 8, "x": 0, "y": 0}]},
        "mist": {"translate": [{"time": 0, "x": 0, "y": 0, "ease": "easeInOut"}, {"time": 4, "x": 1.2, "y": 0,
                                                                                   "ease": "easeInOut"},
                               {"time": 8, "x": 0, "y": 0}]}}}}
    return fig


# ---------------------------------------------------------------- path rocks and glyphs

KINDS = ["honey", "thunder", "gold", "alatyr", "shield", "home"]


def rock_figure():
    """A standing stone with a carved face; its clips lift and light it for hover and choice."""
    fig = Figure()
    fig.bone("stone")
    fig.bone("halo")
    fig.piece("shadow", [ell(0, 0, 2.6, 0.6, hexc("#000000", 0.35))])
    fig.piece("halo", [ell(0, 1.9, 3.9, 4.7, hexc("#ffe9a8", 0.35)), ell(0, 1.9, 3.2, 4.0, hexc("#fff4c8", 0.45))],
              "halo")
    fig.piece("stone", [poly([(-1.1, 0.1), (-1.25, 1.6), (-0.9, 3.2), (0.0, 3.75), (0.95, 3.2), (1.2, 1.5), (1.05, 0.1)],
                             "#7d7a86", "#3a3743", 0.08),
                        poly([(-0.8, 0.5), (-0.95, 1.7), (-0.65, 2.9), (0.0, 3.35), (0.7, 2.9), (0.9, 1.6), (0.75, 0.5)],
                             "#8e8b98"),
                        ell(0, 1.9, 1.5, 1.5, "#5f5c6a"), ell(0, 1.9, 1.32, 1.32, "#6c6977")], "stone")
    fig.piece("moss", [ell(-0.7, 0.35, 0.9, 0.35, "#5a7a46"), ell(0.8, 0.3, 0.6, 0.25, "#4f6e3e")], "stone")
    key = lambda t, **kw: dict({"time": t}, **kw)
    fig.animations = {
        "unactive": {"duration": 1, "slots": {"stone": {"color": [key(0, color="#d0d0d0")]},
                                              "halo": {"color": [key(0, color="#ffffff00")]}}},
        "normal": {"duration": 1, "slots": {"stone": {"color": [key(0, color="#ffffff")]},
                                            "halo": {"color": [key(0, color="#ffffff00")]}}},
        "hover": {"duration": 1.2, "bones": {"stone": {"translate": [key(0, x=0, y=0.2, ease="easeInOut"),
                                                                     key(0.6, x=0, y=0.32, ease="easeInOut"),
                                                                     key(1.2, x=0, y=0.2)]}},
                  "slots": {"halo": {"color": [key(0, color="#ffffff60")]}}},
        "selected": {"duration": 1.6, "bones": {"stone": {"translate": [key(0, x=0, y=0.3)]},
                                                "halo": {"scale": [key(0, x=1, y=1, ease="easeInOut"),
                                                                   key(0.8, x=1.08, y=1.08, ease="easeInOut"),
                                                                   key(1.6, x=1, y=1)]}},
                     "slots": {"halo": {"color": [key(0, color="#ffd65aff")]},
                               "stone": {"color": [key(0, color="#ffffff")]}}},
    }
    return fig


def glyph_figure():
    """The carved sign of each path reward kind, one skin per kind."""
    fig = Figure()
    c = "#ffffff"  # tinted per look by the figure's colour
    fig.piece("glyph", [rect(0, -0.05, 0.9, 1.0, c, 0.3), rect(0, 0.55, 0.7, 0.22, c, 0.08),
                        rect(0, 0.05, 0.55, 0.1, hexc("#000000", 0.35)), ell(0, -0.2, 0.4, 0.3, hexc("#000000", 0.25))],
              skin="glyph/honey")
    fig.piece("glyph", [poly([(0.15, 0.75), (-0.4, -0.05), (-0.02, -0.05), (-0.2, -0.78), (0.42, 0.12), (0.04, 0.12),
                              (0.32, 0.75)], c)], skin="glyph/thunder")
    fig.piece("glyph", [ell(0, 0, 1.0, 1.0, c), ell(0, 0, 0.7, 0.7, hexc("#000000", 0.3)),
                        rect(0, 0, 0.18, 0.5, c)], skin="glyph/gold")
    fig.piece("glyph", [poly([(0, 0.8), (0.55, 0.1), (0.3, -0.7), (-0.3, -0.7), (-0.55, 0.1)], c),
                        poly([(0, 0.5), (0.25, 0.05), (0, -0.45), (-0.25, 0.05)], hexc("#000000", 0.3))],
              skin="glyph/alatyr")
    fig.piece("glyph", [poly([(-0.6, 0.7), (0.6, 0.7), (0.55, -0.1), (0, -0.8), (-0.55, -0.1)], c),
                        rect(0, 0.05, 0.12, 1.1, hexc("#000000", 0.3))], skin="glyph/shield")
    fig.piece("glyph", [poly([(-0.65, 0.05), (0, 0.7), (0.65, 0.05)], c), rect(0, -0.35, 0.95, 0.8, c),
                        rect(0, -0.5, 0.28, 0.5, hexc("#000000", 0.35))], skin="glyph/home")
    return fig


LOOK_TINT = {"Unactive": "#b9b3a2c0", "Normal": "#f4e7c3", "Hover": "#ffffff", "Selected": "#ffd65a"}
LOOK_STATE = {"Unactive": "unactive", "Normal": "normal", "Hover": "hover", "Selected": "selected"}


def rock_object(r, x):
    looks = []
    for look in ("Unactive", "Normal", "Hover", "Selected"):
        for k, kind in enumerate(KINDS):
            looks.append(ui("Rock%d %s %d" % (r, look, k), (0.5, 1), (0, -132), (84, 84), components=[
                {"type": "SkeletonGraphic", "skeletonDataPath": "skeletons/path_glyphs", "initialSkin": "glyph/" + kind,
                 "fitContent": True, "color": LOOK_TINT[look]},
                {"type": "StateLook", "animator": "Rock%d" % r, "states": [LOOK_STATE[look]]}]))
    return ui("Rock%d" % r, (0.5, 0), (x - 640, 462), (200, 290), pivot=(0.5, 1), components=[
        {"type": "SkeletonGraphic", "skeletonDataPath": "skeletons/path_rock", "fitHeight": 4.4},
        {"type": "Animator", "controllerPath": "animators/path_rock"},
        {"type": "Button", "onClick": [call("RockClick", "PathManager", r)]},
        {"type": "PointerEvents", "onEnter": [call("RockHover", "PathManager", r)],
         "onExit": [call("RockHoverExit", "PathManager", r)]},
        {"type": "PathSlotManager"}], children=looks)


PATH_NAMES = ["Path of Honey", "Path of Thunder", "Path of Gold", "Path of Alatyr", "Path of the Shield",
              "The Way Home"]
PATH_TEXTS = ["Every battle of the next series begins with your three honey jars full.",
              "Perun charges your weapons with thunder as each wave of the next series comes.",
              "Chests of the next series shine brighter.", "Dig spots of the next series run deeper.",
              "The next series' blows land softer.", "The next fifth battle leads home to the hub."]


def path_scene():
    # Measured from the middle, 300 apart: the three stones stay whole on a 4:3 or portrait screen.
    xs = [340, 640, 940]
    objects = [camera("#1f2b33", shake=True),
               vista_object(),
               *hero((-13.0, -7.4), scale=2.2),
               veil(hexc("#0d1210", 0.45)),
               ui("Heading", (0.5, 0), (0, 62), (1000, 70), components=[
                   label("The road forks in three", 50, CREAM, 1, 1, True)]),
               ui("Subheading", (0.5, 0), (0, 112), (1000, 40), components=[
                   label("Touch a stone to choose the path of the next series", 26, "#d9c9a0", 1, 1)])]
    slot_names, slot_texts = [], []
    for r, x in enumerate(xs):
        objects.append(rock_object(r, x))
        objects.append(ui("Slot%d" % r, (0.5, 0), (x - 640, 538), (290, 134), components=[
            image(hexc("#0d1210", 0.78), "roundrect", 1), {"type": "PathSlotManager"}], children=[
            ui("Slot%dName" % r, (0.5, 0), (0, 26), (290, 40), components=[label("", 30, "#ffe9a8", 1, 2, True)]),
            ui("Slot%dDescription" % r, (0.5, 0), (0, 84), (274, 76),
               components=[label("", 21, CREAM, 1, 2, wrap=True)])]))
        slot_names.append("Slot%dName" % r)
        slot_texts.append("Slot%dDescription" % r)
    objects.append(ui("PlayLocked", (0.5, 1), (0, -16), (300, 80), pivot=(0.5, 1), components=[
        image(hexc("#5c5a4e", 0.9), "roundrect", 3)], children=[
        ui("Text", (0.5, 0.5), (0, 0), (300, 80), components=[label("Choose a stone", 30, "#cfc8b0", 1, 4)])]))
    objects.append(widget_button("PlayButton", (0.5, 1), (0, -16), (300, 80), "Set out", [call("Play", "PathManager")],
                                 pivot=(0.5, 1), font=36, active=False))
    looks = {}
    for r in range(3):
        for look in ("Unactive", "Normal", "Hover", "Selected"):
            looks["rock%d%s" % (r + 1, look)] = ["Rock%d %s %d" % (r, look, k) for k in range(6)]
    pm = {"type": "PathManager", "play": ["PlayLocked", "PlayButton"], "SceneName": "Series",
          "pathName": PATH_NAMES, "pathDescription": PATH_TEXTS, "slotName": slot_names, "slotDescription": slot_texts,
          "hero": "Hero", "pathRocks": ["Rock0", "Rock1", "Rock2"]}
    pm.update(looks)
    objects.append({"name": "PathManager", "components": [pm]})
    objects.append({"template": "ui/screen_mask"})
    return {"objects": objects}


# ---------------------------------------------------------------- the other screens

def main_menu():
    return {"objects": [
        camera("#27304f"),
        vista_object(),
        {"name": "HeroFigure", "position": [-8.6, -7.0], "scale": [0.38, 0.38], "children": [
            {"name": "Figure", "components": [
                {"type": "SkeletonAnimation", "skeletonDataPath": "skeletons/hero", "initialAnimation": "idle",
                 "loop": True},
                {"type": "CombinedSkin", "skinsToCombine": ["hero/body", "hero/head", "hero/hair", "hero/arm_L",
                                                            "hero/arm_R", "hero/hand_L", "hero/hand_R", "hero/leg_L",
                                                            "hero/leg_R", "hero/foot_L", "hero/foot_R", "hero/mouth",
                                                            "hero/moustache", "hero/eye", "equipment/weapons/stick"]}]}]},
        {"name": "MainMenuManager", "components": [{"type": "MainMenuManager"}, {"type": "LoadScene"},
                                                   {"type": "QuitGameOnKeypress", "key": 27}]},
        ui("TitleShade", (0, 0), (40, 40), (640, 230), pivot=(0, 0),
           components=[image(hexc("#0d1210", 0.35), "roundrect")]),
        ui("Title", (0, 0), (76, 64), (620, 120), pivot=(0, 0),
           components=[label("SEVENSTEP", 112, "#ffe9a8", 0, 1, True, outlineColor=[0.1, 0.05, 0.0, 0.9])]),
        ui("TitleRule", (0, 0), (80, 196), (520, 4), pivot=(0, 0), components=[image(GOLD)]),
        ui("Motto", (0, 0), (80, 208), (620, 44), pivot=(0, 0),
           components=[label("Seven steps, one road, no way back", 30, CREAM, 0, 1, True)]),
        # The buttons start below the title block, which they would cover on a 4:3 screen.
        widget_button("PlayButton", (1, 0.5), (-80, -50), (340, 92), "Play",
                      [call("LoadSceneWithName", "MainMenuManager", "Menu")], pivot=(1, 0.5), font=44),
        widget_button("NewHeroButton", (1, 0.5), (-80, 60), (340, 84), "New hero",
                      [call("LoadSceneWithName", "MainMenuManager", "CharacterCreation")], pivot=(1, 0.5), font=36,
                      color="#e6d3a3"),
        widget_button("QuitButton", (1, 0.5), (-80, 164), (340, 84), "Quit", [call("QuitGame", "MainMenuManager")],
                      pivot=(1, 0.5), font=36, color="#b9a98a"),
        # Below the Looks button; shown only while the keyboard is the device in use.
        ui("KeyHint", (1, 0.5), (-80, 322), (340, 30), pivot=(1, 0.5),
           components=[label("Esc quits", 22, hexc(CREAM, 0.85), 1, 1, True),
                       {"type": "DeviceHint", "keyboard": "Esc quits"}]),
        widget_button("ShowcaseButton", (1, 0.5), (-80, 256), (340, 72), "Looks",
                      [call("LoadSceneWithName", "MainMenuManager", "Showcase")], pivot=(1, 0.5), font=28,
                      color="#b9a98a"),
        {"template": "ui/screen_mask"},
    ]}


def portrait(o, anchor, pivot, offset):
    """Where `o` goes on a portrait screen instead (UiRect portraitPlace)."""
    o["components"][0].update({"portraitPlace": True, "portraitAnchor": list(anchor), "portraitPivot": list(pivot),
                               "portraitOffset": list(offset)})
    return o


# What the hub's MenuManager links: the blacksmith's panel and wares, the look pop-up's choices.
HUB_MANAGER = {
    "lootboxPopup": "LootboxPopup",
    "blacksmith": "Blacksmith",
    "bsItem": "hub/blacksmith_row",
    "bsItemSpawnPoint": "BSList",
    "bsItemOffset": 76,
    "bsHealth": "BSHealth",
    "bsArmor": "BSArmor",
    "bsDodge": "BSDodge",
    "bsLuck": "BSLuck",
    "bsArmors": [
        "Armors/Set1/gear_helmet_104_set1",
        "Armors/Set1/gear_armor_104_set1",
        "Armors/Set1/gear_gloves_104_set1",
        "Armors/Set1/gear_boots_104_set1",
        "Armors/Set1/gear_shield_104_set1",
        "Armors/Set2/gear_helmet_204_set2",
        "Armors/Set2/gear_armor_204_set2",
        "Armors/Set2/gear_shield_204_set2"
    ],
    "bsName": "BSName",
    "bsIcon": "BigIcon",
    "bsToken": "BSToken",
    "bsMessage": "BSMessage",
    "gameModes": "GameModes",
    "customizationPopup": "CustomizationPopup",
    "hair": [
        "hero/hair",
        "hero/hair_2_part1",
        "hero/hair_2_part2",
        "hero/hair_3",
        "hero/hair_4",
        "hero/hair_5",
        "hero/hair_6"
    ],
    "head": [
        "hero/head",
        "hero/head_2",
        "hero/head_3"
    ],
    "mouth": [
        "hero/mouth",
        "hero/mouth_2",
        "hero/mouth_3",
        "hero/mouth_4"
    ],
    "body": [
        "hero/body",
        "hero/body_2",
        "hero/body_3",
        "hero/body_4"
    ],
    "moustache": "hero/moustache",
    "eyelash": "hero/eyelash",
    "customizationLabel": [
        "CustomHairChoice",
        "CustomHeadChoice",
        "CustomMouthChoice",
        "CustomBodyChoice",
        "CustomMoustacheState",
        "CustomEyelashesState"
    ],
    "hairName": [
        "Wheat Crop",
        "Copper Braid",
        "Copper Braid",
        "Dark Tousle",
        "Oseledets Forelock",
        "Raven Locks",
        "Chestnut Curls"
    ],
    "headName": [
        "Round Face",
        "Freckled Face",
        "Square Jaw"
    ],
    "mouthName": [
        "Smile",
        "Laugh",
        "Smirk",
        "Whistle"
    ],
    "bodyName": [
        "Linen Shirt",
        "Blue Shirt",
        "Belted Tunic",
        "Red Kosovorotka"
    ]
}


def hub_menu():
    # Beside the column on a landscape screen, under the hero on a portrait phone.
    def entry(name, y, title, text, index, color=None, first=False):
        button = portrait(widget_button(name, (1, 0), (-44, y), (380, 86), title,
                                        [call("LoadScene", "MenuManager", index)], pivot=(1, 0), font=34, color=color),
                          (0.5, 1), (0.5, 0), (10, y - 710))
        if first:
            button["components"][1]["focusFirst"] = True
        note = portrait(ui(name + "Note", (1, 0), (-44, y + 90), (380, 30), pivot=(1, 0),
                           components=[label(text, 21, CREAM, 2, 1, True)]), (0.5, 1), (0.5, 0), (10, y - 620))
        return [button, note]
    objects = [
        camera("#2a3a2c", shake=True),
        vista_object(),
        {"name": "Stage", "position": [-8.0, -7.1], "components": [
            {"type": "SpriteRenderer", "shape": "ellipse", "size": [7.5, 1.9], "color": "#3b2a18", "sortingOrder": -60}],
         "children": [{"name": "Top", "position": [0, 0.15], "components": [
             {"type": "SpriteRenderer", "shape": "ellipse", "size": [7.0, 1.5], "color": "#8a6a44",
              "sortingOrder": -59}]}]},
        *hero((-8.0, -6.9), scale=2.4),
        # Narrow enough to leave the column its room on a 4:3 screen with notch margins.
        portrait(ui("Panel", (1, 0), (-24, 20), (420, 680), pivot=(1, 0),
                    components=[image(hexc("#0d1210", 0.62), "roundrect")]), (0.5, 1), (0.5, 1), (0, -10)),
        ui("Heading", (0, 0), (50, 40), (620, 70), pivot=(0, 0),
           components=[label("The Hub", 64, "#ffe9a8", 0, 1, True)]),
        ui("HeroNote", (0, 0), (52, 112), (620, 36), pivot=(0, 0),
           components=[label("Rest and choose your road", 26, CREAM, 0, 1, True)]),
        ui("TokenBox", (0, 0), (50, 160), (300, 70), pivot=(0, 0), components=[
            image(hexc("#0d1210", 0.7), "roundrect")], children=[
            ui("Coin", (0, 0.5), (38, 0), (46, 46), components=[
                {"type": "SkeletonGraphic", "skeletonDataPath": "skeletons/hub_ui", "initialSkin": "ui/token",
                 "fitContent": True, "sortingOrder": 1}]),
            ui("Tokens", (0, 0.5), (76, 0), (200, 50), pivot=(0, 0.5),
               components=[label("0", 40, "#ffe9a8", 0, 2, True)]),
            ui("Caption", (1, 0.5), (-12, 14), (120, 24), pivot=(1, 0.5),
               components=[label("tokens", 20, CREAM, 2, 2)])]),
    ]
    # The mode buttons go together: the look pop-up and the forge take their place.
    modes = entry("StartRunButton", 60, "Set out on the road", "Seven steps across the run map", 0, first=True)
    modes += entry("SeriesButton", 200, "Level series", "Five battles in a row, then a fork", 1, "#e6d3a3")
    modes += entry("HomeButton", 340, "Home", "Your house at the edge of the wood", 2, "#e6d3a3")
    modes += entry("MainMenuButton", 480, "Main menu", "Back to the title", 3, "#b9a98a")
    objects.append({"name": "GameModes", "children": modes})
    objects += [{"template": "hub/menu_buttons"}, {"template": "hub/blacksmith"}, {"template": "hub/lootbox_popup"},
                {"template": "hub/customisation"}]
    objects.append({"name": "MenuManager", "components": [
        dict({"type": "MenuManager", "SceneName": ["Roadmap", "Series", "Home", "MainMenu", "Worldmap"], "hero": "Hero",
              "token": "Tokens"}, **HUB_MANAGER)]})
    # The backpack under the token box.
    objects.append({"template": "hub/inventory_screen", "override": {"InventoryButton": {"components": [{"type": "UiRect", "offset": [50, 322], "size": [300, 64]}]}}})
    objects.append({"template": "ui/screen_mask"})
    return {"objects": objects}


HINTS = ["Swing when a creature winds up, not before: the blow lands while it is stuck in its swing.",
         "A dash costs stamina; keep some for the moment a blow is coming.",
         "Honey heals, but drinking takes two seconds. Step away first.",
         "A lit totem gives Perun's thunder or Veles' poison for a few seconds.",
         "The chest opens the way home: the portal only lights once it has been opened.",
         "The lower road through the ruins leads to both paths of the pines."]


def loading_screen():
    return {"objects": [
        camera("#101611"),
        {"name": "Map", "components": [{"type": "SkeletonAnimation", "skeletonDataPath": "skeletons/roadmap_land",
                                        "initialAnimation": "idle", "sortingOrder": -100}]},
        veil(hexc("#0d1210", 0.72)),
        {"name": "LoadingScreen", "components": [{"type": "LoadScene"},
                                                 {"type": "LoadingScreenManager", "loadingCooldown": 2.5,
                                                  "sceneName": "Battle"}]},
        ui("Step", (0.5, 0.5), (0, -150), (900, 50), components=[label("Step 1 of 7", 34, GOLD, 1, 1, True)]),
        ui("Region", (0.5, 0.5), (0, -80), (1100, 100), components=[label("", 84, "#ffe9a8", 1, 1, True)]),
        ui("Rule", (0.5, 0.5), (0, -18), (520, 4), components=[image(GOLD)]),
        ui("Hint", (0.5, 0.5), (0, 60), (900, 110), components=[label("", 30, CREAM, 1, 1, True, wrap=True)]),
        ui("Spinner", (0.5, 1), (0, -70), (60, 60), components=[
            {"type": "SkeletonGraphic", "skeletonDataPath": "skeletons/roadmap_marks", "initialSkin": "mark/flame",
             "initialAnimation": "flicker", "fitContent": True}]),
        ui("Wait", (0.5, 1), (0, -28), (600, 30), components=[label("The road goes on...", 24, hexc(CREAM, 0.8), 1, 1)]),
        {"name": "Info", "components": [{"type": "LoadingScreenInfo", "stepLabel": "Step", "regionLabel": "Region",
                                         "hintLabel": "Hint", "regions": REGIONS, "hints": HINTS}]},
        {"template": "ui/screen_mask"},
    ]}


def death_vfx():
    """A dark red glow under the fallen hero with embers and a pale spirit rising from it."""
    fig = Figure()
    rng = random.Random(3)
    fig.piece("glow", [ell(0, 0, 7.0 - k * 1.1, 3.2 - k * 0.5, hexc("#9a1f2a", 0.10 + k * 0.04)) for k in range(6)],
              skin="vfx/embers")
    key = lambda t, **kw: dict({"time": t}, **kw)
    bones, slots = {}, {}
    for i in range(14):
        b = fig.bone("ember%d" % i, rng.uniform(-2.2, 2.2), rng.uniform(-0.3, 0.3))
        fig.piece("ember%d" % i, [ell(0, 0, 0.16, 0.16, "#ffb07a"), ell(0, 0, 0.36, 0.36, hexc("#ff7a4a", 0.35))], b,
                  skin="vfx/embers")
        t0 = rng.uniform(0, 2.4)
        rise = rng.uniform(3.0, 5.5)
        bones[b] = {"translate": [key(0, x=0, y=rise * t0 / 3), key(3 - t0, x=rng.uniform(-0.6, 0.6), y=rise),
                                  key(3 - t0 + 0.001, x=0, y=0), key(3, x=0, y=rise * t0 / 3)]}
        slots["ember%d" % i] = {"color": [key(0, color="#ffffffff"), key(3 - t0, color="#ffffff00"),
                                          key(3 - t0 + 0.001, color="#ffffffff"), key(3, color="#ffffffc0")]}
    spirit = fig.bone("spirit", 0, 0.6)
    fig.piece("spirit", [ell(0, 0.9, 1.1, 1.6, hexc("#f4e7c3", 0.35)), ell(0, 1.1, 0.7, 0.8, hexc("#fff8e8", 0.55)),
                         ell(-0.16, 1.2, 0.12, 0.16, hexc("#3a1a1a", 0.7)), ell(0.16, 1.2, 0.12, 0.16, hexc("#3a1a1a", 0.7)),
                         poly([(-0.5, 0.4), (0.5, 0.4), (0.2, -0.6), (0, -0.2), (-0.2, -0.6)], hexc("#f4e7c3", 0.3))],
              spirit, skin="vfx/spirit")
    bones[spirit] = {"translate": [key(0, x=0, y=0, ease="easeOut"), key(6, x=0.4, y=4.5)]}
    slots["spirit"] = {"color": [key(0, color="#ffffff00"), key(1.2, color="#ffffffff"), key(6, color="#ffffff00")]}
    fig.animations = {"rise": {"duration": 3.0, "bones": {k: v for k, v in bones.items() if k != spirit},
                               "slots": {k: v for k, v in slots.items() if k != "spirit"}},
                      "spirit": {"duration": 6.0, "bones": {spirit: bones[spirit]}, "slots": {"spirit": slots["spirit"]}}}
    return fig


def death_screen():
    return {"objects": [
        camera("#120c0d", 12, shake=True),
        {"name": "Ground", "position": [0, -2.6], "components": [
            {"type": "SpriteRenderer", "shape": "ellipse", "size": [16, 3.4], "color": "#241a1a", "sortingOrder": -50}]},
        *hero((0, -2.4), scale=2.0),
        {"name": "DeathVFX", "active": False, "position": [0, -2.4], "components": [
            {"type": "SkeletonAnimation", "skeletonDataPath": "skeletons/death_vfx", "initialAnimation": "rise",
             "initialSkin": "vfx/embers",
             "loop": True, "sortingOrder": -40}],
         "children": [{"name": "Spirit", "components": [
             {"type": "SkeletonAnimation", "skeletonDataPath": "skeletons/death_vfx", "initialAnimation": "spirit",
              "loop": False, "sortingOrder": 40}]}]},
        {"name": "Volume", "components": [{"type": "ScreenVolume", "weight": 0, "sortingOrder": 40}]},
        {"name": "DeathManager", "components": [{"type": "DeathManager", "player": "Hero", "deathVFX": "DeathVFX",
                                                 "m_Volume": "Volume", "lerpDuration": 2}]},
        ui("Title", (0.5, 0), (0, 120), (1000, 90), components=[label("You leave the road", 70, "#e8c8b0", 1, 60, True)]),
        ui("Note", (0.5, 0), (0, 200), (1000, 40),
           components=[label("The run is lost. You wake at home, as you were.", 28, "#c9a9a0", 1, 60, True)]),
        {"template": "ui/screen_mask"},
    ]}


if __name__ == "__main__":
    write("content/skeletons/title_land.json", vista().json())
    write("content/skeletons/path_rock.json", rock_figure().json())
    write("content/skeletons/path_glyphs.json", glyph_figure().json())
    write("content/scenes/MainMenu.json", main_menu())
    write("content/scenes/Menu.json", hub_menu())
    write("content/scenes/LoadingScreen.json", loading_screen())
    write("content/scenes/Path.json", path_scene())
    write("content/skeletons/death_vfx.json", death_vfx().json())
    write("content/scenes/DeathScreen.json", death_screen())
    print("screens written")
