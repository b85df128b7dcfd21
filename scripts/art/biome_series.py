"""Writes one level series per biome (content/scenes/Series_<Name>.json) from the level series
scene: the same scene, with the five layouts drawn from that biome's landscapes and the way on
leading to the next level of the same series.

Run from the repository root after changing Series.json: python3 scripts/art/biome_series.py"""
import copy
import json

from artlib import write

BIOME_LAYOUTS = {
    "Series_Meadow": ["levels/step0_meadow", "levels/step1_birch_grove", "levels/step1_birch_stream",
                      "levels/step0_meadow", "levels/step1_birch_stream"],
    "Series_Swamp": ["levels/step2_swamp_bog", "levels/step2_swamp_willows", "levels/step3_ruins_fort",
                     "levels/step3_ruins_temple", "levels/step2_swamp_willows"],
    "Series_Pines": ["levels/step4_pine_hollow", "levels/step4_pine_ridge", "levels/step5_autumn_oaks",
                     "levels/step5_barrow_field", "levels/step4_pine_ridge"],
    "Series_Frost": ["levels/step6_frost_hill", "levels/step5_barrow_field", "levels/step6_koschei_gate",
                     "levels/step6_frost_hill", "levels/step6_koschei_gate"],
}


def variant(base, name, layouts):
    out = copy.deepcopy(base)
    found = 0
    for o in out["objects"]:
        for c in o.get("components", []):
            if c.get("type") == "SeriesLevel":
                c["layouts"] = layouts
                found += 1
            if c.get("type") == "teleportManager":
                c["levelName"] = name
                found += 1
    assert found == 2, "the series scene changed shape: %d of 2 parts found" % found
    return out


if __name__ == "__main__":
    base = json.load(open("content/scenes/Series.json"))
    for name, layouts in BIOME_LAYOUTS.items():
        write("content/scenes/%s.json" % name, variant(base, name, layouts))
    print("%d biome series written" % len(BIOME_LAYOUTS))
