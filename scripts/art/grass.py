"""The grass tufts the meadows are dressed with: eight pictures on one small figure whose blades
sway. GrassManager picks one per tuft and fades it by its "_Visibility".

Run from the repository root: python3 scripts/art/grass.py"""
import json
import math
import random

from artlib import hexc, mix, poly, ell, r

GREENS = ['#3f6a2e', '#4f7f36', '#5f9346', '#6fa650', '#86b85c']


def blade(x, h, lean, w, colour):
    tip = (x + lean, h)
    return poly([(x - w / 2, 0), (x + w / 2, 0), (x + lean * 0.6 + w * 0.15, h * 0.6), tip], colour)


def tuft(rng, blades, height, spread, flowers=0, seedheads=False):
    shapes = [ell(0, 0.02, spread * 2.2, 0.12, hexc('#2f4f22', 0.45))]
    for i in range(blades):
        x = (i / max(1, blades - 1) - 0.5) * spread * 2 + rng.uniform(-0.03, 0.03)
        h = height * rng.uniform(0.6, 1.0) * (1.0 - 0.35 * abs(x) / max(spread, 1e-3))
        lean = x * 0.5 + rng.uniform(-0.06, 0.06)
        shade = GREENS[rng.randrange(len(GREENS))]
        shapes.append(blade(x, h, lean, rng.uniform(0.05, 0.08), shade))
        if seedheads and i % 2 == 0:
            shapes.append(ell(x + lean, h, 0.05, 0.12, '#c8b26a'))
    for _ in range(flowers):
        x = rng.uniform(-spread, spread)
        h = height * rng.uniform(0.7, 1.1)
        shapes.append(poly([(x - 0.01, 0), (x + 0.01, 0), (x + 0.01, h), (x - 0.01, h)], '#476e33'))
        petal = rng.choice(['#f4f1e6', '#f2d14a', '#c46aa0', '#7d8fd8'])
        shapes.append(ell(x, h, 0.11, 0.1, petal, '#2b1a12', 0.012))
        shapes.append(ell(x, h, 0.04, 0.04, '#e0a83a'))
    return {"shapes": shapes}


def main():
    rng = random.Random(7)
    kinds = [
        ('grass/low', dict(blades=5, height=0.28, spread=0.22)),
        ('grass/tall', dict(blades=7, height=0.55, spread=0.25)),
        ('grass/wide', dict(blades=9, height=0.35, spread=0.4)),
        ('grass/sparse', dict(blades=3, height=0.4, spread=0.15)),
        ('grass/daisies', dict(blades=5, height=0.3, spread=0.25, flowers=2)),
        ('grass/seeded', dict(blades=6, height=0.6, spread=0.22, seedheads=True)),
        ('grass/clover', dict(blades=4, height=0.22, spread=0.3, flowers=1)),
        ('grass/reeds', dict(blades=5, height=0.8, spread=0.16, seedheads=True)),
    ]
    skins = {name: {"blades": {"blades": tuft(rng, **k)}} for name, k in kinds}
    sway = {"rotate": [{"time": 0, "angle": -3, "ease": "easeInOut"}, {"time": 1.4, "angle": 3, "ease": "easeInOut"},
                       {"time": 2.8, "angle": -3}]}
    data = {
        "bones": [{"name": "root"}, {"name": "sway", "parent": "root"}],
        "slots": [{"name": "blades", "bone": "sway", "attachment": "blades"}],
        "skins": skins,
        "animations": {"idle": {"duration": 2.8, "bones": {"sway": sway}}},
    }
    with open('content/skeletons/grass.json', 'w') as f:
        json.dump(data, f, indent=1)
        f.write('\n')


if __name__ == '__main__':
    main()
