#!/usr/bin/env python3
"""Writes every character frame of the game as SVG under assets/resources.

Characters share one body, drawn from the top at 64 px per world unit and facing the top
of the picture; each kind only changes colours, headgear and kit, and each frame only
moves hands, elbows, feet and the torso. Keeping them in one place keeps the cast
consistent: edit the parts or the poses here and run the script again.

    scripts/art/characters.py [RESOURCES_DIR]
"""

import math
import os
import re
import sys

OUTLINE = "#1d2124"
BRASS = "#c9a23a"
GOLD = "#d4a93c"
GRENADE = "#3d4a2a"

# ---------------------------------------------------------------- palettes

RIM = "#f4f1e6"  # a light rim outside the dark outline: one of the two shows on any ground
RIM_WIDTH = 2.5

# Side colours that stand out from all three grounds (olive, sand, snow and their roads): the
# player in bright blue, the enemy in brick red whatever the mission; a mission shows in the
# enemies' headgear, packs and trousers. tests/assets_art checks each against each ground.
PLAYER = dict(
    uniform="#1f6fc8", dark="#17529a", light="#4a93e0", gear="#2f3a40", gearLight="#46555e",
    skin="#c8956a", head="#17529a", headDark="#103c72", boots="#2a2e31", accent="#bfe0ff",
    trousers="#1d5ca8")

ENEMY = dict(uniform="#c0392b", dark="#8e2a20", light="#d9574a", skin="#b98a5f", boots="#2b2b33",
             accent="#2b2b33", trousers="#8e2a20")

MISSION = [
    dict(ENEMY, gear="#5a4a32", gearLight="#7a6444", head="#8e2a20", headDark="#5e1a14",
         sand="#c2b280"),
    dict(ENEMY, gear="#4a3420", gearLight="#6a4c30", head="#8e2a20", headDark="#5e1a14",
         sand="#e9d8a6"),
    dict(ENEMY, gear="#2f3b45", gearLight="#46555e", head="#8e2a20", headDark="#5e1a14",
         sand="#e8eef2"),
]

# ---------------------------------------------------------------- kinds

def soldier_kinds(m):
    p = MISSION[m]
    rifle_head = ["helmet", "havelock", "fur"][m]
    grenadier_head = ["beret", "wrap", "hood"][m]
    return {
        "Rifleman": dict(pal=p, head=rifle_head, kit=["pack", "pouches"], width=29),
        "Gunner": dict(pal=p, head="helmetBand", kit=["bigpack", "belt"], width=31),
        "Grenadier": dict(pal=p, head=grenadier_head, kit=["satchel", "grenades"], width=29),
        "Sentry": sentry_kind(m),
    }


def sentry_kind(m):
    """The boss's escort: the boss's dark kit with a lighter plate, a banded helmet."""
    p = dict(boss_kind(m)["pal"])
    p["head"], p["headDark"] = p["gear"], OUTLINE
    return dict(pal=p, head="helmetBand", kit=["pack", "armor"], width=30)


def general_kind(m):
    p = dict(MISSION[m])
    p["uniform"], p["light"], p["dark"] = "#7a1f3a", "#a02c4a", "#5a1229"
    p["trousers"] = "#5a1229"
    p["head"] = p["uniform"]
    p["accent"] = ENEMY["accent"]
    return dict(pal=p, head="cap", kit=["epaulettes", "sash"] + (["collar"] if m == 2 else []),
                width=28)


def boss_kind(m):
    p = dict(MISSION[m])
    p["uniform"], p["light"], p["gear"], p["gearLight"] = "#6e1c18", "#8e2a20", "#2b2b33", "#46464f"
    p["head"], p["headDark"] = p["gear"], OUTLINE
    p["trousers"] = p["gear"]
    p["accent"] = ENEMY["accent"]
    return dict(pal=p, head="bosshelm", kit=["armor", "bigpack"], width=30)


PLAYER_KIND = dict(pal=PLAYER, head="helmetPlayer", kit=["pack", "vest"], width=29)

# ---------------------------------------------------------------- poses
# Points in the 128 x 128 frame; the body's centre is (64, 64) and it faces up.
# hand R is the gun grip in the holding poses (the gun sprite's centre goes there).

GRIP_R, GRIP_L = (74, 46), (72, 28)


def hold(dy=0, rot=0.0, feet=((54, 66), (74, 66))):
    return dict(handR=(GRIP_R[0], GRIP_R[1] + dy), handL=(GRIP_L[0], GRIP_L[1] + dy),
                elbowR=(86, 58 + dy), elbowL=None, feet=feet, rot=rot, dy=0)


def run(i):
    # A four-beat stride: left foot ahead, passing, right foot ahead, passing.
    feet = [((52, 44), (76, 88)), ((53, 62), (75, 72)), ((52, 88), (76, 44)), ((53, 72), (75, 62))][i]
    rot = [5.0, 0.0, -5.0, 0.0][i]
    pose = hold(rot=rot, feet=feet)
    pose["bob"] = [0, 1, 0, 1][i]
    return pose


def stab():
    return dict(handR=(80, 16), handL=(44, 44), elbowR=None, elbowL=(34, 60),
                feet=((52, 50), (78, 80)), rot=-12.0, dy=-2)


def warcry():
    return dict(handR=(90, 24), handL=(38, 24), elbowR=(100, 46), elbowL=(28, 46),
                feet=((48, 70), (80, 70)), rot=0.0, dy=2, shout=True)


def cower():
    return dict(handR=(70, 52), handL=(58, 52), elbowR=(90, 46), elbowL=(38, 46),
                feet=((54, 70), (74, 70)), rot=0.0, dy=3, narrow=3)


def flee(i):
    if i == 0:
        return dict(handR=(96, 30), handL=(32, 30), elbowR=(96, 50), elbowL=(32, 50),
                    feet=((52, 42), (76, 90)), rot=8.0, dy=0)
    return dict(handR=(70, 50), handL=(20, 76), elbowR=(92, 44), elbowL=(30, 62),
                feet=((52, 90), (76, 42)), rot=-10.0, dy=0)


# Hand points for docs/ART.md (gun grip and knife).
POINTS = dict(grip=GRIP_R, knife=(80, 16))

# ---------------------------------------------------------------- drawing helpers


def f(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def limb(points, color, w, sw):
    """An outlined rounded limb through the points."""
    d = "M" + " L".join(f"{f(x)} {f(y)}" for x, y in points)
    return (f'<path d="{d}" fill="none" stroke="{OUTLINE}" stroke-width="{f(w + 2 * sw)}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{f(w)}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


def shape(tag, sw, fill, **attrs):
    a = " ".join(f'{k.replace("_", "-")}="{f(v) if isinstance(v, (int, float)) else v}"'
                 for k, v in attrs.items())
    return f'<{tag} {a} fill="{fill}" stroke="{OUTLINE}" stroke-width="{f(sw)}" stroke-linejoin="round"/>'


def flat(tag, fill, **attrs):
    a = " ".join(f'{k.replace("_", "-")}="{f(v) if isinstance(v, (int, float)) else v}"'
                 for k, v in attrs.items())
    return f'<{tag} {a} fill="{fill}"/>'


def rotate_point(p, deg, c=(64, 64)):
    a = math.radians(deg)
    x, y = p[0] - c[0], p[1] - c[1]
    return (c[0] + x * math.cos(a) - y * math.sin(a), c[1] + x * math.sin(a) + y * math.cos(a))

# ---------------------------------------------------------------- parts


def boot(p, pal, sw):
    return shape("ellipse", sw, pal["boots"], cx=p[0], cy=p[1], rx=7, ry=10)


def head(kind, c, sw, rot=0.0):
    pal, h = kind["pal"], kind["head"]
    x, y = c
    out = []
    if h in ("helmet", "helmetBand", "helmetPlayer"):
        out.append(shape("circle", sw, pal["head"], cx=x, cy=y, r=13))
        out.append(flat("circle", pal["headDark"], cx=x + 1.5, cy=y + 1.5, r=9, opacity=0.45))
        out.append(flat("ellipse", "#ffffff", cx=x - 4, cy=y - 5, rx=4.5, ry=3, opacity=0.25))
        if h == "helmetBand":
            out.append(f'<circle cx="{f(x)}" cy="{f(y)}" r="10.5" fill="none" stroke="{pal["accent"]}" stroke-width="3"/>')
        if h == "helmetPlayer":
            out.append(f'<path d="M{f(x - 11)} {f(y + 2)} A11 11 0 0 1 {f(x + 11)} {f(y + 2)}" fill="none" '
                       f'stroke="{pal["accent"]}" stroke-width="2.5" stroke-linecap="round"/>')
    elif h == "havelock":
        out.append(shape("path", sw, pal["light"],
                         d=f"M{f(x - 12)} {f(y)} L{f(x - 14)} {f(y + 14)} Q{f(x)} {f(y + 20)} {f(x + 14)} {f(y + 14)} L{f(x + 12)} {f(y)} Z"))
        out.append(shape("circle", sw, pal["head"], cx=x, cy=y - 1, r=12))
        out.append(shape("path", sw, pal["headDark"],
                         d=f"M{f(x - 9)} {f(y - 9)} Q{f(x)} {f(y - 22)} {f(x + 9)} {f(y - 9)} Z"))
    elif h == "fur":
        pts = []
        for i in range(16):
            a = 2 * math.pi * i / 16
            r = 13.5 if i % 2 == 0 else 11.5
            pts.append(f"{f(x + r * math.cos(a))} {f(y + r * math.sin(a))}")
        out.append(shape("path", sw, pal["gear"], d="M" + " L".join(pts) + " Z"))
        out.append(flat("circle", pal["head"], cx=x, cy=y, r=8.5))
        out.append(flat("circle", pal["accent"], cx=x, cy=y - 9, r=2.5))
    elif h == "beret":
        out.append(shape("circle", sw, pal["dark"], cx=x, cy=y, r=11))
        out.append(shape("ellipse", sw, pal["accent"], cx=x + 3, cy=y - 1, rx=12, ry=10.5))
        out.append(flat("circle", GOLD, cx=x - 5, cy=y - 6, r=2))
    elif h == "wrap":
        out.append(shape("circle", sw, pal["accent"], cx=x, cy=y, r=12.5))
        out.append(f'<path d="M{f(x - 10)} {f(y - 5)} Q{f(x)} {f(y + 2)} {f(x + 10)} {f(y - 5)} M{f(x - 11)} {f(y + 3)} Q{f(x)} {f(y + 9)} {f(x + 11)} {f(y + 3)}" '
                   f'fill="none" stroke="#6e2c22" stroke-width="2"/>')
        out.append(shape("path", sw, pal["accent"],
                         d=f"M{f(x + 4)} {f(y + 11)} L{f(x + 8)} {f(y + 22)} L{f(x + 13)} {f(y + 19)} L{f(x + 10)} {f(y + 9)} Z"))
    elif h == "hood":
        out.append(shape("path", sw, pal["uniform"],
                         d=f"M{f(x - 14)} {f(y + 4)} Q{f(x - 15)} {f(y - 15)} {f(x)} {f(y - 15)} Q{f(x + 15)} {f(y - 15)} {f(x + 14)} {f(y + 4)} Q{f(x)} {f(y + 12)} {f(x - 14)} {f(y + 4)} Z"))
        out.append(f'<path d="M{f(x - 10)} {f(y - 8)} Q{f(x)} {f(y - 14)} {f(x + 10)} {f(y - 8)}" fill="none" '
                   f'stroke="{pal["gear"]}" stroke-width="3.5" stroke-linecap="round"/>')
        out.append(flat("circle", pal["dark"], cx=x, cy=y + 1, r=6, opacity=0.6))
    elif h == "cap":
        out.append(shape("path", sw, OUTLINE,
                         d=f"M{f(x - 10)} {f(y - 8)} Q{f(x)} {f(y - 21)} {f(x + 10)} {f(y - 8)} Z"))
        out.append(shape("circle", sw, pal["head"], cx=x, cy=y, r=13))
        out.append(f'<circle cx="{f(x)}" cy="{f(y)}" r="10.5" fill="none" stroke="{pal["accent"]}" stroke-width="3.5"/>')
        out.append(flat("circle", pal["light"], cx=x, cy=y, r=7))
        out.append(shape("path", sw * 0.6, GOLD, d=f"M{f(x)} {f(y - 14)} l3 3 l-3 3 l-3 -3 Z"))
    elif h == "bosshelm":
        out.append(shape("circle", sw, pal["head"], cx=x, cy=y, r=14))
        out.append(shape("path", sw, "#3a4046",
                         d=f"M{f(x - 11)} {f(y - 6)} Q{f(x)} {f(y - 19)} {f(x + 11)} {f(y - 6)} L{f(x + 8)} {f(y - 2)} Q{f(x)} {f(y - 9)} {f(x - 8)} {f(y - 2)} Z"))
        out.append(flat("rect", pal["accent"], x=x - 2.5, y=y - 4, width=5, height=16, opacity=0.95))
        out.append(flat("ellipse", "#ffffff", cx=x - 5, cy=y + 3, rx=3, ry=2, opacity=0.2))
    return out


def torso(kind, pose, sw):
    pal, kit = kind["pal"], kind["kit"]
    w = kind["width"] - pose.get("narrow", 0)
    cy = 66
    out = []
    # Kit behind the shoulders.
    if "pack" in kit:
        out.append(shape("rect", sw, pal["gear"], x=50, y=70, width=28, height=16, rx=4))
        out.append(flat("rect", pal["gearLight"], x=53, y=72, width=22, height=4, rx=2))
    if "bigpack" in kit:
        out.append(shape("rect", sw, pal["gear"], x=46, y=70, width=36, height=20, rx=3))
        out.append(flat("rect", pal["gearLight"], x=49, y=73, width=30, height=5, rx=2))
        out.append(shape("rect", sw * 0.75, pal["dark"], x=60, y=82, width=8, height=6, rx=1))
    if "satchel" in kit:
        out.append(shape("rect", sw, pal["gear"], x=32, y=66, width=14, height=18, rx=3))
    # Shoulders.
    out.append(shape("ellipse", sw, pal["uniform"], cx=64, cy=cy, rx=w, ry=13))
    out.append(flat("ellipse", pal["light"], cx=64, cy=cy - 5, rx=w - 7, ry=5, opacity=0.7))
    if "collar" in kit:
        out.append(shape("ellipse", sw, "#8a7560", cx=64, cy=cy + 1, rx=19, ry=10))
    if "vest" in kit:
        out.append(shape("path", sw, pal["gear"],
                         d="M46 58 Q64 52 82 58 L84 70 Q64 78 44 70 Z"))
        out.append(flat("rect", pal["gearLight"], x=50, y=60, width=8, height=6, rx=1.5))
        out.append(flat("rect", pal["gearLight"], x=70, y=60, width=8, height=6, rx=1.5))
    if "pouches" in kit:
        out.append(shape("rect", sw * 0.75, pal["gear"], x=47, y=55, width=9, height=7, rx=1.5))
        out.append(shape("rect", sw * 0.75, pal["gear"], x=72, y=55, width=9, height=7, rx=1.5))
    if "belt" in kit:
        out.append(f'<path d="M42 58 L86 74" fill="none" stroke="{OUTLINE}" stroke-width="7" stroke-linecap="round"/>')
        out.append(f'<path d="M42 58 L86 74" fill="none" stroke="{BRASS}" stroke-width="4" '
                   f'stroke-dasharray="3 2" stroke-linecap="butt"/>')
    if "grenades" in kit:
        for gx in (48, 56, 72, 80):
            out.append(shape("circle", sw * 0.75, GRENADE, cx=gx, cy=56, r=3.5))
    if "sash" in kit:
        out.append(f'<path d="M44 58 L84 74" fill="none" stroke="{pal["accent"]}" stroke-width="6" stroke-linecap="round"/>')
        out.append(shape("circle", sw * 0.6, GOLD, cx=52, cy=57, r=2.5))
        out.append(shape("circle", sw * 0.6, GOLD, cx=58, cy=56, r=2.5))
    if "epaulettes" in kit:
        for ex in (64 - w + 6, 64 + w - 6):
            out.append(shape("ellipse", sw * 0.75, GOLD, cx=ex, cy=cy - 1, rx=6, ry=4))
    if "armor" in kit:
        for ex in (64 - w + 5, 64 + w - 5):
            out.append(shape("ellipse", sw, pal["gearLight"], cx=ex, cy=cy, rx=9, ry=10))
            out.append(flat("rect", pal["accent"], x=ex - 5, y=cy - 2, width=10, height=3))
        out.append(shape("path", sw, "#3a4046", d="M50 56 Q64 50 78 56 L76 62 Q64 58 52 62 Z"))
    return out, w


def standing(kind, pose, sw):
    pal = kind["pal"]
    rot = pose.get("rot", 0.0)
    dy = pose.get("dy", 0) + pose.get("bob", 0)
    out = [boot(p, pal, sw) for p in pose["feet"]]
    body, w = torso(kind, pose, sw)
    out.append(f'<g transform="translate(0 {f(dy)}) rotate({f(rot)} 64 64)">' + "".join(body) + "</g>")
    # Arms: shoulders follow the torso's turn; hands stay where the pose puts them.
    sR = rotate_point((64 + w - 5, 62), rot)
    sL = rotate_point((64 - w + 5, 62), rot)
    sR, sL = (sR[0], sR[1] + dy), (sL[0], sL[1] + dy)
    for s, e, h in ((sR, pose.get("elbowR"), pose["handR"]), (sL, pose.get("elbowL"), pose["handL"])):
        pts = [s] + ([e] if e else []) + [h]
        out.append(limb(pts, pal["uniform"], 8, sw))
        out.append(shape("circle", sw, pal["skin"], cx=h[0], cy=h[1], r=4.5))
    hc = rotate_point((64, 62), rot * 0.5)
    out += head(kind, (hc[0], hc[1] + dy), sw, rot)
    if pose.get("shout"):
        for a in (-50, -30, -10, 10, 30, 50):
            r1, r2 = 17, 24
            ax, ay = math.sin(math.radians(a)), -math.cos(math.radians(a))
            out.append(f'<path d="M{f(64 + r1 * ax)} {f(64 + dy - 2 + r1 * ay)} L{f(64 + r2 * ax)} {f(64 + dy - 2 + r2 * ay)}" '
                       f'stroke="{OUTLINE}" stroke-width="2.5" stroke-linecap="round"/>')
    return out


def lying(kind, face_down, sw):
    """A fallen body: on its back (fell backwards) or face down and twisted."""
    pal, kit = kind["pal"], kind["kit"]
    w = kind["width"]
    out = []
    if not face_down:
        hips, chest, headc = (64, 58), (64, 80), (64, 100)
        legs = [((57, 60), (52, 46), (48, 32)), ((71, 60), (78, 48), (84, 36))]
        arms = [((64 - w + 6, 80), (30, 92), (18, 106)), ((64 + w - 6, 80), (100, 86), (112, 96))]
        rot = 0.0
    else:
        hips, chest, headc = (64, 72), (64, 50), (64, 30)
        legs = [((57, 72), (53, 88), (50, 102)), ((71, 72), (80, 86), (88, 98))]
        arms = [((64 + w - 6, 50), (98, 40), (106, 20)), ((64 - w + 6, 50), (40, 62), (34, 76))]
        rot = 22.0
    g = []
    for hip, knee, foot in legs:
        g.append(limb([hip, knee, foot], pal["trousers"], 12, sw))
        g.append(shape("ellipse", sw, pal["boots"], cx=foot[0], cy=foot[1], rx=7, ry=8))
    g.append(shape("ellipse", sw, pal["trousers"], cx=hips[0], cy=hips[1], rx=15, ry=9))
    if face_down and ("pack" in kit or "bigpack" in kit):
        pass  # the pack is drawn on the back below
    for a in arms:
        g.append(limb(list(a), pal["uniform"], 8, sw))
        g.append(shape("circle", sw, pal["skin"], cx=a[-1][0], cy=a[-1][1], r=4.5))
    g.append(shape("ellipse", sw, pal["uniform"], cx=chest[0], cy=chest[1], rx=w - 2, ry=14))
    if face_down:
        if "pack" in kit or "bigpack" in kit:
            g.append(shape("rect", sw, pal["gear"], x=50, y=44, width=28, height=18, rx=4))
            g.append(flat("rect", pal["gearLight"], x=53, y=47, width=22, height=4, rx=2))
        elif "sash" in kit:
            g.append(f'<path d="M46 44 L82 58" fill="none" stroke="{pal["accent"]}" stroke-width="6" stroke-linecap="round"/>')
        else:
            g.append(flat("ellipse", pal["dark"], cx=64, cy=52, rx=w - 10, ry=7, opacity=0.6))
    else:
        g.append(flat("ellipse", pal["light"], cx=64, cy=76, rx=w - 8, ry=6, opacity=0.7))
        if "belt" in kit:
            g.append(f'<path d="M44 72 L84 88" fill="none" stroke="{BRASS}" stroke-width="4" stroke-dasharray="3 2"/>')
        if "sash" in kit:
            g.append(f'<path d="M44 72 L84 88" fill="none" stroke="{pal["accent"]}" stroke-width="6" stroke-linecap="round"/>')
        if "epaulettes" in kit:
            g.append(shape("ellipse", sw * 0.75, GOLD, cx=64 - w + 7, cy=80, rx=6, ry=4))
            g.append(shape("ellipse", sw * 0.75, GOLD, cx=64 + w - 7, cy=80, rx=6, ry=4))
        if "armor" in kit:
            g.append(shape("path", sw, "#3a4046", d="M50 74 Q64 68 78 74 L76 80 Q64 76 52 80 Z"))
    # Face up shows the face; face down the back of the headgear.
    if not face_down:
        g.append(shape("circle", sw, pal["skin"], cx=headc[0], cy=headc[1], r=10))
        g.append(flat("circle", OUTLINE, cx=headc[0] - 3.5, cy=headc[1] - 1, r=1.3))
        g.append(flat("circle", OUTLINE, cx=headc[0] + 3.5, cy=headc[1] - 1, r=1.3))
        # The headgear has come off and lies beside him.
        g += head(kind, (headc[0] + 24, headc[1] + 8), sw)
    else:
        g += head(kind, headc, sw)
    out.append(f'<g transform="rotate({f(rot)} 64 64)">' + "".join(g) + "</g>")
    return out

# ---------------------------------------------------------------- frames

ENEMY_FRAMES = {
    "Idle": lambda: hold(), "Run1": lambda: run(0), "Run2": lambda: run(1), "Run3": lambda: run(2),
    "Run4": lambda: run(3), "Fire": lambda: hold(dy=3), "Stab": stab, "Cower": cower,
    "Flee1": lambda: flee(0), "Flee2": lambda: flee(1), "Death1": "back", "Death2": "front",
}
PLAYER_FRAMES = {
    "Idle": lambda: hold(), "Run1": lambda: run(0), "Run2": lambda: run(1), "Run3": lambda: run(2),
    "Run4": lambda: run(3), "Fire": lambda: hold(dy=3), "Stab": stab, "WarCry": warcry,
    "Death1": "back", "Death2": "front",
}


def rim_copy(shape_tag, sw):
    """An outlined shape in the rim's colour, its outline widened by the rim; others drop out."""
    tag, attrs = shape_tag.group(1), shape_tag.group(2)
    if f'stroke="{OUTLINE}"' not in attrs:
        return ""
    attrs = attrs.replace(f'stroke="{OUTLINE}"', f'stroke="{RIM}"')
    attrs = re.sub(r'stroke-width="([0-9.]+)"',
                   lambda w: f'stroke-width="{f(float(w.group(1)) + RIM_WIDTH * sw)}"', attrs)
    return f"<{tag}{attrs}/>"


def rimmed(body, sw):
    """The body drawn over a light copy of its outlined shapes: the rim around the outline."""
    rim = re.sub(r"<(circle|ellipse|rect|path)([^>]*?)/>", lambda m: rim_copy(m, sw), body)
    return rim + body


def frame_svg(kind, frame, scale, label):
    size = 128 if scale == 1 else int(math.ceil(128 * scale / 32.0)) * 32
    sw = 2.0 / scale
    if frame == "back":
        parts = lying(kind, False, sw)
    elif frame == "front":
        parts = lying(kind, True, sw)
    else:
        parts = standing(kind, frame(), sw)
    body = rimmed("".join(parts), sw)
    if scale != 1:
        c = size / 2
        body = f'<g transform="translate({f(c)} {f(c)}) scale({f(scale)}) translate(-64 -64)">{body}</g>'
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 {size} {size}">\n'
            f"<!-- {label}. Written by scripts/art/characters.py: edit the script, not this file. -->\n"
            + body.replace("><", ">\n<") + "\n</svg>\n")


def write(root, rel, text):
    path = os.path.join(root, rel + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        out.write(text)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets", "resources")
    count = 0
    for name, frame in PLAYER_FRAMES.items():
        write(root, f"Player/{name}", frame_svg(PLAYER_KIND, frame, 1, f"The player, {name}"))
        count += 1
    for m in range(3):
        for kind_name, kind in soldier_kinds(m).items():
            for name, frame in ENEMY_FRAMES.items():
                write(root, f"Enemies/Lvl{m}/Soldier/{kind_name}/{name}",
                      frame_svg(kind, frame, 1, f"Mission {m} {kind_name}, {name}"))
                count += 1
        for name, frame in ENEMY_FRAMES.items():
            write(root, f"Enemies/Lvl{m}/Gen/{name}", frame_svg(general_kind(m), frame, 1.1,
                                                              f"Mission {m} general, {name}"))
            write(root, f"Enemies/Lvl{m}/Boss/{name}", frame_svg(boss_kind(m), frame, 1.45,
                                                               f"Mission {m} boss, {name}"))
            count += 2
    print(f"{count} character frames written under {os.path.normpath(root)}")


if __name__ == "__main__":
    main()
