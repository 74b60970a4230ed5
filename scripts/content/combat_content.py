#!/usr/bin/env python3
"""Writes the combat templates and animation controllers under assets/resources from one table.

Guns, bullets, explosions, effects, the player and every enemy share their structure, so they are
generated here; edit this script and run it again rather than the JSON files.
    python3 scripts/content/combat_content.py [RESOURCES_DIR]
Each file it writes says so in its first field, "generatedBy"; scripts/content/check (a test)
fails when a committed file differs from what this script writes.
"""
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "resources")
GENERATED_BY = "scripts/content/combat_content.py"
FLAT = [90, 0, 0]  # a sprite lying on the ground, its top towards +z


def write(path, doc):
    doc = {"generatedBy": GENERATED_BY, **doc}
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def ref(path):
    return {"ref": path}


def prefab(path):
    return {"prefab": path}


def sprite_child(name, sprite, order=0, position=None, scale=None, active=True):
    obj = {"name": name, "rotation": FLAT,
           "components": [{"component": "SpriteRenderer", "sprite": sprite, "sortingOrder": order}]}
    if position:
        obj["position"] = position
    if scale:
        obj["scale"] = scale
    if not active:
        obj["active"] = False
    return obj


# ---- animation controllers

def frames_state(name, sprites, length, loop, events=(), target=None, speed_parameter=None, curves=None):
    state = {"name": name, "length": length, "loop": loop}
    if sprites:
        step = length / len(sprites)
        state["frames"] = [{"time": round(i * step, 4), "sprite": s} for i, s in enumerate(sprites)]
    if events:
        state["events"] = [{"time": t, "function": fn} for t, fn in events]
    if target:
        state["spriteTarget"] = target
    if speed_parameter:
        state["speedParameter"] = speed_parameter
    if curves:
        state["curves"] = curves
    return state


def death_transitions(count):
    return [{"from": "AnyState", "to": "Death%d" % n,
             "conditions": [{"parameter": "die"}, {"parameter": "dieNum", "mode": "equals", "value": n}]}
            for n in range(1, count + 1)]


def player_controller():
    art = "Player/"
    t = "ModelSprite.sprite"
    run = [art + "Run%d" % i for i in range(1, 5)]
    states = [
        frames_state("Idle", [art + "Idle"], 1, True, target=t),
        frames_state("Run", run, 0.5, True, [(0.1, "WalkPuff"), (0.35, "WalkPuff")], t, "slowFactor"),
        # One shot per cycle; the gun's rate stretches or shortens the cycle.
        frames_state("Fire", [art + "Fire", art + "Idle"], 0.4, True, [(0.02, "SpawnBullet")], t, "firingRate"),
        frames_state("Knife", [art + "Stab", art + "Idle"], 0.6, True, [(0.15, "DoKnifeDamage")], t),
        frames_state("WarCry", [art + "WarCry"], 2.8, False, [(2.7, "SetPassiveOff")], t),
        frames_state("Death1", [art + "Death1"], 0.8, False, [(0.5, "OnGroundHit")], t),
        frames_state("Death2", [art + "Death2"], 0.8, False, [(0.5, "OnGroundHit")], t),
    ]
    moving = {"parameter": "speed", "mode": "greater", "value": 0.1}
    still = {"parameter": "speed", "mode": "less", "value": 0.1}
    transitions = death_transitions(2) + [
        {"from": "AnyState", "to": "WarCry", "conditions": [{"parameter": "jkara"}]},
        {"from": "AnyState", "to": "Idle", "conditions": [{"parameter": "gunChange"}], "canTransitionToSelf": True},
        {"from": "Idle", "to": "Run", "conditions": [moving]},
        {"from": "Idle", "to": "Knife", "conditions": [{"parameter": "knife", "mode": "true"}]},
        {"from": "Idle", "to": "Fire", "conditions": [{"parameter": "fire", "mode": "true"}]},
        {"from": "Run", "to": "Idle", "conditions": [still]},
        {"from": "Fire", "to": "Run", "conditions": [moving]},
        {"from": "Fire", "to": "Knife", "conditions": [{"parameter": "knife", "mode": "true"}]},
        {"from": "Fire", "to": "Idle", "conditions": [{"parameter": "fire", "mode": "false"}]},
        {"from": "Knife", "to": "Run", "conditions": [moving]},
        {"from": "Knife", "to": "Idle", "conditions": [{"parameter": "knife", "mode": "false"}]},
        {"from": "WarCry", "to": "Idle", "exitTime": 1},
    ]
    return {
        "parameters": [
            {"name": "speed", "type": "float"}, {"name": "fire", "type": "bool"},
            {"name": "knife", "type": "bool"}, {"name": "slowFactor", "type": "float", "default": 1},
            {"name": "jkara", "type": "trigger"}, {"name": "firingRate", "type": "float", "default": 1},
            {"name": "gunIndx", "type": "int"}, {"name": "gunChange", "type": "trigger"},
            {"name": "die", "type": "trigger"}, {"name": "dieNum", "type": "int", "default": 1},
        ],
        "layers": [{"name": "Base", "defaultState": "Idle", "states": states, "transitions": transitions}],
    }


def enemy_controller(art, fire_length=0.5, shots=(0.1,)):
    """shots: the times in the firing animation at which a shell leaves; one per turn for a soldier."""
    t = "ModelSprite.sprite"
    run = [art + "Run%d" % i for i in range(1, 5)]
    states = [
        frames_state("Idle", [art + "Idle"], 1, True, target=t),
        frames_state("Fire", [art + "Fire", art + "Idle"], fire_length, False, [(s, "SpawnBullet") for s in shots], t,
                     "firingRate"),
        frames_state("Run", run, 0.5, True, [(0.1, "WalkPuff"), (0.35, "WalkPuff")], t),
        # The war-cry: its wave startles every soldier it touches, a routed one flees a few steps;
        # either ends cowering (DoJkaraUp), a frozen one for about as long as he is held.
        frames_state("Startled", [art + "Idle", art + "Cower"], 0.3, False, [(0.28, "DoJkaraUp")], t),
        frames_state("Flee1", [art + "Flee1", art + "Cower"], 0.5, False, [(0.48, "DoJkaraUp")], t),
        frames_state("Flee2", [art + "Flee2", art + "Cower"], 0.5, False, [(0.48, "DoJkaraUp")], t),
        frames_state("Cower", [art + "Cower"], 2.2, False, target=t),
        frames_state("Death1", [art + "Death1"], 0.8, False, [(0.5, "OnGroundHit")], t),
        frames_state("Death2", [art + "Death2"], 0.8, False, [(0.5, "OnGroundHit")], t),
    ]
    transitions = death_transitions(2) + [
        {"from": "AnyState", "to": "Flee1",
         "conditions": [{"parameter": "JkaraRun"}, {"parameter": "JkaraRunIndx", "mode": "equals", "value": 0}]},
        {"from": "AnyState", "to": "Flee2",
         "conditions": [{"parameter": "JkaraRun"}, {"parameter": "JkaraRunIndx", "mode": "equals", "value": 1}]},
        {"from": "AnyState", "to": "Startled", "conditions": [{"parameter": "JkaraHit"}]},
        {"from": "AnyState", "to": "Cower", "conditions": [{"parameter": "JkaraUp"}]},
        {"from": "Idle", "to": "Fire", "conditions": [{"parameter": "fire"}]},
        {"from": "Idle", "to": "Run", "conditions": [{"parameter": "move", "mode": "true"}]},
        {"from": "Fire", "to": "Idle", "exitTime": 1},
        {"from": "Run", "to": "Idle", "conditions": [{"parameter": "move", "mode": "false"}]},
        {"from": "Cower", "to": "Run", "conditions": [{"parameter": "move", "mode": "true"}]},
        {"from": "Cower", "to": "Idle", "exitTime": 1},
    ]
    return {
        "parameters": [
            {"name": "fire", "type": "trigger"}, {"name": "gunIndx", "type": "int"},
            {"name": "firingRate", "type": "float", "default": 1}, {"name": "move", "type": "bool"},
            {"name": "JkaraRun", "type": "trigger"}, {"name": "JkaraRunIndx", "type": "int"},
            {"name": "JkaraUp", "type": "trigger"}, {"name": "JkaraHit", "type": "trigger"},
            {"name": "die", "type": "trigger"},
            {"name": "dieNum", "type": "int", "default": 1},
        ],
        "layers": [{"name": "Base", "defaultState": "Idle", "states": states, "transitions": transitions}],
    }


def flash_controller(kind):
    hidden = [{"property": "alpha", "keys": [[0, 0]]}]
    shown = [{"property": "alpha", "keys": [[0, 1], [0.08, 1], [0.1, 0]]}]
    sprites = ["Effects/MuzzleFlash/%s1" % kind, "Effects/MuzzleFlash/%s2" % kind]
    return {
        "parameters": [{"name": "flshspeed", "type": "float", "default": 1}],
        "layers": [{"name": "Base", "defaultState": "Off", "states": [
            frames_state("Off", [], 1, True, curves=hidden),
            frames_state("flash", sprites, 0.1, False, speed_parameter="flshspeed", curves=shown),
        ], "transitions": [{"from": "flash", "to": "Off", "exitTime": 1}]}],
    }


def oneshot_controller(sprites, length):
    return {"parameters": [], "layers": [{"name": "Base", "states": [
        frames_state("Play", sprites, length, False,
                     curves=[{"property": "alpha", "keys": [[0, 1], [length * 0.7, 1], [length, 0]]}])]}]}


def loop_controller(sprites, length):
    return {"parameters": [], "layers": [{"name": "Base", "states": [
        frames_state("DefaultState", sprites, length, True)]}]}


# ---- guns

FLASH = {0: "Small", 1: "Long", 2: "Long", 3: "Wide", 4: "Rocket"}
AMMO = {0: "playerBullet", 1: "playerBullet", 2: "playerBullet", 3: "playerPellet", 4: "playerRocket"}
SOUND = {0: "PistolShot", 1: "RifleShot", 2: "MachineGunLoop", 3: "ShotgunShot", 4: "LauncherShot"}
# id: (muzzle distance, firing rate)
GUNS = {1: (0.47, 1.0), 5: (0.63, 0.8), 11: (0.91, 0.9), 15: (0.94, 1.6), 21: (0.97, 2.2),
        23: (1.00, 2.6), 31: (0.84, 0.7), 35: (0.94, 0.8), 41: (0.97, 0.6), 45: (0.88, 0.5)}
SOUND_OVERRIDE = {15: "AssaultLoop", 21: "SmgLoop"}
MUZZLE_HEIGHT = 0.5


def gun(gid, enemy=False):
    """A gun by id; an enemy's copy fires the enemies' orange shells."""
    family = gid // 10
    muzzle, rate = GUNS[gid]
    sound = SOUND_OVERRIDE.get(gid, SOUND[family])
    # Only the player's automatic guns loop: the player silences his gun when he runs or loses his
    # target, but nobody silences an enemy's, whose rattle then plays once per burst.
    loop = sound.endswith("Loop") and not enemy
    shell = "Effects/Shells/Shotgun" if family == 3 else "Effects/Shells/Brass"
    return {"root": {
        "name": "Gun%02d" % gid,
        "position": [0, MUZZLE_HEIGHT, 0],
        "components": [
            {"component": "AudioSource", "clip": "Audio/Guns/" + sound, "loop": loop, "volume": 0.7},
            {"component": "GunSound"},
            {"component": "Gun", "firingLoc": ref("Muzzle"), "ammoName": "enemyShell" if enemy else AMMO[family],
             "ShellLoc": ref("ShellPort"),
             "gunShell": prefab(shell), "shellVel": 2.5, "gunFlash": ref("Muzzle/Flash:Animator"),
             "flashSpeed": 1, "fireStraight": False, "firingRate": rate},
        ],
        "children": [
            sprite_child("Sprite", "Guns/Gun%d" % gid, 2),
            {"name": "Muzzle", "position": [0, 0, muzzle], "children": [
                {"name": "Flash", "position": [0, 0, 0.2], "rotation": FLAT, "components": [
                    {"component": "SpriteRenderer", "sortingOrder": 3},
                    {"component": "Animator", "controller": "Anim/MuzzleFlash%s" % FLASH[family]}]}]},
            {"name": "ShellPort", "position": [0.05, 0, 0.1], "rotation": [0, 90, 0]},
        ]}}


def post_gun():
    """The machine-gun post: its own gun, fixed in the sandbag ring, firing enemy shells from a muzzle
    past its own 2x2 collider (inside it, a shell would burst as it leaves). The root is
    named as a machine gun (id 21), since a gun's id and family are read from its name."""
    return {"root": {
        "name": "Gun21", "layer": 10,
        "components": [
            {"component": "BoxCollider", "size": [2, 1, 2]},
            {"component": "AudioSource", "clip": "Audio/Guns/MachineGunLoop", "loop": False, "volume": 0.6},
            {"component": "GunSound"},
            {"component": "Gun", "firingLoc": ref("Muzzle"), "ammoName": "enemyShell", "ShellLoc": ref("Muzzle"),
             "shellVel": 0, "gunFlash": ref("Muzzle/Flash:Animator"), "firingRate": 1},
            {"component": "VarnGunMachineEnemy", "firingRate": 0.25, "NumOfFires": 3, "FiringGap": 2.5},
        ],
        "children": [
            sprite_child("Base", "Ground/MgPost/Base", 1),
            sprite_child("GunSprite", "Ground/MgPost/Gun", 2, position=[0, 0.3, 0]),
            {"name": "Muzzle", "position": [0, MUZZLE_HEIGHT, 1.15], "children": [
                {"name": "Flash", "position": [0, 0, 0.2], "rotation": FLAT, "components": [
                    {"component": "SpriteRenderer", "sortingOrder": 3},
                    {"component": "Animator", "controller": "Anim/MuzzleFlashLong"}]}]},
        ]}}


# ---- bullets, explosions, effects

def bullet(name, sprite, trail, speed, blast, distance, on_end, radius, trail_colour):
    return {"root": {
        "name": name, "active": False,
        "components": [
            {"component": "Body", "kinematic": True, "useGravity": False},
            {"component": "SphereCollider", "isTrigger": True, "radius": radius},
            {"component": "TrailRenderer", "time": 0.2, "facing": "Ground", "sortingOrder": 3,
             "startWidth": radius * 1.6, "endWidth": 0,
             "startColor": trail_colour, "endColor": trail_colour[:7] + "00", "minVertexDistance": 0.1},
            {"component": "Bullet", "speed": speed, "explosionName": blast, "DisToTravel": distance,
             "trail": ref("."), "ExplosionOnEnd": on_end, "ExplosionDis": 5},
        ],
        "children": [sprite_child("Sprite", sprite, 4)],
    }}


def explosion(name, layer, frames, damage, radius, mark=None, sound=None, stay=0.6, live=0.25, shake=0):
    children = [{"name": "Visual", "rotation": FLAT, "components": [
        {"component": "SpriteRenderer", "sortingOrder": 5},
        {"component": "Animator", "controller": "Anim/" + name}]}]
    components = [
        {"component": "Body", "kinematic": True, "useGravity": False},
        {"component": "SphereCollider", "isTrigger": True, "radius": radius},
    ]
    if sound:
        components.append({"component": "AudioSource", "clip": sound, "playOnAwake": True, "volume": 0.8})
    explosion_fields = {"component": "Explosion", "damage": damage, "colder": ref(".:SphereCollider"),
                        "rb": ref("."), "deactivationTime": stay, "colliderDeativationTime": live}
    if shake:
        explosion_fields["shake"] = shake
    if mark:
        children.append(sprite_child("Mark", mark, -1, active=False))
        explosion_fields["WarningCircle"] = ref("Mark")
    components.append(explosion_fields)
    write("Anim/%s.anim.json" % name, oneshot_controller(frames, stay))
    return {"root": {"name": name, "layer": layer, "active": False, "components": components,
                     "children": children}}


def shell(name, sprite):
    return {"root": {"name": name, "layer": 5, "components": [
        {"component": "Body", "useGravity": True, "friction": 2},
        {"component": "BoxCollider", "size": [0.12, 0.12, 0.25]}],
        "children": [sprite_child("Sprite", sprite, 1)]}}


# ---- characters

# Characters are drawn larger than their frames so that they read on a phone: the picture, the
# shadow and the hand that holds the gun; the collider keeps its size.
DRAWN = {"soldier": 1.4, "general": 1.25, "boss": 1.2}


def scaled(point, by):
    return [round(v * by, 3) if v else 0 for v in point]

def shadow(follow, dest, scale=1.0):
    return {"name": "Shadow", "position": [0, 0.01, 0], "rotation": FLAT, "scale": [scale, scale, scale],
            "components": [{"component": "SpriteRenderer", "sprite": "Shadows/Human", "sortingOrder": 0,
                            "color": [1, 1, 1, 0.6]},
                           {"component": "HumanShadow", "followPoint": ref(follow), "dest": ref(dest)}]}


def model(animator_type, controller, first_frame, extra_fields=None, scale=1.0):
    glue = {"component": animator_type, "numDeathAni": 2, "walkPuff": ref("Model/Puff:ParticleSystem"),
            "dustPuffLoc": ref("Model")}
    glue.update(extra_fields or {})
    return {"name": "Model", "components": [
        {"component": "Animator", "controller": controller},
        {"component": "ModelSprite", "sprite": first_frame, "body": ref("Model/Body:SpriteRenderer")},
        glue],
        "children": [
            {"name": "Body", "rotation": FLAT, "scale": [scale, scale, scale], "components": [
                {"component": "SpriteRenderer", "sprite": first_frame, "sortingOrder": 2, "shadow": True}]},
            {"name": "Puff", "components": [
                {"component": "ParticleSystem", "duration": 0.1, "loop": False, "playOnEnable": False,
                 "facing": "Ground", "sortingOrder": 2, "startLifetime": [0.3, 0.5], "startSpeed": [0.3, 0.8], "startSize": [0.2, 0.35],
                 "startColorA": "#c2b280aa", "startColorB": "#8a6f47aa", "emissionRate": 0,
                 "bursts": [{"time": 0, "count": 3}], "colorOverLifeEnd": [1, 1, 1, 0], "shape": "Circle",
                 "sprite": "Effects/Dust/Puff1", "simulationSpace": "World"}]},
        ]}


HIT_SOUNDS = ["Audio/Battle/Hit%d" % i for i in range(1, 5)]
DIE_SOUNDS = ["Audio/Battle/Die%d" % i for i in range(1, 5)]


# A soldier's or the general's bar above him; the boss's is pinned at the top of the screen.
ENEMY_BAR = {"component": "HealthBarHandler", "barPrefab": {"prefab": "UI/EnemyHealthBar"}}


def player():
    return {"root": {
        "name": "VarnPlayer", "layer": 8,
        "components": [
            {"component": "CharacterController", "radius": 0.42},
            {"component": "Destructable", "hitPoints": 100},
            {"component": "GunHandler", "gunParent": ref("Hand"), "knife": ref("Knife")},
            {"component": "AudioSource", "volume": 0.8},
            {"component": "BattleSound", "HitSounds": HIT_SOUNDS, "DieSounds": DIE_SOUNDS},
            {"component": "VarnPlayer", "moveSpeed": 5, "turnSpeed": 8, "HitTarget": {"HitLoc": ref("HitLoc")},
             "playerAnimator": ref("Model:VarnPlayerAnimator"), "walkSound": ref("Steps:SoundElement")},
            {"component": "HealthBarHandler", "barPrefab": {"prefab": "UI/HealthBar"}},
            {"component": "HitFlash", "body": ref("Model/Body:SpriteRenderer"), "hurtFeedback": True},
        ],
        "children": [
            model("VarnPlayerAnimator", "Anim/Player", "Player/Idle", scale=DRAWN["soldier"]),
            {"name": "Hand", "position": scaled([0.156, 0, 0.281], DRAWN["soldier"]),
             "children": [prefab_child("Guns/Gun1", "Gun01")]},
            {"name": "Knife", "position": [0.35, 0.5, 1.05], "active": False, "children": [
                sprite_child("Sprite", "Player/Knife", 3)]},
            {"name": "HitLoc", "position": [0, MUZZLE_HEIGHT, 0]},
            {"name": "Steps", "components": [
                {"component": "AudioSource", "clip": "Audio/Player/FootstepsLoop", "loop": True, "volume": 0.5},
                {"component": "SoundElement"}]},
            shadow(".", ".", DRAWN["soldier"]),
        ]}}


def prefab_child(path, name):
    return {"prefab": path, "name": name}


MISSION_GUNS = {0: {"Rifleman": 11, "Gunner": 21, "Grenadier": 41, "Sentry": 15},
                1: {"Rifleman": 15, "Gunner": 23, "Grenadier": 41, "Sentry": 21},
                2: {"Rifleman": 15, "Gunner": 23, "Grenadier": 45, "Sentry": 23}}
SOLDIER_HP = {"Rifleman": 20, "Gunner": 30, "Grenadier": 25, "Sentry": 35}
# Template digits index the soldier folder in name order: 0 Grenadier, 1 Gunner, 2 Rifleman, 3 Sentry.
# The line soldiers wait passive for the general to wake their group; the Sentry is the boss's
# escort, and since nobody wakes the boss stage's soldiers he is awake from the start.
SOLDIER_KINDS = ("Grenadier", "Gunner", "Rifleman", "Sentry")
AWAKE_KINDS = {"Sentry"}
# A machine gunner fires two shells a turn, an escort three; the others one.
SOLDIER_FIRE = {"Gunner": {"shots": (0.1, 0.3)}, "Sentry": {"fire_length": 0.7, "shots": (0.1, 0.3, 0.5)}}
BOSS_HP = {0: 300, 1: 400, 2: 400}  # the first boss a little weaker
# The boss fires a burst per turn, each shell aimed where the player is by then: three shells in
# the first mission, four later.
BOSS_FIRE = {0: {"fire_length": 1.2, "shots": (0.1, 0.5, 0.9)},
             1: {"fire_length": 1.5, "shots": (0.1, 0.45, 0.8, 1.15)},
             2: {"fire_length": 1.5, "shots": (0.1, 0.45, 0.8, 1.15)}}


def enemy(mission, kind_path, name, gun_id, hit_points, scale, grip, extra_components, walker=None,
          passive=True, extra_children=None, fire=None, drawn=1.0):
    art = "Enemies/Lvl%d/%s/" % (mission, kind_path)
    controller = "Anim/Enemies/Lvl%d/%s" % (mission, kind_path.replace("/", ""))
    write(controller + ".anim.json", enemy_controller(art, **(fire or {})))
    components = [{"component": "SphereCollider", "radius": 0.42 * scale}]
    if walker:
        components.append({"component": "GridWalker", "moveSpeed": walker, "rotSpeed": 6})
    components += [
        {"component": "GunHandler", "gunParent": ref("Hand")},
        {"component": "AudioSource", "volume": 0.8},
        {"component": "BattleSound", "HitSounds": HIT_SOUNDS, "DieSounds": DIE_SOUNDS},
        {"component": "VarnEnemy", "hitPoints": hit_points, "HitTarget": {"HitLoc": ref("HitLoc")},
         "enemyAnimator": ref("Model:VarnEnemyAnimator"), "turnSpeed": 8, "Passive": passive},
    ] + extra_components + [{"component": "HitFlash", "body": ref("Model/Body:SpriteRenderer")}]
    children = [
        model("VarnEnemyAnimator", controller, art + "Idle", {"gunIndex": gun_id // 10}, round(scale * drawn, 3)),
        {"name": "Hand", "position": scaled([grip[0], 0, grip[1]], drawn),
         "children": [prefab_child("Enemies/Guns/Gun%d" % gun_id, "Gun%02d" % gun_id)]},
        {"name": "HitLoc", "position": [0, MUZZLE_HEIGHT, 0]},
        shadow(".", ".", round(scale * drawn, 3)),
    ] + (extra_children or [])
    return {"root": {"name": name, "layer": 9, "components": components, "children": children}}


def main():
    write("Anim/Player.anim.json", player_controller())
    for kind in sorted(set(FLASH.values())):
        write("Anim/MuzzleFlash%s.anim.json" % kind, flash_controller(kind))
    write("Anim/MineBlink.anim.json", loop_controller(["Ground/Mines/Mine", "Ground/Mines/MineBlink"], 1))
    for gid in GUNS:
        write("Guns/Gun%d.prefab.json" % gid, gun(gid))
        write("Enemies/Guns/Gun%d.prefab.json" % gid, gun(gid, enemy=True))
    write("Ground/MgPost/MgPost.prefab.json", post_gun())
    write("Ground/Mines/Mine.prefab.json", {"root": {
        "name": "Mine", "layer": 12,
        "components": [{"component": "SphereCollider", "isTrigger": True, "radius": 0.35}, {"component": "Mine"}],
        "children": [{"name": "Sprite", "rotation": FLAT, "components": [
            {"component": "SpriteRenderer", "sprite": "Ground/Mines/Mine", "sortingOrder": 1},
            {"component": "Animator", "controller": "Anim/MineBlink"},
            {"component": "RandomAnimatorStart"}]}]}})

    write("Effects/Bullets/PlayerBullet.prefab.json",
          bullet("PlayerBullet", "Effects/Bullets/PlayerBullet", "PlayerTrail", 22, "playerImpact", 12, False, 0.1,
                 "#fff6b0cc"))
    write("Effects/Bullets/Pellet.prefab.json",
          bullet("Pellet", "Effects/Bullets/Pellet", "PlayerTrail", 20, "playerImpact", 7, False, 0.12, "#fff6b0aa"))
    write("Effects/Bullets/Rocket.prefab.json",
          bullet("Rocket", "Effects/Bullets/Rocket", "SmokeTrail", 14, "playerRocketBlast", 12, True, 0.15,
                 "#b0b0b0cc"))
    write("Effects/Bullets/EnemyBullet.prefab.json",
          bullet("EnemyBullet", "Effects/Bullets/EnemyBullet", "EnemyTrail", 14, "enemyBlast", 16, True, 0.15,
                 "#ff8c1acc"))

    write("Effects/Explosions/Impact.prefab.json",
          explosion("Impact", 1, ["Effects/Explosions/Impact%d" % i for i in range(1, 4)], 5, 0.5,
                    sound="Audio/Impacts/Bullet1", stay=0.3, live=0.15))
    write("Effects/Explosions/RocketBlast.prefab.json",
          explosion("RocketBlast", 1, ["Effects/Explosions/Rocket%d" % i for i in range(1, 5)], 12, 1.4,
                    mark="Effects/Marks/Scorch", sound="Audio/Explosions/Medium", stay=0.6, live=0.3, shake=4))
    write("Effects/Explosions/Shell.prefab.json",
          explosion("Shell", 2, ["Effects/Explosions/Shell%d" % i for i in range(1, 5)], 4, 0.9,
                    mark="Effects/Marks/ShellMark", sound="Audio/Explosions/Small", stay=0.6, live=0.3))
    write("Effects/Explosions/Big.prefab.json",
          explosion("Big", 3, ["Effects/Explosions/Big%d" % i for i in range(1, 6)], 30, 2.2,
                    mark="Effects/Marks/Scorch", sound="Audio/Explosions/Big", stay=1.0, live=0.4, shake=10))

    write("Effects/Shells/Brass.prefab.json", shell("Brass", "Effects/Shells/Brass"))
    write("Effects/Shells/Shotgun.prefab.json", shell("Shotgun", "Effects/Shells/Shotgun"))
    write("Effects/Marks/Target.prefab.json", {"root": {
        "name": "Target", "position": [0, 0.02, 0], "rotation": FLAT, "components": [
            {"component": "SpriteRenderer", "sprite": "Effects/Marks/Target", "sortingOrder": 1}]}})

    write("Player/VarnPlayer.prefab.json", player())
    for mission in range(3):
        guns = MISSION_GUNS[mission]
        for kind in SOLDIER_KINDS:
            write("Enemies/Lvl%d/Soldier/%s.prefab.json" % (mission, kind),
                  enemy(mission, "Soldier/" + kind, kind, guns[kind], SOLDIER_HP[kind], 1.0, (0.156, 0.281),
                        [{"component": "VarnEnemySoldier"}, ENEMY_BAR], walker=4, passive=kind not in AWAKE_KINDS,
                        fire=SOLDIER_FIRE.get(kind), drawn=DRAWN["soldier"]))
        write("Enemies/Lvl%d/Gen/EnemyGen%d.prefab.json" % (mission, mission),
              enemy(mission, "Gen", "EnemyGen", guns["Rifleman"], 60, 1.1, (0.172, 0.309),
                    [{"component": "VarnEnemyGeneral", "gridWalker": ref(".:GridWalker"),
                      "animator": ref("Model:Animator")}, ENEMY_BAR], walker=4.5, passive=False,
                    drawn=DRAWN["general"]))
        write("Enemies/Lvl%d/Boss/EnemyBoss%d.prefab.json" % (mission, mission),
              enemy(mission, "Boss", "EnemyBoss", guns["Gunner"], BOSS_HP[mission], 1.45, (0.227, 0.408),
                    [{"component": "VarnEnemyBoss", "enemy": ref(".:VarnEnemy")},
                     {"component": "HealthBarHandler", "barPrefab": {"prefab": "UI/BossBar"}, "fixedBarUIPos": True}],
                    passive=False, fire=BOSS_FIRE[mission], drawn=DRAWN["boss"]))


if __name__ == "__main__":
    if len(sys.argv) > 1:
        ROOT = sys.argv[1]
    main()
