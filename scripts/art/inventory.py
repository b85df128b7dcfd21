"""Writes the inventory screen's template (content/templates/hub/inventory.json), the one panel
that "Menu", "Home" and the battle's info panel show: six equipment slots round an avatar
that wears the hero's look, three backpack tabs over a grid of twelve slots, and two detail
panels that slide out from behind the main panel (the worn piece above, the backpack item
with its Equip control below).

Names the built-in player presses: "EquipSlot0".."EquipSlot5", "BackpackTab1".."3",
"BackpackSlot1".."BackpackSlot12", "EquipButton", "CloseButton".

Run from the repository root: python3 scripts/art/inventory.py"""
from artlib import call, hexc, image, label, r, ui, write

EDGE, PANEL, INNER, ROW, ROW_SEL, SLOT = "#c9a24a", "#1d1610f0", "#2e241b", "#3a2d20", "#5a4326", "#2a2018"
BUTTON, BUTTON_EDGE, QUIET = "#8e1b1b", "#e0a83a", "#4a3a2a"
TEXT, TITLE, MUTED, GOOD = "#f4ecd8", "#ffe39a", "#b8a888", "#8ccc5e"
CLEAR = "#00000000"  # a slot's press area: drawn above the panel for presses, shows nothing

# Sorting orders: the detail panels draw under the main panel they slide out from; the whole
# screen sits above the battle's heads-up display (10..22) and under the scene mask.
DIM, DETAIL, MAIN = 24, 26, 31

MAIN_SIZE = (820, 560)
MAIN_OFFSET = (-165, 0)
DETAIL_SIZE = (320, 270)
DETAIL_X = 420  # the detail column's centre, from the screen's centre
SLOT_KINDS = ["Helmet", "Armour", "Weapon", "Gloves", "Boots", "Shield"]


def fig(path, skin="", order=0, fit=True, **kw):
    c = {"type": "SkeletonGraphic", "skeletonDataPath": path, "initialSkin": skin, "fitContent": fit,
         "sortingOrder": order}
    c.update(kw)
    return c


def frame(name, offset, size, order, children=(), active=True, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    """A panel: the gold edge and the dark body 8 px inside it."""
    return ui(name, anchor, offset, size, pivot, [image(EDGE, "roundrect", order, True, cornerRadius=18)],
              [ui("Body", (0.5, 0.5), (0, 0), (-8, -8), stretch=True,
                  components=[image(PANEL, "roundrect", order + 1, cornerRadius=14)])] + list(children),
              active=active)


def tl(name, offset, size, components=(), children=(), active=True):
    """An element placed by its top-left corner inside its parent."""
    return ui(name, (0, 0), offset, size, (0, 0), components, children, active)


def equip_slot(i, x, y, size=92):
    o = MAIN + 2
    return tl("EquipSlot%d" % i, (x, y), (size, size),
              [image(CLEAR, "roundrect", o + 3, True, cornerRadius=10),
               {"type": "Button", "onClick": [call("SelectEquipment", ".", i)]}],
              [ui("Frame", (0.5, 0.5), (0, 0), (size, size), components=[fig("skeletons/hub_ui", "ui/slot_frame", o)]),
               ui("Empty", (0.5, 0.5), (0, 0), (size * 0.5, size * 0.5),
                  components=[fig("skeletons/hub_ui", "ui/slot_empty_%d" % i, o + 1)]),
               ui("Icon", (0.5, 0.5), (0, 0), (size * 0.64, size * 0.64),
                  components=[fig("skeletons/icons", "", o + 1)], active=False),
               # The piece as the hero wears it, small in the slot's corner.
               ui("Figure", (1, 1), (-4, -4), (size * 0.36, size * 0.36), (1, 1),
                  components=[fig("skeletons/hero", "", o + 3)], active=False),
               # Over the frame, under the icon (the marker's middle is filled).
               ui("Selected", (0.5, 0.5), (0, 0), (size + 6, size + 6),
                  components=[fig("skeletons/hub_ui", "ui/slot_frame_selected", o)], active=False)])


def backpack_slot(n, x, y, size=72):
    o = MAIN + 2
    return tl("BackpackSlot%d" % n, (x, y), (size, size),
              [image(CLEAR, "roundrect", o + 3, True, cornerRadius=10),
               {"type": "Button", "onClick": [call("SetSelectedInventorySlot", ".", n)]}],
              [ui("Frame", (0.5, 0.5), (0, 0), (size, size), components=[fig("skeletons/hub_ui", "ui/slot_frame", o)]),
               ui("Icon", (0.5, 0.5), (0, 0), (size * 0.64, size * 0.64),
                  components=[fig("skeletons/icons", "", o + 1)], active=False),
               # Over the frame, under the icon (the marker's middle is filled).
               ui("Selected", (0.5, 0.5), (0, 0), (size + 6, size + 6),
                  components=[fig("skeletons/hub_ui", "ui/slot_frame_selected", o)], active=False)])


def tab(n, x, y):
    o = MAIN + 2
    return tl("BackpackTab%d" % n, (x, y), (100, 40),
              [image(ROW, "roundrect", o, True),
               {"type": "Button", "onClick": [call("SelectBackpack", ".", n), call("InventoryUpdate", ".", 12)]}],
              [ui("Selected", (0.5, 0.5), (0, 0), (0, 0), stretch=True,
                  components=[image(ROW_SEL, "roundrect", o + 1)], active=n == 1),
               ui("Line", (0.5, 1), (0, -1), (84, 3), components=[image(EDGE, "rect", o + 2)]),
               ui("Bag", (0, 0.5), (26, 0), (28, 28), components=[fig("skeletons/hub_ui", "ui/bag", o + 3)]),
               ui("Text", (0, 0.5), (66, 0), (40, 30), components=[label(str(n), 22, TEXT, 1, o + 3)])])


def detail(name, y, with_equip):
    o = DETAIL + 2
    kids = [
        tl("IconFrame", (16, 16), (84, 84), [], [
            ui("Frame", (0.5, 0.5), (0, 0), (84, 84), components=[fig("skeletons/hub_ui", "ui/slot_frame", o)]),
            ui("Icon", (0.5, 0.5), (0, 0), (56, 56), components=[fig("skeletons/icons", "items/stick", o + 1)])]),
        tl("Caption", (114, 16), (190, 22),
           [label("Worn" if not with_equip else "In the backpack", 16, MUTED, 0, o)]),
        tl("Name", (114, 38), (190, 60), [label("", 22, TITLE, 0, o, wrap=True)]),
        tl("Description", (16, 108), (288, 70), [label("", 17, TEXT, 0, o, wrap=True)]),
    ]
    width = 170 if with_equip else 288
    for i in range(3):
        kids.append(tl("Bonus%d" % i, (16, 184 + 24 * i), (width, 24), [label("", 18, GOOD, 0, o)]))
    if with_equip:
        kids.append(ui("EquipButton", (1, 1), (-16, -16), (118, 48), (1, 1),
                       [image(BUTTON_EDGE, "roundrect", o, True),
                        {"type": "Button", "onClick": [call("EquipInventoryItem", ".")],
                         "disabledColor": "#8a8a8a80"}],
                       [ui("Face", (0.5, 0.5), (0, 0), (-6, -6), stretch=True,
                           components=[image(BUTTON, "roundrect", o + 1)]),
                        ui("Text", (0.5, 0.5), (0, 0), (0, 0), stretch=True,
                           components=[label("Equip", 24, TEXT, 1, o + 2)])]))
    panel = frame(name, (DETAIL_X, y), DETAIL_SIZE, DETAIL, kids)
    # Out, it lies behind the main panel; it hides itself there until a tap sends it in.
    panel["components"].append({"type": "SlidingPanel", "hiddenOffset": [DETAIL_X - 340, r(y)], "duration": 0.28,
                                "hideWhenOut": True})
    return panel


def main_panel():
    o = MAIN + 2
    w = MAIN_SIZE[0]
    kids = [
        ui("Title", (0.5, 0), (0, 14), (400, 36), (0.5, 0), [label("Inventory", 30, TITLE, 1, o, outline=True)]),
        ui("Band", (0.5, 0), (0, 52), (360, 14), (0.5, 0), [fig("skeletons/hub_ui", "ui/divider", o)]),
        ui("CornerL", (0, 0), (10, 10), (44, 44), (0, 0), [fig("skeletons/hub_ui", "ui/corner", o)]),
        {"name": "CornerR", "scale": [-1, 1], "components": [
            {"type": "UiRect", "anchor": [1, 0], "pivot": [1, 0], "offset": [-10, 10], "size": [44, 44]},
            fig("skeletons/hub_ui", "ui/corner", o)]},
        ui("CloseButton", (1, 0), (-62, 14), (46, 46), (1, 0),
           # Cancel (Escape, the pad's east button) closes the inventory too.
           [image(QUIET, "ellipse", o, True), {"type": "Button", "cancel": True, "onClick": [call("ResetEq", ".")]}],
           [ui("Icon", (0.5, 0.5), (0, 0), (24, 24), components=[fig("skeletons/hub_ui", "ui/close", o + 1)])]),
        tl("WornCaption", (28, 70), (420, 24), [label("Worn", 19, MUTED, 0, o)]),
        tl("BackpackCaption", (480, 70), (320, 24), [label("Backpacks", 19, MUTED, 0, o)]),
        tl("AvatarFrame", (132, 98), (220, 300), [image(INNER, "roundrect", o, cornerRadius=16)], [
            ui("Ground", (0.5, 1), (0, -26), (150, 24), components=[image(hexc("#000000", 0.35), "ellipse", o + 1)]),
            ui("Avatar", (0.5, 1), (0, -36), (200, 250), (0.5, 1),
               [fig("skeletons/hero", "", o + 2, fit=False, fitHeight=14.5, initialAnimation="idle", loop=True),
                {"type": "CombinedSkin", "skinsToCombine": []}])]),
    ]
    for i in range(3):
        kids.append(equip_slot(i, 26, 98 + 104 * i))
        kids.append(equip_slot(i + 3, 366, 98 + 104 * i))
    for b in range(3):
        kids.append(tab(b + 1, 480 + 106 * b, 98))
    for n in range(12):
        kids.append(backpack_slot(n + 1, 482 + 80 * (n % 4), 150 + 80 * (n // 4)))
    kids += [
        tl("Hint", (480, 396), (318, 60),
           [label("Tap a piece to read it. Choose a backpack item, then Equip.", 17, MUTED, 0, o, wrap=True)]),
        ui("StatsBand", (0.5, 1), (0, -20), (w - 48, 44), (0.5, 1), [image(ROW, "roundrect", o)],
           [ui("Text", (0.5, 0.5), (0, 0), (0, 0), stretch=True, components=[label("", 20, TEXT, 1, o + 1)])]),
    ]
    return frame("Panel", MAIN_OFFSET, MAIN_SIZE, MAIN, kids)


def links():
    slots = ["Panel/EquipSlot%d" % i for i in range(6)]
    bags = ["Panel/BackpackSlot%d" % (n + 1) for n in range(12)]
    eq, bp = "EquipmentDetail/", "BackpackDetail/"
    return {
        "type": "PlayerInfoManager",
        "avatarCombinedSkin": "Panel/AvatarFrame/Avatar",
        "slotGraphic": [s + "/Figure" for s in slots],
        "equippedIcons": [s + "/Icon" for s in slots],
        "eQslotSelectedIcons": [s + "/Selected" for s in slots],
        "emptyEquipMarks": [s + "/Empty" for s in slots],
        "inventorySlotSelectedIcons": [s + "/Selected" for s in bags],
        "backpackInventory": bags,
        "inventoryIcons": [s + "/Icon" for s in bags],
        "backpackTabs": ["Panel/BackpackTab%d" % (b + 1) for b in range(3)],
        "equipmentName": eq + "Name", "equipmentDescription": eq + "Description",
        "equipmentIcon": eq + "IconFrame/Icon", "equipmentBonuses": [eq + "Bonus%d" % i for i in range(3)],
        "inventoryName": bp + "Name", "inventoryDescription": bp + "Description",
        "inventoryIcon": bp + "IconFrame/Icon", "inventoryBonuses": [bp + "Bonus%d" % i for i in range(3)],
        "equipmentPanel": "EquipmentDetail", "inventoryPanel": "BackpackDetail",
        "equipButton": bp + "EquipButton",
        "heroStatsText": "Panel/StatsBand/Text",
    }


def template():
    top = -(DETAIL_SIZE[1] + 10) / 2
    return ui("Inventory", (0.5, 0.5), (0, 0), (0, 0), stretch=True,
              components=[image(hexc("#000000", 0.62), "rect", DIM, True), links(),
                          {"type": "EquipmentManager", "EQSlots": ["."]}],
              children=[detail("EquipmentDetail", top, False), detail("BackpackDetail", -top, True), main_panel()])


def screen():
    """The screen with the control that opens it, for scenes that have no other way in: one
    line in a scene ({"template": "hub/inventory_screen"}) and the player can open it."""
    opener = ui("InventoryButton", (0, 0), (16, 14), (210, 64), (0, 0),
                [image(EDGE, "roundrect", 20, True),
                 {"type": "Button", "onClick": [call("SetActive", "Inventory", 1)]}],
                [ui("Face", (0.5, 0.5), (0, 0), (-6, -6), stretch=True, components=[image(QUIET, "roundrect", 21)]),
                 ui("Bag", (0, 0.5), (38, 0), (40, 40), components=[fig("skeletons/hub_ui", "ui/bag", 22)]),
                 ui("Text", (0, 0.5), (72, 0), (130, 40), (0, 0.5), [label("Inventory", 26, TEXT, 0, 22)])])
    return {"name": "InventoryScreen",
            "children": [opener, {"template": "hub/inventory", "active": False}]}


if __name__ == "__main__":
    write("content/templates/hub/inventory.json", template())
    write("content/templates/hub/inventory_screen.json", screen())
