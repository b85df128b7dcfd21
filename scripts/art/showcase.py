"""Writes the look showcase (content/scenes/Showcase.json): a large hero who changes his look
every two seconds, beside an account card with an avatar and a nickname.

Run from the repository root: python3 scripts/art/showcase.py"""
from artlib import hexc, image, label, ui, write, call, widget_button, hero

CREAM = "#f4e7c3"
GOLD = "#c9a24a"


def showcase():
    figure = hero((-3.4, -4.6), scale=3.6)
    objs = [{"name": "Main Camera", "tag": "MainCamera",
             "components": [{"type": "Camera", "orthographicHeight": 12, "backgroundColor": "#2b3a2a"},
                            {"type": "CameraManager"}]},
            {"name": "Vista", "position": [0, 2.5], "components": [
                {"type": "SkeletonAnimation", "skeletonDataPath": "skeletons/title_land", "initialAnimation": "idle",
                 "sortingOrder": -100},
                {"type": "CoverView", "size": [33, 18.4]}]},
            {"name": "SceneLoader", "components": [{"type": "LoadScene"}]}]
    objs += figure
    objs += [
        ui("Heading", (0, 0), (40, 30), (760, 64), pivot=(0, 0), components=[label("Looks of Sevenstep", 52, CREAM, 0, 20, True)]),
        ui("Subheading", (0, 0), (42, 92), (760, 32), pivot=(0, 0),
           components=[label("A new hero every two seconds", 26, GOLD, 0, 20, True)]),
        ui("Account", (1, 0.5), (-80, 0), (420, 300), pivot=(1, 0.5), components=[
            image(GOLD, "roundrect", 20)], children=[
            ui("Inside", (0.5, 0.5), (0, 0), (-8, -8), stretch=True, components=[image("#10141a", "roundrect", 21)]),
            ui("Avatar", (0, 0.5), (110, 0), (160, 160), components=[
                {"type": "SkeletonGraphic", "skeletonDataPath": "skeletons/avatars.json", "initialSkin": "avatar/0",
                 "fitContent": True, "sortingOrder": 22}]),
            ui("AvatarRing", (0, 0.5), (110, 0), (176, 176), components=[
                image(hexc(GOLD, 0.35), "ellipse", 21)]),
            ui("Nick", (0, 0.5), (210, -22), (200, 44), pivot=(0, 0.5), components=[label("", 34, CREAM, 0, 22, True)]),
            ui("Caption", (0, 0.5), (212, 22), (200, 30), pivot=(0, 0.5), components=[label("walks the seven steps", 22, GOLD, 0, 22)])]),
        widget_button("BackButton", (0, 1), (30, -30), (220, 64), "Back", [call("LoadSceneWithName", "SceneLoader", "MainMenu")],
                      pivot=(0, 1), font=26, order=40),
        {"name": "Showcase", "components": [{
            "type": "SkinRandomizerVideo", "hero": "Hero", "switcherSpeed": 2.0,
            "avatars": ["avatar/0", "avatar/1", "avatar/2", "avatar/3", "avatar/4", "avatar/5"],
            "avatarSlot": "Avatar", "nick": "Nick",
            "nicks": ["Wren", "Miroslav", "Dobrava", "Yarko", "Lada", "Bogdan", "Zlata", "Radim"],
            "hair": ["hero/hair", "hero/hair_3", "hero/hair_2_part1", "hero/hair_2_part2", "hero/hair_4",
                     "hero/hair_5", "hero/hair_6"],
            "head": ["hero/head", "hero/head_3", "hero/head_2", "hero/head_2_shadow"],
            "mouth": ["hero/mouth", "hero/mouth_2", "hero/mouth_3", "hero/mouth_4"],
            "body": ["hero/body", "hero/body_2", "hero/body_3", "hero/body_4"],
            "moustache": "hero/moustache_3", "eyelash": "hero/eyelash_2",
            "armor": "equipment/armors/armor_set_2", "boots": "equipment/boots/boots_set_2",
            "gloves": "equipment/gloves/gloves_set_2", "helmet": "equipment/helmets/helmet_set_1"}]},
        {"template": "ui/screen_mask"},
    ]
    return {"objects": objs}


if __name__ == "__main__":
    write("content/scenes/Showcase.json", showcase())
    print("showcase written")
