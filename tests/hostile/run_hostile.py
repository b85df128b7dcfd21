#!/usr/bin/env python3
"""Hostile save files through a real battle and a death.

usage: run_hostile.py GAME

Each case of the table damages one save file of a folder that holds a hero with a name, gold,
unlocked armours and a look of its own, then plays a battle to its end with the built-in player
(and, for most cases, a second time with a hero of one point of health, who falls, so that the
run is reset and the death's save is made). After each run it checks:
  runs       the game ended by itself, with status 0, within the time limit (else: freeze)
  sanitizer  no AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer report
  defaults   no file that read was replaced by defaults: the name, the gold (never less), the
             unlocked armours, the look, the chest and tutorial records are still there
  aside      a damaged file that the game had to read is kept as "<name>.broken"
It prints one line per case and the totals, and exits with 1 when any check failed.
"""
import json
import os
import shutil
import stat
import subprocess
import sys
import tempfile

GAME = os.path.abspath(sys.argv[1])
LIMIT = float(os.environ.get("SEVENSTEP_HOSTILE_LIMIT", "240"))
SEED = os.environ.get("SEVENSTEP_HOSTILE_SEED", "7")
ROOT = os.geteuid() == 0

LOOK = "hero/body;hero/head;hero/hair;hero/arm_L;hero/arm_R;hero/hand_L;hero/hand_R;hero/leg_L;" \
       "hero/leg_R;hero/foot_L;hero/foot_R;hero/mouth;hero/eye;equipment/weapons/stick"
RESET_LOOK = LOOK.replace("hero/eye", "hero/eye;hero/moustache")
PROFILE = {"name": "Vasilisa", "level": 3.0, "numOfGold": 1234.0, "numOfToken": 777.0,
           "isJsonSaved": True, "currentHair": 1}
CRAFTING = {"unlockedArmors": [3, 7], "unlockedWeapons": [1]}
GOOD = {
    "HeroData.json": json.dumps(PROFILE, separators=(",", ":")),
    "CraftingData.json": json.dumps(CRAFTING, separators=(",", ":")),
    "SkinData.json": LOOK,
    "SkinResetData.json": RESET_LOOK,
    "RoadmapData.json": '{"currentLevel":0,"currentStep":2,"currentRoad":[1,2,0,0,0,0,0],"isNew":false}',
    "ChestData.json": '{"numOfCollected":4}',
    "TutorialData.json": '{"hasBeenRead":true}',
}
WEAK_RUN = '{"currentHealth":1.0,"maxHealth":1.0,"currentStamina":100.0,"maxStamina":100.0}'


def deep(n):
    return "[" * n + "]" * n


# (case, file, how): how is a text, or a callable taking the path (and the good text).
def cases():
    hero = "HeroData.json"
    rod = "heroStatsROD.json"
    return [
        ("empty", hero, ""),
        ("truncated", hero, GOOD[hero][: len(GOOD[hero]) // 2]),
        ("junk", "CraftingData.json", bytes(range(256)) * 16),
        ("50 MB", "SkinData.json", lambda p: open(p, "wb").truncate(50 * 1024 * 1024)),
        ("100k-deep nesting", "RoadmapData.json", deep(100000)),
        ("wrong type: profile level", hero, '{"name":"Vasilisa","level":"1","numOfGold":1234.0}'),
        ("wrong type: run damage", rod, '{"damageMin":"10"}'),
        ("wrong type: armours", "CraftingData.json", '{"unlockedArmors":{"a":1}}'),
        ("wrong type: road", "RoadmapData.json", '{"currentRoad":5}'),
        ("wrong type: look", "SkinData.json", b"\x00\xff;\x01"),
        ("huge numbers", rod, '{"currentHealth":1e308,"maxHealth":3.4e38,"damageMin":2147483647,'
                             '"damageMax":2147483647,"bonusHeroStats":[1e38,1e38,1e38,1e38,1e38,1e38,1e38]}'),
        ("NaN and infinity", rod, '{"currentHealth":NaN,"maxHealth":Infinity}'),
        ("overflowing number", hero, '{"name":"Vasilisa","numOfGold":1e999}'),
        ("negative and huge indices", rod,
         '{"honeyJarStatus":-2147483648,"equipment":[{"instanceID":-1},{"instanceID":2147483647}],'
         '"currentPathRewardID":-9}'),
        ("negative and huge road points", "RoadmapData.json",
         '{"currentStep":-3,"currentRoad":[99,-1,2147483647,0,0,0,0]}'),
        ("a long look", "SkinData.json", ";".join(["hero/body"] * 200000)),
        ("a directory", rod, lambda p: os.makedirs(os.path.join(p, "inside"))),
        ("a pipe", hero, lambda p: os.mkfifo(p)),
        ("a symlink to /dev/zero", "SkinData.json", lambda p: os.symlink("/dev/zero", p)),
        ("a byte-order mark", "CraftingData.json", b"\xef\xbb\xbf" + GOOD["CraftingData.json"].encode()),
        ("a byte-order mark in the look", "SkinData.json", b"\xef\xbb\xbf" + LOOK.encode() + b"\r\n"),
        ("a read-only folder", None, "read-only"),
        ("a full disk", None, "full"),
    ]


def put(path, how):
    if os.path.lexists(path):
        if os.path.isdir(path) and not os.path.islink(path):
            shutil.rmtree(path)
        else:
            os.remove(path)
    if callable(how):
        how(path)
    else:
        with open(path, "wb") as f:
            f.write(how.encode() if isinstance(how, str) else how)


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read().decode("utf-8", "replace")
    except OSError:
        return None


def readable_json(path):
    t = read(path)
    try:
        return json.loads(t) if t is not None else None
    except ValueError:
        return None


def run_game(data, extra_mount=None):
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
    # Two minutes of play: the battle is won and saved well before that (the waves of a run's
    # first step take the built-in player about a minute), so the files are written.
    args = [GAME, "--headless", "--autoplay", "--scene", "Battle", "--seconds", "120", "--seed", SEED,
            "--data-dir", data]
    if extra_mount:
        # A folder of its own kind for the run, in a mount namespace of its own, so that no
        # mount outlives the run.
        script = extra_mount + ' && exec "$@"'
        args = ["unshare", "-m", "sh", "-c", script, "sh"] + args
    try:
        p = subprocess.run(args, env=env, capture_output=True, timeout=LIMIT)
        return p.returncode, p.stderr.decode("utf-8", "replace"), False
    except subprocess.TimeoutExpired as e:
        return None, (e.stderr or b"").decode("utf-8", "replace"), True


def run_case(base, name, target, how, death):
    """Sets up one folder, plays, checks; returns (label, problems, error lines) or None if skipped."""
    label = name + (" + death" if death else "")
    data = os.path.join(base, "data")
    os.makedirs(data)
    for f, t in GOOD.items():
        put(os.path.join(data, f), t)
    if death:
        put(os.path.join(data, "heroStatsROD.json"), WEAK_RUN)
    mount = None
    if how == "read-only":
        if ROOT:
            mount = f'mount --bind "{data}" "{data}" && mount -o remount,bind,ro "{data}"'
        else:
            os.chmod(data, 0o555)
    elif how == "full":
        if not ROOT:
            return None
        # A small file system holding the files, filled to the last block.
        mount = (f'tar -C "{data}" -cf "{base}/seed.tar" . && mount -t tmpfs -o size=128k tmpfs "{data}" '
                 f'&& tar -C "{data}" -xf "{base}/seed.tar" && (cat /dev/zero > "{data}/.filler" 2>/dev/null; true)')
    else:
        put(os.path.join(data, target), how)
    code, err, froze = run_game(data, mount)
    if how == "read-only" and not ROOT:
        os.chmod(data, 0o755)
    problems = {}
    if froze:
        problems["freeze"] = "froze"
    elif code != 0:
        problems["failed"] = f"exit status {code}"
    if any(s in err for s in ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:")):
        problems["sanitizer"] = "sanitizer report"
    # Files that read stay: the name, gold never below, armours, look, chest, tutorial.
    kept = []
    if target != "HeroData.json":
        prof = readable_json(os.path.join(data, "HeroData.json"))
        if not prof or prof.get("name") != "Vasilisa" or prof.get("numOfGold", 0) < 1234:
            kept.append("HeroData.json")
    if target != "CraftingData.json" or name.startswith("a byte-order mark"):
        # The scene's hero may add what it carries; nothing the file held may go.
        craft = readable_json(os.path.join(data, "CraftingData.json")) or {}
        if not (set(CRAFTING["unlockedArmors"]) <= set(craft.get("unlockedArmors") or []) and
                set(CRAFTING["unlockedWeapons"]) <= set(craft.get("unlockedWeapons") or [])):
            kept.append("CraftingData.json")
    if target != "SkinData.json" or name == "a byte-order mark in the look":
        # A death puts on the reset look; a won battle keeps the hero's own (which lacks the
        # default look's moustache) with what was put on in the battle.
        look = read(os.path.join(data, "SkinData.json")) or ""
        names = look.split(";")
        won = "hero/body" in names and "hero/moustache" not in names and not look.startswith("\ufeff")
        if how in ("read-only", "full"):
            ok = look == LOOK  # nothing could be written, so nothing changed
        elif death or name == "negative and huge road points":
            # The weak hero does not always fall now that the waves rise away from him: either
            # the death's reset look, or a won battle's. Road points brought within range lead
            # to the run's last step, Koschei's gate, where even the strong hero may fall.
            ok = look == RESET_LOOK or won
        else:
            ok = won
        if not ok:
            kept.append("SkinData.json")
    for f in ("TutorialData.json", "SkinResetData.json"):
        if read(os.path.join(data, f)) != GOOD[f]:
            kept.append(f)
    chest = readable_json(os.path.join(data, "ChestData.json"))
    if not chest or chest.get("numOfCollected", 0) < 4:  # a battle's chest may add one
        kept.append("ChestData.json")
    if kept:
        problems["defaults"] = "replaced or lost: " + ", ".join(kept)
    # A damaged file that had to be read is kept aside (not the readable ones).
    unreadable = target and name not in READABLE
    if unreadable and not os.path.lexists(os.path.join(data, target + ".broken")):
        problems["aside"] = f"{target}.broken is missing"
    lines = [l for l in err.splitlines() if "arning" in l or "rror" in l][-8:]
    return label, problems, lines


# Damaged but readable: the numbers are brought within range, the look is taken as it is.
READABLE = ("huge numbers", "negative and huge indices", "negative and huge road points", "a byte-order mark",
            "a byte-order mark in the look", "a long look", "wrong type: look", "overflowing number")


def main():
    import concurrent.futures
    jobs = []
    only = os.environ.get("SEVENSTEP_HOSTILE_ONLY", "")  # a part of the case names to run alone
    for name, target, how in cases():
        if only not in name:
            continue
        for death in (False, True):
            if death and target == "heroStatsROD.json":
                continue  # the damaged run record is the point; a weak hero would replace it
            jobs.append((name, target, how, death))
    base = tempfile.mkdtemp(prefix="sevenstep-hostile-")
    workers = int(os.environ.get("SEVENSTEP_HOSTILE_JOBS", "4"))
    counts = {k: 0 for k in ("freeze", "failed", "sanitizer", "defaults", "aside")}
    ran = 0
    failures = 0
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
            futures = [pool.submit(run_case, os.path.join(base, str(i)), *job) for i, job in enumerate(jobs)]
            for (name, _, _, death), f in zip(jobs, futures):
                result = f.result()
                label = name + (" + death" if death else "")
                if result is None:
                    print(f"hostile: {label}: skipped (needs root for a small file system)")
                    continue
                ran += 1
                label, problems, lines = result
                for k in problems:
                    counts[k] += 1
                print(f"hostile: {label:42} " + ("ok" if not problems else "FAILED: " + "; ".join(problems.values())))
                if problems:
                    failures += 1
                    for l in lines:
                        print("    " + l)
    finally:
        subprocess.run(["chmod", "-R", "u+w", base], check=False)
        shutil.rmtree(base, ignore_errors=True)
    print(f"hostile: {len(cases())} hostile files, {ran} runs (a battle, and a death); freeze {counts['freeze']}, "
          f"failed {counts['failed']}, sanitizer {counts['sanitizer']}, "
          f"overwritten-with-defaults {counts['defaults']}, not kept aside {counts['aside']}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
