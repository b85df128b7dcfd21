"""Writes the world map (content/scenes/Worldmap.json) and one screen per biome
(content/scenes/Biome_<Name>.json). A biome is one landscape of the run map; its screen shows
what lives there (creature cards to choose), its traps and props, what it is, lets the hero walk
about in it, and sets out on that biome's level series (the Series_<Name> scenes, written by
scripts/art/biome_series.py).

Run from the repository root: python3 scripts/art/biomes.py"""
import random

from artlib import hexc, image, label, ui, write, call, widget_button, hero

GOLD = "#c9a24a"
INK = "#1b1408"
CREAM = "#f4e7c3"
DIM = "#c9b98f"

CREATURES = {
    "wolf": ("Grey Wolf", "skeletons/wolf.json", "Snaps from a crouch or leaps at the throat."),
    "boar": ("Tusked Boar", "skeletons/boar.json", "Slow to wind up; its charge hits like a falling oak."),
    "kikimora": ("Kikimora", "skeletons/kikimora.json", "Claws, slams and lashes with wet hair."),
    "leshy_sprout": ("Leshy Sprout", "skeletons/leshy_sprout.json", "Scurries in fast; one good blow snaps it."),
}
TRAPS = [("Spikes", "skeletons/spikes.json", "Iron teeth that rise from the ground: step off them."),
         ("Snare", "skeletons/trap.json", "A jaw trap hidden in the grass; it holds you fast.")]
PROPS = [("Healing rock", "skeletons/healing_rock.json", "Touch it for a mouthful of life."),
         ("Chest", "skeletons/chest.json", "Opens when the last creature falls."),
         ("Perun's totem", "skeletons/totem_perun.json", "Thunder for your blade."),
         ("Gold", "skeletons/gold.json", "Coins left by earlier wanderers.")]

BIOMES = [
    dict(name="Meadow", title="Meadow and Birches", steps="Steps 1 and 2 of the run",
         sky="#7a9a56", ground="#5b8a40", tint="#ffffff", creatures=["leshy_sprout", "wolf", "boar"],
         info="Warm grass, birch groves and a brook. Sprouts and grey wolves hunt here; the boars come at dusk.",
         at=(250, 420)),
    dict(name="Swamp", title="Swamp and Ruins", steps="Steps 3 and 4 of the run",
         sky="#4d5a3e", ground="#4a5c38", tint="#b8c9a0", creatures=["kikimora", "wolf", "leshy_sprout"],
         info="Black water between willows, and the stones of an old fort. The kikimora sings under the reeds.",
         at=(560, 330)),
    dict(name="Pines", title="Pines and Autumn Oaks", steps="Steps 5 and 6 of the run",
         sky="#5d6b45", ground="#566a3a", tint="#f0c890", creatures=["boar", "wolf", "kikimora"],
         info="Resin, red leaves and the barrows of old kings. Boars root among the graves.",
         at=(880, 420)),
    dict(name="Frost", title="Frost Hill", steps="The last step of the run",
         sky="#8aa2ad", ground="#9fb5b8", tint="#d8ecf4", creatures=["wolf", "boar", "kikimora", "leshy_sprout"],
         info="Snow on the hill and Koschei's gate. Everything that lives below comes up here, hungrier.",
         at=(1130, 330)),
]


# Where the land's middle shows on a portrait phone, in the 1280 x 720 layout's pixels from the
# top (as the run map's PORTRAIT_CENTRE).
PORTRAIT_CENTRE = 580


def camera(colour):
    return {"name": "Main Camera", "tag": "MainCamera",
            "components": [{"type": "Camera", "orthographicHeight": 12, "backgroundColor": colour},
                           {"type": "CameraManager"}]}


def meadow(b, rng):
    grass = []
    for i in range(34):
        x, y = rng.uniform(-10.5, 10.5), rng.uniform(-5.5, 5.5)
        s = round(rng.uniform(2.0, 2.9), 2)
        grass.append({"template": "dressing/grass", "name": "Grass%d" % i, "position": [round(x, 2), round(y, 2)],
                      "scale": [s, s], "components": [{"type": "SkeletonAnimation", "color": b["tint"]}]})
    props = []
    for i, (x, y) in enumerate([(10.8, -0.8), (8.2, 2.6), (-11.2, -4.2)]):
        props.append({"template": "dressing/village_prop", "name": "Prop%d" % i, "position": [x, y]})
    return [{"name": "Ground", "components": [{"type": "SpriteRenderer", "shape": "rect", "size": [40, 24],
                                               "color": b["ground"], "sortingOrder": -100}]},
            {"name": "Meadow", "children": grass + props}]


# The clip each picture stands in (creatures walk on the spot; traps rest).
STANDING = {"wolf": "walk", "boar": "walk", "kikimora": "walk", "leshy_sprout": "walk", "spikes": "rest",
            "trap": "rest", "chest": "closed"}


def figure(name, path, anchor, offset, size, order, skin=None, animation=None):
    if animation is None:
        animation = STANDING.get(path.split("/")[-1].replace(".json", ""), "idle")
    c = {"type": "SkeletonGraphic", "skeletonDataPath": path, "initialAnimation": animation, "fitContent": True,
         "sortingOrder": order}
    if skin:
        c["initialSkin"] = skin
    return ui(name, anchor, offset, size, components=[c])


def tab(name, op, index, text, extra_child=None):
    x = 40 + index * 158
    normal = ui("%sNormal" % name, (0.5, 0.5), (0, 0), (0, 0), stretch=True, components=[
        image(hexc("#10141a", 0.82), "roundrect", 20)], children=[
        ui("Text", (0.5, 0.5), (0, 0), (150, 44), components=[label(text, 24, DIM, 1, 21)])])
    selected = ui("%sSelected" % name, (0.5, 0.5), (0, 0), (0, 0), stretch=True, active=False, components=[
        image(GOLD, "roundrect", 20)], children=[
        ui("Text", (0.5, 0.5), (0, 0), (150, 44), components=[label(text, 24, INK, 1, 21)])])
    children = [normal, selected]
    if extra_child:
        children.append(extra_child)
    return ui("%sTab" % name, (0, 0), (x, 128), (150, 50), pivot=(0, 0), components=[
        image(hexc("#000000", 0.01), "roundrect", 19, True),
        {"type": "Button", "onClick": [call(op, "BiomManager")]}], children=children)


def seen_mark(name):
    # Shown by the tab's first press and kept: the player has looked there.
    return ui("%sSeen" % name, (1, 0), (-8, 8), (14, 14), pivot=(1, 0), active=False,
              components=[image("#7fd17a", "ellipse", 22)])


def tab_panel(name, title, rows):
    kids = [ui("Title", (0, 0), (24, 18), (560, 40), pivot=(0, 0), components=[label(title, 30, CREAM, 0, 24, True)])]
    for i, (text, path, desc) in enumerate(rows):
        y = 72 + i * 76
        kids.append(figure("Pic%d" % i, path, (0, 0), (64, y + 36), (80, 72), 24))
        kids.append(ui("Name%d" % i, (0, 0), (120, y + 4), (430, 32), pivot=(0, 0),
                       components=[label(text, 26, CREAM, 0, 24)]))
        kids.append(ui("Desc%d" % i, (0, 0), (120, y + 36), (440, 28), pivot=(0, 0),
                       components=[label(desc, 19, DIM, 0, 24)]))
    return ui(name, (0, 0), (0, 62), (610, 92 + 76 * len(rows)), pivot=(0, 0), components=[
        image(hexc("#0d1210", 0.86), "rect", 23)], children=kids)


def card(i, key, chosen, step=150):
    text, path, desc = CREATURES[key]
    n = "Card%d" % i
    return ui(n, (0, 0), (90 + i * step, 70), (step - 14, 190), pivot=(0.5, 0), components=[
        image(hexc("#000000", 0.01), "roundrect", 30, True),
        {"type": "Button", "onClick": [call("Selected", n)]},
        {"type": "CardManager", "isCardChosen": chosen, "cardState": ["%sResting" % n, "%sChosen" % n],
         "selectedPanel": "%sDetail" % n}], children=[
        ui("%sResting" % n, (0.5, 0.5), (0, 0), (0, 0), stretch=True, components=[
            image(hexc("#2a2f33", 0.92), "roundrect", 30)]),
        ui("%sChosen" % n, (0.5, 0.5), (0, 0), (0, 0), stretch=True, active=False, components=[
            image(GOLD, "roundrect", 30)], children=[
            ui("Inside", (0.5, 0.5), (0, 0), (-8, -8), stretch=True, components=[image("#1b2418", "roundrect", 30)])]),
        figure("Pic", path, (0.5, 0), (0, 106), (step - 40, 100), 31),
        ui("Name", (0.5, 1), (0, -30), (step - 20, 28), components=[label(text, 19, CREAM, 1, 31)])])


def card_detail(i, key, width):
    """What a selected card tells, under the row of cards; Face it marks the card chosen."""
    text, path, desc = CREATURES[key]
    n = "Card%d" % i
    return ui("%sDetail" % n, (0.5, 0), (0, 282), (width - 40, 130), pivot=(0.5, 0), active=False, components=[
        image(hexc("#1b2418", 0.98), "rect", 33)], children=[
        ui("Name", (0, 0), (18, 12), (300, 34), pivot=(0, 0), components=[label(text, 26, GOLD, 0, 34)]),
        ui("Text", (0, 0), (18, 50), (width - 300, 64), pivot=(0, 0), components=[label(desc, 20, CREAM, 0, 34)]),
        widget_button("%sFace" % n, (1, 0.5), (-16, 0), (200, 56), "Face it",
                      [call("ChooseCard", n)], pivot=(1, 0.5), font=24, order=34)])


def biome_scene(b):
    rng = random.Random(b["name"])
    objs = [camera(b["sky"])] + meadow(b, rng)
    objs += [{"name": "SceneLoader", "components": [{"type": "LoadScene"}]}]
    # Two versions of the hero: one stands for the picture, one walks about (only it is "Player").
    standing = hero((2.5, -1.5), scale=1.4)
    walking = hero((2.5, -1.5), {"canMove": True})
    walking[-1]["name"] = "WalkingHero"
    walking[-1]["active"] = False
    standing[-1]["name"] = "StandingHero"
    standing[-1]["tag"] = ""
    objs += standing[:2] + [standing[-1], walking[-1]]
    creatures = [CREATURES[k] for k in b["creatures"]]
    creature_panel = tab_panel("CreaturePanel", "Who lives here", creatures)
    trap_panel = tab_panel("TrapPanel", "What lies in wait", TRAPS)
    prop_panel = tab_panel("PropPanel", "What you will find", PROPS)
    info_panel = ui("InfoPanel", (0, 0), (0, 62), (610, 250), pivot=(0, 0), components=[
        image(hexc("#0d1210", 0.86), "rect", 23)], children=[
        ui("Title", (0, 0), (24, 18), (560, 40), pivot=(0, 0), components=[label(b["title"], 30, CREAM, 0, 24, True)]),
        ui("Steps", (0, 0), (24, 62), (560, 30), pivot=(0, 0), components=[label(b["steps"], 22, GOLD, 0, 24)]),
        ui("Text", (0, 0), (24, 100), (560, 130), pivot=(0, 0), components=[label(b["info"], 22, CREAM, 0, 24)])])
    tabs = [tab("Creature", "CreatureTABSelect", 0, "Creatures"),
            tab("Trap", "TrapTABSelect", 1, "Traps", seen_mark("Trap")),
            tab("Prop", "PropTABSelect", 2, "Props", seen_mark("Prop")),
            tab("Info", "InfoTABSelect", 3, "Info")]
    # Each tab's content hangs under its selected look, so it shows exactly while the tab is selected.
    for t, panel in zip(tabs, [creature_panel, trap_panel, prop_panel, info_panel]):
        t["children"][1].setdefault("children", []).append(panel)
    width = 560  # beside the tab panel, never over it
    step = min(150, (width - 30) // len(b["creatures"]))
    cards = [card(i, k, i < 2, step) for i, k in enumerate(b["creatures"])]
    details = [card_detail(i, k, width) for i, k in enumerate(b["creatures"])]
    choosing = ui("CreatureChoosing", (1, 0), (-30, 128), (width, 430), pivot=(1, 0), active=False,
                  components=[image(hexc("#0d1210", 0.92), "rect", 29)], children=[
        ui("Title", (0.5, 0), (0, 16), (width - 40, 40), pivot=(0.5, 0),
           components=[label("Choose whom to face", 28, CREAM, 1, 30, True)])] + cards + details)
    for c in cards:  # the row of cards is centred in the panel
        c["components"][0]["offset"][0] = (width - step * len(cards)) / 2 + step / 2 + cards.index(c) * step
    objs += [
        # Small enough to end before the Set out button on a 4:3 screen with notch margins.
        ui("Heading", (0, 0), (40, 30), (500, 60), pivot=(0, 0), components=[label(b["title"], 44, CREAM, 0, 20, True)]),
        ui("Subheading", (0, 0), (42, 88), (700, 32), pivot=(0, 0), components=[label(b["steps"], 24, GOLD, 0, 20, True)]),
    ] + tabs + [choosing]
    objs += [
        widget_button("ChooseButton", (1, 1), (-30, -40), (250, 64), "Whom to face",
                      [call("CreatureChoosingToggle", "BiomManager")], pivot=(1, 1), font=26, order=40),
        widget_button("PlayButton", (1, 1), (-300, -40), (250, 64), "Walk about",
                      [call("PlayButton", "BiomManager")], pivot=(1, 1), font=26, order=40),
        widget_button("SetOutButton", (1, 0), (-30, 30), (280, 72), "Set out",
                      [call("LoadSceneWithName", "SceneLoader", "Series_" + b["name"])], pivot=(1, 0), font=32, order=40),
        widget_button("BackButton", (0, 1), (30, -40), (200, 64), "Back",
                      [call("ButtonBack", "BiomManager")], pivot=(0, 1), font=26, order=40),
        {"name": "BiomManager", "components": [{
            "type": "BiomManager", "player": ["StandingHero", "WalkingHero"],
            "creatureTAB": ["CreatureNormal", "CreatureSelected"],
            "trapTAB": ["TrapNormal", "TrapSelected", "TrapSeen"],
            "propTAB": ["PropNormal", "PropSelected", "PropSeen"],
            "infoTAB": ["InfoNormal", "InfoSelected"],
            "creatureChoosing": "CreatureChoosing"}]},
        {"template": "ui/screen_mask"},
    ]
    return {"objects": objs}


def worldmap():
    # The run map's land, kept whole on narrow screens and raised under the heading on a portrait
    # phone, with the lands' entries following it (as on the run map).
    objs = [{"name": "Main Camera", "tag": "MainCamera",
             "components": [{"type": "Camera", "orthographicHeight": 18, "backgroundColor": "#6f8a4e"},
                            {"type": "FitViewWidth", "width": 32, "portraitCentreY": PORTRAIT_CENTRE}]},
            {"name": "Land", "components": [{"type": "SkeletonAnimation", "skeletonDataPath": "skeletons/roadmap_land",
                                             "initialAnimation": "idle", "loop": True, "sortingOrder": -100}]},
            ui("Heading", (0.5, 0), (0, 26), (900, 64), pivot=(0.5, 0),
               components=[label("The World", 56, CREAM, 1, 20, True)]),
            ui("Subheading", (0.5, 0), (0, 92), (900, 32), pivot=(0.5, 0),
               components=[label("Choose a land to see what lives there", 26, GOLD, 1, 20, True)])]
    for i, b in enumerate(BIOMES):
        x, y = b["at"]
        n = "Entry" + b["name"]
        # Anchored to the middle, as the painted land is: wider screens show more of its edges.
        entry = ui(n, (0.5, 0.5), (x - 640, y - 360), (230, 112), components=[
            image(hexc("#10141a", 0.86), "roundrect", 20, True),
            {"type": "Button", "onClick": [call("LoadBiom", n)]},
            {"type": "WorldmapManager", "biomID": i, "biomName": "Biome_" + b["name"]}], children=[
            ui("Rim", (0.5, 0.5), (0, 0), (0, 0), stretch=True, components=[
                image(hexc(GOLD, 0.9), "roundrect", 20)], children=[
                ui("Inside", (0.5, 0.5), (0, 0), (-6, -6), stretch=True, components=[
                    image(hexc("#10141a", 0.92), "roundrect", 21)])]),
            ui("Name", (0.5, 0), (0, 14), (220, 40), pivot=(0.5, 0), components=[label(b["name"], 34, CREAM, 1, 22, True)]),
            ui("Steps", (0.5, 0), (0, 58), (220, 40), pivot=(0.5, 0), components=[label(b["steps"], 16, GOLD, 1, 22)])])
        # A portrait phone has the room under the raised land: the entries leave the map for a
        # grid of two by two there, larger (1.6 times the map's 0.75 shrink: 1.2).
        col, row = i % 2, i // 2
        r = entry["components"][0]
        r.update({"fullScreen": True, "fitWidth": 1280, "portraitScale": 1.6, "portraitPlace": True,
                  "portraitAnchor": [0.5, 0], "portraitPivot": [0.5, 0],
                  "portraitOffset": [(col - 0.5) * 300 / 1.2, (790 + row * 160) / 1.2]})
        objs.append(entry)
    objs += [
        widget_button("BackButton", (0, 1), (30, -30), (220, 64), "Back", [call("LoadSceneWithName", "SceneLoader", "Menu")],
                      pivot=(0, 1), font=26, order=40),
        {"name": "SceneLoader", "components": [{"type": "LoadScene"}]},
        {"template": "ui/screen_mask"},
    ]
    return {"objects": objs}


if __name__ == "__main__":
    write("content/scenes/Worldmap.json", worldmap())
    for b in BIOMES:
        write("content/scenes/Biome_%s.json" % b["name"], biome_scene(b))
    print("world map and %d biome screens written" % len(BIOMES))
