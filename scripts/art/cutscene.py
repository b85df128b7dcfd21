"""Writes the home cutscene (content/templates/home/cutscene.json): a trigger by the village
green and, hidden until the hero walks into it, a young warrior on the hero's skeleton who drinks,
walks to two marks and swings, with his lines, a cutscene camera and the cinematic frame.

Run from the repository root: python3 scripts/art/cutscene.py"""
from artlib import hexc, image, label, ui, write

LOOK = ["hero/body_3", "hero/head", "hero/hair_5", "hero/arm_L", "hero/arm_R", "hero/hand_L", "hero/hand_R",
        "hero/leg_L", "hero/leg_R", "hero/foot_L", "hero/foot_R", "hero/mouth_3", "hero/eye", "hero/eyelash",
        "hero/moustache_2", "hero/waist_material", "equipment/boots/boots_set_1", "equipment/gloves/gloves_set_1",
        "equipment/weapons/sword"]


def cutscene():
    actor = {"name": "CutsceneActor", "position": [-2.2, 0], "scale": [0.1, 0.1], "children": [
        {"name": "ActorShadow", "position": [0, 0.2], "components": [
            {"type": "SpriteRenderer", "shape": "ellipse", "size": [9.5, 2.8], "color": "#00000050",
             "sortingOrder": -5}]},
        {"name": "Figure", "components": [
            {"type": "SkeletonAnimation", "skeletonDataPath": "skeletons/hero", "initialAnimation": "idle", "loop": True,
             "sortingOrder": 5},
            {"type": "CombinedSkin", "skinsToCombine": LOOK},
            {"type": "Animator", "controllerPath": "animators/hero.json"}]}]}
    frame = ui("Kaszeta", (0.5, 0.5), (0, 0), (0, 0), stretch=True, active=False, components=[
        {"type": "Animator", "controllerPath": "animators/cinematic_frame.json"},
        {"type": "CinematicFrame", "top": "KaszetaTop", "bottom": "KaszetaBottom"}], children=[
        ui("KaszetaTop", (0.5, 0), (0, 0), (4000, 96), pivot=(0.5, 0), components=[image("#05070a", "rect", 60)]),
        ui("KaszetaBottom", (0.5, 1), (0, 0), (4000, 150), pivot=(0.5, 1), components=[image("#05070a", "rect", 60)],
           children=[ui("CutsceneLine", (0.5, 0.5), (0, 0), (1100, 60),
                        components=[label("", 34, "#ffe9a8", 1, 61, True)])])])
    scene = {"name": "Cutscene", "active": False, "components": [
        {"type": "CutsceneManager", "actors": ["CutsceneActor"], "markers": ["CutsceneMark0", "CutsceneMark1"],
         "maxSpeed": 1, "playerUI": "HUD", "textField": "CutsceneLine", "cameraMain": "Main Camera",
         "cameraCutscene": "CutsceneCamera", "kaszeta": "Kaszeta"}], "children": [
        {"name": "CutsceneCamera", "position": [0, 0.8], "active": False,
         "components": [{"type": "Camera", "orthographicHeight": 7, "backgroundColor": "#3e6a33", "depth": 1}]},
        {"name": "CutsceneMark0", "position": [1.6, -0.6]},
        {"name": "CutsceneMark1", "position": [0.4, 0.9]},
        actor, frame]}
    trigger = {"name": "CutsceneTrigger", "components": [
        {"type": "BoxCollider2D", "isTrigger": True, "size": [3.0, 2.4]},
        {"type": "TriggerCutscene", "cutsceneGO": "Cutscene"}]}
    return {"name": "HomeCutscene", "children": [trigger, scene]}


if __name__ == "__main__":
    write("content/templates/home/cutscene.json", cutscene())
    print("cutscene written")
