#!/usr/bin/env python3
"""Writes the character creation scene (content/scenes/CharacterCreation.json) and the hub's
look pop-up template (content/templates/hub/customisation.json) from the looks file
(content/records/looks.json), and prints the MenuManager fields that "Menu" gives the pop-up
(pasted into content/scenes/Menu.json by hand, so the hub's other fields stay as they are).
Run from the repository root: python3 scripts/art/look_screens.py"""
import json, sys, os

looks = json.load(open('content/records/looks.json'))
cc = looks['characterCreation']
cu = looks['customisation']

EDGE, PANEL, INNER, ROW = '#c9a24a', '#1d1610f0', '#2e241b', '#3a2d20'
BTN, BTN_EDGE, QUIET = '#8e1b1b', '#e0a83a', '#4a3a2a'
TEXT, TITLE, MUTED = '#f4ecd8', '#ffe39a', '#b8a888'

def rect(anchor, pivot, offset, size, stretch=False):
    r = {"type": "UiRect", "anchor": anchor, "pivot": pivot, "offset": offset, "size": size}
    if stretch: r["stretch"] = True
    return r

def image(color, shape="roundrect", order=0, ray=False):
    return {"type": "Image", "shape": shape, "color": color, "sortingOrder": order, "raycastTarget": ray}

def label(text, size, color=TEXT, align=1, order=5, outline=False):
    l = {"type": "Label", "text": text, "fontSize": size, "color": color, "align": align, "sortingOrder": order}
    if outline: l["outline"] = True
    return l

def obj(name, comps, children=None, active=None):
    o = {"name": name, "components": comps}
    if children: o["children"] = children
    if active is not None: o["active"] = active
    return o

def panel(name, r, children, active=None, order=1):
    inner = obj(name + "Inside", [rect([0.5, 0.5], [0.5, 0.5], [0, 0], [-8, -8], True), image(PANEL, order=order + 1, ray=True)])
    return obj(name, [r, image(EDGE, order=order, ray=True)], [inner] + children, active)

def divider(name, y, width):
    return obj(name, [rect([0.5, 0], [0.5, 0.5], [0, y], [width, width * 0.08]),
                      {"type": "SkeletonGraphic", "skeletonDataPath": "skeletons/hub_ui", "initialSkin": "ui/divider", "fitContent": True, "sortingOrder": 4}])

def arrow(name, r, skin, onClick, order=4):
    face = obj("Face", [rect([0.5, 0.5], [0.5, 0.5], [0, 0], [-6, -6], True), image('#3a2412', "ellipse", order + 1)])
    icon = obj("Icon", [rect([0.5, 0.5], [0.5, 0.5], [0, 0], [r["size"][0] * 0.6, r["size"][1] * 0.6]),
                        {"type": "SkeletonGraphic", "skeletonDataPath": "skeletons/hub_ui", "initialSkin": skin, "fitContent": True, "sortingOrder": order + 2}])
    return obj(name, [r, image(BTN_EDGE, "ellipse", order, True), {"type": "Button", "onClick": onClick}], [face, icon])

def button(name, r, text, onClick, size=30, quiet=False, order=5, text_name="Text"):
    face = obj("Face", [rect([0.5, 0.5], [0.5, 0.5], [0, 0], [-6, -6], True), image(QUIET if quiet else BTN, order=order + 1)])
    txt = obj(text_name, [rect([0.5, 0.5], [0.5, 0.5], [0, 0], [0, 0], True), label(text, size, TEXT, 1, order + 2)])
    return obj(name, [r, image(BTN_EDGE, order=order, ray=True), {"type": "Button", "onClick": onClick}], [face, txt])

def cancels(o):
    """Cancel (Escape, the pad's east button) presses this button: it closes its panel."""
    for c in o["components"]:
        if c["type"] == "Button":
            c["cancel"] = True
    return o

def op(target, operation, arg=None):
    e = {"operation": operation, "target": target}
    if arg is not None: e["arg"] = arg
    return e

# ------------------------------------------------------------------ CharacterCreation
KINDS = [("Hair", "hairs"), ("Head", "heads"), ("Mouth", "mouths"), ("Body", "bodies"),
         ("Eyelashes", "eyelashes"), ("Moustache", "moustaches")]
M = "CharacterCreationManager"

rows = []
ROW_H, ROW_Y0 = 74, 96
for i, (title, key) in enumerate(KINDS):
    y = ROW_Y0 + i * ROW_H
    rows.append(obj(title + "Row", [rect([0.5, 0], [0.5, 0], [0, y], [400, ROW_H - 10]), image(ROW, order=3)], [
        arrow(title + "Left", rect([0, 0.5], [0, 0.5], [10, 0], [50, 50]), "ui/arrow_left",
              [op(M, "SelectSkinType", i), op(M, "PutOnSkin", -1)]),
        obj(title + "Title", [rect([0.5, 0], [0.5, 0], [0, 4], [270, 22]), label(title, 18, MUTED)]),
        obj(title + "Choice", [rect([0.5, 1], [0.5, 1], [0, -6], [270, 32]), label(cc[key + "Name"][0], 26, TEXT)]),
        arrow(title + "Right", rect([1, 0.5], [1, 0.5], [-10, 0], [50, 50]), "ui/arrow_right",
              [op(M, "SelectSkinType", i), op(M, "PutOnSkin", 1)]),
    ]))

# As narrow as the hub's look pop-up: the cards and the heading keep their room on a 4:3 screen.
look_panel = panel("LookPanel", rect([1, 0], [1, 0], [-24, 20], [420, 680]), [
    obj("LookTitle", [rect([0.5, 0], [0.5, 0], [0, 22], [400, 40]), label("Your look", 34, TITLE)]),
    divider("LookDivider", 76, 300),
] + rows + [
    button("DoneButton", rect([0.5, 1], [0.5, 1], [0, -22], [300, 76]), "Done", [op(M, "Done")], 36),
])

avatar_card = panel("AvatarCard", rect([0, 0], [0, 0], [40, 150], [300, 236]), [
    obj("AvatarTitle", [rect([0.5, 0], [0.5, 0], [0, 12], [260, 30]), label("Avatar", 24, TITLE)]),
    obj("AvatarFrame", [rect([0.5, 0], [0.5, 0], [0, 52], [150, 150]),
                        {"type": "SkeletonGraphic", "skeletonDataPath": "skeletons/hub_ui", "initialSkin": "ui/avatar_frame", "fitContent": True, "sortingOrder": 4}]),
    obj("Avatar", [rect([0.5, 0], [0.5, 0], [0, 62], [130, 130]),
                   {"type": "SkeletonGraphic", "skeletonDataPath": cc["avatarSkeleton"], "initialSkin": cc["avatars"][0], "fitContent": True, "sortingOrder": 5}]),
    arrow("AvatarLeft", rect([0, 0], [0, 0.5], [14, 127], [48, 48]), "ui/arrow_left", [op(M, "changeAvatar", -1)]),
    arrow("AvatarRight", rect([1, 0], [1, 0.5], [-14, 127], [48, 48]), "ui/arrow_right", [op(M, "changeAvatar", 1)]),
])

name_card = panel("NameCard", rect([0, 0], [0, 0], [40, 404], [300, 140]), [
    obj("NameTitle", [rect([0.5, 0], [0.5, 0], [0, 12], [260, 30]), label("Name", 24, TITLE)]),
    obj("NameBox", [rect([0.5, 0], [0.5, 0], [0, 54], [260, 54]), image(EDGE, order=3, ray=True),
                    {"type": "TextField", "label": "NameText", "placeholder": "Your username", "maxChars": 16,
                     "onSubmit": [op(M, "SetHeroName")]}], [
        obj("NameBoxInside", [rect([0.5, 0.5], [0.5, 0.5], [0, 0], [-4, -4], True), image(INNER, order=4, ray=True)]),
        obj("NameText", [rect([0.5, 0.5], [0.5, 0.5], [0, 0], [-24, 0], True), label("", 26, TEXT, 0, 6)]),
    ]),
])

scene = {"objects": [
    {"name": "Main Camera", "tag": "MainCamera",
     "components": [{"type": "CameraManager"}, {"type": "Camera", "orthographicHeight": 18, "backgroundColor": "#2a3a2c"}]},
    {"name": "Vista", "components": [{"type": "SkeletonAnimation", "skeletonDataPath": "skeletons/title_land",
                                       "initialAnimation": "idle", "sortingOrder": -100},
                                      {"type": "CoverView", "size": [33, 18.4]}]},
    {"name": "Stage", "position": [-2.4, -6.6],
     "components": [{"type": "SpriteRenderer", "shape": "ellipse", "size": [7.5, 1.9], "color": "#3b2a18", "sortingOrder": -60}],
     "children": [{"name": "Top", "position": [0, 0.15],
                   "components": [{"type": "SpriteRenderer", "shape": "ellipse", "size": [7.0, 1.5], "color": "#8a6a44", "sortingOrder": -59}]}]},
    {"name": "Portal", "position": [-2.4, -6.5]},
    {"template": "ui/hero_hud", "active": False},
    {"template": "heroes/hero", "components": [{"type": "PlayerController", "isBattleScene": False, "canMove": False}], "scale": 10},
    # Narrow enough to stay clear of the look panel on a 4:3 screen.
    obj("Heading", [rect([0, 0], [0, 0], [40, 26], [400, 70]), label("Make your hero", 44, "#ffe9a8", 0, 1, True)]),
    obj("HeadingNote", [rect([0, 0], [0, 0], [42, 98], [400, 36]),
                        label("Choose a look and a name", 24, "#f4e7c3", 0, 1, True)]),
    avatar_card, name_card, look_panel,
    {"name": M, "components": [dict({
        "type": M, "player": "Hero",
        "skinLabel": [t + "Choice" for t, _ in KINDS],
        "currentAvatarImage": "Avatar", "heroName": "NameBox",
        "avatars": cc["avatars"], "nextScene": "Menu"},
        **{k: cc[k] for _, key in KINDS for k in (key, key + "Name")})]},
    {"template": "ui/screen_mask"},
]}

# ------------------------------------------------------------------ customisation pop-up (Menu)
MM = "MenuManager"
popup_rows = []
KIND_ROWS = [("Hair", "HairSwitch"), ("Head", "HeadSwitch"), ("Mouth", "MouthSwitch"), ("Body", "BodySwitch")]
for i, (title, opname) in enumerate(KIND_ROWS):
    y = 96 + i * 76
    popup_rows.append(obj("Custom" + title + "Row", [rect([0.5, 0], [0.5, 0], [0, y], [400, 66]), image(ROW, order=3)], [
        arrow("Custom" + title + "Left", rect([0, 0.5], [0, 0.5], [10, 0], [48, 48]), "ui/arrow_left", [op(MM, opname, -1)]),
        obj("Custom" + title + "Title", [rect([0.5, 0], [0.5, 0], [0, 4], [260, 22]), label(title, 18, MUTED)]),
        obj("Custom" + title + "Choice", [rect([0.5, 1], [0.5, 1], [0, -5], [260, 32]), label("", 25, TEXT)]),
        arrow("Custom" + title + "Right", rect([1, 0.5], [1, 0.5], [-10, 0], [48, 48]), "ui/arrow_right", [op(MM, opname, 1)]),
    ]))
for j, (title, opname) in enumerate([("Moustache", "MoustacheToggle"), ("Eyelashes", "EyelashToggle")]):
    x = -102 + j * 204
    popup_rows.append(obj("Custom" + title + "Row", [rect([0.5, 0], [0.5, 0], [x, 404], [196, 96]), image(ROW, order=3)], [
        obj("Custom" + title + "Title", [rect([0.5, 0], [0.5, 0], [0, 6], [180, 22]), label(title, 18, MUTED)]),
        button("Custom" + title + "Toggle", rect([0.5, 1], [0.5, 1], [0, -10], [150, 50]), "", [op(MM, opname)], 24, True, text_name="Custom" + title + "State"),
    ]))

# Where the hub's mode panel is: beside the column, or at the foot of a portrait phone.
popup_rect = rect([1, 0], [1, 0], [-24, 20], [420, 680])
popup_rect.update({"portraitPlace": True, "portraitAnchor": [0.5, 1], "portraitPivot": [0.5, 1], "portraitOffset": [0, -10]})
popup = panel("CustomizationPopup", popup_rect, [
    obj("CustomTitle", [rect([0.5, 0], [0.5, 0], [0, 22], [400, 40]), label("Change your look", 32, TITLE)]),
    divider("CustomDivider", 76, 300),
] + popup_rows + [
    button("NewHeroButton", rect([0.5, 1], [0.5, 1], [0, -108], [300, 60]), "Make a new hero",
           [op("Customisation", "LoadSceneWithName", "CharacterCreation")], 26, True),
    cancels(button("CloseCustomisationButton", rect([0.5, 1], [0.5, 1], [0, -24], [300, 70]), "Save and close", [op(MM, "ToggleCustomization")], 30)),
], active=False)

open_button = button("CustomiseButton", rect([0, 0], [0, 0], [50, 246], [300, 64]), "Change look", [op(MM, "ToggleCustomization")], 28)

template = {"name": "Customisation", "components": [{"type": "LoadScene"}], "children": [open_button, popup]}

os.makedirs('content/templates/hub', exist_ok=True)
def dump(path, data):
    with open(path, 'w') as f:
        json.dump(data, f, indent=2, ensure_ascii=False)
        f.write('\n')
dump('content/scenes/CharacterCreation.json', scene)
dump('content/templates/hub/customisation.json', template)

# The MenuManager's pop-up fields for Menu.json: every hair, mouth and body of creation, so a
# created look can be stepped away from.
fields = {"gameModes": "GameModes", "customizationPopup": "CustomizationPopup",
          "hair": ["hero/hair", "hero/hair_2_part1", "hero/hair_2_part2"] + ["hero/" + h for h in cc["hairs"][2:]],
          "head": cu["head"], "mouth": ["hero/" + m for m in cc["mouths"]], "body": ["hero/" + b for b in cc["bodies"]],
          "moustache": cu["moustache"], "eyelash": cu["eyelash"],
          "customizationLabel": ["CustomHairChoice", "CustomHeadChoice", "CustomMouthChoice", "CustomBodyChoice",
                                 "CustomMoustacheState", "CustomEyelashesState"]}
names = dict(zip(cc["hairs"], cc["hairsName"]))
fields["hairName"] = [names.get(h[5:], names["hair_2_part1"]) for h in fields["hair"]]
fields["headName"] = [dict(zip(cc["heads"], cc["headsName"]))[h[5:]] for h in cu["head"]]
fields["mouthName"] = cc["mouthsName"]
fields["bodyName"] = cc["bodiesName"]
print(json.dumps(fields))
