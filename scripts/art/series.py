"""Writes the level series scene (content/scenes/Series.json) from the battle scene: the same
director, hero and banners, but the layout comes from the series' own list by the run
record's level count, the exit is the level-count teleport (shown once the fight is over),
and a marked retreat leads to the death screen.

Run from the repository root after changing the battle scene: python3 scripts/art/series.py"""
import copy
import json

from artlib import hexc, image, label, ui, write

LAYOUTS = ["levels/step1_birch_grove", "levels/step2_swamp_willows", "levels/step3_ruins_fort",
           "levels/step4_pine_hollow", "levels/step6_frost_hill"]
PATH_NAMES = ["Path of Honey", "Path of Thunder", "Path of Gold", "Path of Alatyr", "Path of the Shield",
              "The Way Home"]
EXIT_AT = [0.0, -5.0]
RETREAT_AT = [-11.6, 6.1]


def series():
    battle = json.load(open("content/scenes/Battle.json"))
    out, above = [], []
    for o in battle["objects"]:
        o = copy.deepcopy(o)
        if o.get("name") == "LevelRandomizer" or o.get("template") == "props/portal":
            continue  # the series chooses its own layout and leaves through its teleport
        if o.get("name") == "LevelManager":
            for c in o["components"]:
                if c["type"] == "LevelManager":
                    c.pop("levelRandomizer", None)
                    c.pop("spawn", None)
        if o.get("template") == "heroes/hero":
            for c in o["components"]:
                if c["type"] == "PlayerController":
                    c.pop("levelRandomizer", None)
                    c["levelManager"] = "LevelManager"
        if o.get("template") == "ui/screen_mask":
            continue
        if o.get("template") in ("dev/devtools", "ui/pause_menu"):
            above.append(o)  # drawn over the series' badge and banner
            continue
        out.append(o)
    out += [
        {"name": "Portal", "position": [0, 0]},  # where the hero starts
        {"name": "SeriesLevel", "position": [0, 0], "components": [
            {"type": "SeriesLevel", "layouts": LAYOUTS, "hero": "Hero", "levelManager": "LevelManager",
             "exit": "SeriesExit", "exitBanner": "ExitBanner", "exitDelay": 2.5, "progressLabel": "SeriesProgress",
             "pathLabel": "SeriesPath", "pathNames": PATH_NAMES}]},
        {"template": "props/teleport_level", "name": "SeriesExit", "position": EXIT_AT,
         "components": [{"type": "teleportManager", "levelName": "Series"}],
         "children": [{"name": "ExitSign", "position": [0, 1.6], "components": [
             {"type": "WorldLabel", "text": "The way on", "fontSize": 26, "color": "#ffe9a8", "outline": True,
              "popScale": 1.6, "popTime": 0.3}]}]},
        {"template": "props/teleport_scene", "name": "Retreat", "position": RETREAT_AT,
         "components": [{"type": "TeleportManager", "SceneName": "DeathScreen"}],
         "children": [{"name": "RetreatSign", "position": [0, 1.5], "components": [
             {"type": "WorldLabel", "text": "Retreat: the run is lost", "fontSize": 22, "color": "#f0b0a0",
              "outline": True}]}]},
        # Left of the pause button, which sits at the top right of every battle.
        # Narrow enough to stay clear of the hero's panel on a 4:3 screen with notch margins.
        ui("SeriesBadge", (1, 0), (-166, 14), (210, 66), pivot=(1, 0), components=[
            image(hexc("#10141a", 0.8), "roundrect", 10)], children=[
            ui("SeriesProgress", (0.5, 0), (0, 6), (200, 32), pivot=(0.5, 0),
               components=[label("Level 1 of 5", 28, "#ffe9a8", 1, 11, True)]),
            ui("SeriesPath", (0.5, 0), (0, 38), (200, 24), pivot=(0.5, 0),
               components=[label("", 20, "#f4e7c3", 1, 11)])]),
        ui("ExitBanner", (0.5, 0), (0, 118), (520, 44), pivot=(0.5, 0), active=False, components=[
            image(hexc("#10141a", 0.75), "roundrect", 10)], children=[
            ui("Text", (0.5, 0.5), (0, 0), (520, 44), components=[
                label("The way on is open: step into the ring", 24, "#ffe9a8", 1, 11, True)])]),
    ]
    out += above + [{"template": "ui/screen_mask"}]
    return {"objects": out}


if __name__ == "__main__":
    write("content/scenes/Series.json", series())
    print("series written")
