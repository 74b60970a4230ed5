#!/usr/bin/env python3
"""Writes the ground picture of each mission, Ground/Ground<n>.svg, under assets/resources.

A ground is 20 x 100 world units at 64 px per unit (x from -10 to 10, z from -5 at the
bottom of the picture to 95 at the top). It is a quiet texture in the mission's palette:
soft patches, a worn track along the field, and a scatter of small details, placed by a
fixed seed so the picture is the same on every run. Obstacles and soldiers must stand out
against it, so nothing here is outlined as strongly as they are.

    scripts/art/grounds.py [RESOURCES_DIR]
"""

import math
import os
import random
import sys

W, H = 1280, 6400
UNIT = 64


def f(v):
    s = f"{v:.1f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def blob(rng, cx, cy, rx, ry, n=9, jitter=0.28):
    """A smooth closed blob: quadratic curves through the midpoints of a jittered polygon."""
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n + rng.uniform(-0.2, 0.2)
        k = 1 + rng.uniform(-jitter, jitter)
        pts.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    mids = [((pts[i][0] + pts[(i + 1) % n][0]) / 2, (pts[i][1] + pts[(i + 1) % n][1]) / 2) for i in range(n)]
    d = f"M{f(mids[-1][0])} {f(mids[-1][1])}"
    for i in range(n):
        d += f" Q{f(pts[i][0])} {f(pts[i][1])} {f(mids[i][0])} {f(mids[i][1])}"
    return d + " Z"


def track_points(rng, amplitude):
    """The centre line of a track winding up the field, bottom to top."""
    pts = []
    x = W / 2
    for i in range(0, 27):
        y = H - i * 250
        x = W / 2 + amplitude * math.sin(i * 0.55 + rng.uniform(-0.3, 0.3))
        pts.append((x, y))
    return pts


def smooth_path(pts):
    d = f"M{f(pts[0][0])} {f(pts[0][1])}"
    for i in range(1, len(pts) - 1):
        mx, my = (pts[i][0] + pts[i + 1][0]) / 2, (pts[i][1] + pts[i + 1][1]) / 2
        d += f" Q{f(pts[i][0])} {f(pts[i][1])} {f(mx)} {f(my)}"
    d += f" L{f(pts[-1][0])} {f(pts[-1][1])}"
    return d


def offset(pts, dx):
    return [(x + dx, y) for x, y in pts]


def tuft(x, y, s):
    return (f"M{f(x - 4 * s)} {f(y)} l{f(-2 * s)} {f(-7 * s)} M{f(x)} {f(y)} l0 {f(-9 * s)} "
            f"M{f(x + 4 * s)} {f(y)} l{f(2 * s)} {f(-7 * s)}")


def crater(rng, x, y, r, rim, pit, dark):
    out = [f'<path d="{blob(rng, x, y, r * 1.35, r * 1.1, 10, 0.15)}" fill="{rim}" opacity="0.55"/>',
           f'<path d="{blob(rng, x, y + 2, r, r * 0.8, 9, 0.12)}" fill="{pit}"/>',
           f'<path d="{blob(rng, x - r * 0.15, y + r * 0.1, r * 0.6, r * 0.45, 8, 0.1)}" fill="{dark}" opacity="0.35"/>']
    return out


def ground(m):
    rng = random.Random(1000 + m)
    out = []
    if m == 0:
        base, patchA, patchB, trackC, rut, detail, stone = "#6b7d3a", "#4b5d2a", "#8a9a52", "#8a6f47", "#6e5838", "#4b5d2a", "#c2b280"
    elif m == 1:
        base, patchA, patchB, trackC, rut, detail, stone = "#d8b36a", "#b08a4e", "#e9d8a6", "#c7a05c", "#b08a4e", "#b08a4e", "#7a5c3a"
    else:
        base, patchA, patchB, trackC, rut, detail, stone = "#e8eef2", "#cdd9e3", "#ffffff", "#d5e0e9", "#9fb3c8", "#9fb3c8", "#5b6b7a"
    out.append(f'<rect x="0" y="0" width="{W}" height="{H}" fill="{base}"/>')
    # Large soft patches in both directions of tone.
    for _ in range(70):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        rx, ry = rng.uniform(90, 260), rng.uniform(70, 200)
        c = patchA if rng.random() < 0.55 else patchB
        out.append(f'<path d="{blob(rng, x, y, rx, ry)}" fill="{c}" opacity="{f(rng.uniform(0.25, 0.45))}"/>')
    # Mission-specific broad texture.
    if m == 1:
        # Wind ripples on the sand.
        for _ in range(160):
            x, y = rng.uniform(-40, W), rng.uniform(0, H)
            L = rng.uniform(80, 220)
            out.append(f'<path d="M{f(x)} {f(y)} q{f(L / 2)} {f(-14)} {f(L)} 0" fill="none" stroke="{patchA}" '
                       f'stroke-width="3" stroke-linecap="round" opacity="0.45"/>')
    if m == 2:
        # Blue snow shadows in long drifts.
        for _ in range(60):
            x, y = rng.uniform(0, W), rng.uniform(0, H)
            out.append(f'<path d="{blob(rng, x, y, rng.uniform(120, 260), rng.uniform(25, 45), 8, 0.2)}" '
                       f'fill="#9fb3c8" opacity="0.25"/>')
    # The worn track.
    pts = track_points(rng, 150)
    out.append(f'<path d="{smooth_path(pts)}" fill="none" stroke="{trackC}" stroke-width="200" '
               f'stroke-linecap="round" opacity="0.55"/>')
    out.append(f'<path d="{smooth_path(pts)}" fill="none" stroke="{trackC}" stroke-width="120" '
               f'stroke-linecap="round" opacity="0.5"/>')
    for dx in (-34, 34):
        out.append(f'<path d="{smooth_path(offset(pts, dx))}" fill="none" stroke="{rut}" stroke-width="9" '
                   f'stroke-dasharray="60 14" opacity="0.55"/>')
    # Craters and scorched earth (not in the snow, where there are frozen ponds).
    for _ in range(14):
        x, y, r = rng.uniform(120, W - 120), rng.uniform(200, H - 200), rng.uniform(40, 80)
        if m == 0:
            out += crater(rng, x, y, r, "#8a6f47", "#6e5838", "#2f2a1e")
        elif m == 1:
            out += crater(rng, x, y, r, "#b08a4e", "#9a7642", "#5a4028")
        else:
            out.append(f'<path d="{blob(rng, x, y, r * 1.6, r, 10, 0.18)}" fill="#b9cfe0" opacity="0.9"/>')
            out.append(f'<path d="{blob(rng, x - r * 0.3, y - r * 0.2, r * 0.8, r * 0.3, 8, 0.2)}" fill="#ffffff" opacity="0.7"/>')
    # Small details: tufts, cracks or sparkles; then pebbles.
    d = []
    for _ in range(650):
        x, y, s = rng.uniform(0, W), rng.uniform(0, H), rng.uniform(0.8, 1.5)
        if m == 0:
            d.append(tuft(x, y, s))
        elif m == 1:
            if rng.random() < 0.3:
                d.append(f"M{f(x)} {f(y)} l{f(10 * s)} {f(4 * s)} l{f(6 * s)} {f(-6 * s)} l{f(9 * s)} {f(3 * s)}")
        else:
            if rng.random() < 0.35:
                d.append(f"M{f(x - 5 * s)} {f(y)} l{f(10 * s)} 0 M{f(x)} {f(y - 5 * s)} l0 {f(10 * s)}")
    stroke = {0: "#4b5d2a", 1: "#9a7642", 2: "#ffffff"}[m]
    out.append(f'<path d="{" ".join(d)}" fill="none" stroke="{stroke}" stroke-width="{3 if m != 2 else 2.5}" '
               f'stroke-linecap="round" opacity="{0.6 if m != 2 else 0.9}"/>')
    if m == 2:
        # Boot prints across the snow.
        p = []
        for _ in range(12):
            x, y = rng.uniform(100, W - 100), rng.uniform(200, H - 400)
            a = rng.uniform(-0.5, 0.5)
            for k in range(8):
                px = x + math.sin(a) * k * 40 + (8 if k % 2 else -8)
                py = y - math.cos(a) * k * 40
                p.append(f'<ellipse cx="{f(px)}" cy="{f(py)}" rx="5" ry="9" fill="#9fb3c8" opacity="0.55"/>')
        out += p
    for _ in range(260):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        r = rng.uniform(3, 8)
        out.append(f'<ellipse cx="{f(x)}" cy="{f(y)}" rx="{f(r * 1.3)}" ry="{f(r)}" fill="{stone}" '
                   f'stroke="#1d2124" stroke-width="1" stroke-opacity="0.35" opacity="0.8"/>')
    names = ["olive and earth", "desert", "snow and slate"]
    head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">\n'
            f"<!-- The ground of mission {m} ({names[m]}): 20 x 100 units, z from -5 (bottom) to 95 (top).\n"
            f"     Written by scripts/art/grounds.py: edit the script, not this file. -->\n")
    return head + "\n".join(out) + "\n</svg>\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets", "resources")
    os.makedirs(os.path.join(root, "Ground"), exist_ok=True)
    for m in range(3):
        with open(os.path.join(root, "Ground", f"Ground{m}.svg"), "w") as out:
            out.write(ground(m))
    print("3 grounds written")


if __name__ == "__main__":
    main()
