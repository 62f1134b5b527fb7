#!/usr/bin/env python3
"""Draws the forty gun-part pictures of the design panel into assets/art/gunpiece_<n>.svg.

The gun picture is made of eight layers, one per part type, each tinted by the game: a faint white
ghost while nothing of that type is chosen and a steel blue once a part is. So every part is drawn
in white and light greys (the tint colours it), with a dark grey outline that keeps overlapping
parts apart. Each type has its own box, twice the size the picture uses for it (receivers 160 x 80,
compact receivers 140 x 70, barrels 160 x 54, short 132 x 54, long 182 x 54, stocks 112 x 68,
magazines 52 x 88, optics 88 x 44, grips 40 x 68, muzzles 52 x 32, accessories 80 x 36), and the
parts attach where the picture puts them: the stock's right edge to the receiver, the barrel's left
edge, the muzzle's left edge to the barrel's end, the magazine's and grip's top edge below the
receiver, the optics' bottom edge on top of it, the accessory's top edge under the barrel.

Usage: python3 scripts/make-part-art.py [output folder]   (default: assets/art next to this script)
"""
import os
import sys

BODY = "#FFFFFF"   # the part itself: takes the tint
LIGHT = "#D5DBE4"  # soft faces
MID = "#9AA4B2"    # grooves, ports, lenses
DARK = "#4A5566"   # outline and holes
OUT = f'stroke="{DARK}" stroke-width="2.5" stroke-linejoin="round" stroke-linecap="round"'


def rect(x, y, w, h, fill=BODY, rx=0, outline=True):
    o = f" {OUT}" if outline else ""
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" ry="{rx}" fill="{fill}"{o}/>'


def path(d, fill=BODY, outline=True):
    o = f" {OUT}" if outline else ""
    return f'<path d="{d}" fill="{fill}"{o}/>'


def line(d, colour=MID, width=2.5):
    return (f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" '
            f'stroke-linejoin="round" stroke-linecap="round"/>')


def circle(cx, cy, r, fill=BODY, outline=True):
    o = f" {OUT}" if outline else ""
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}"{o}/>'


def svg(w, h, shapes):
    body = "\n".join(shapes)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f"{body}\n</svg>\n")


# --------------------------------------------------------------------------- receivers (0-5)

def bolt_action():
    # A long slim action with the bolt handle turned down at the back and a trigger guard.
    return svg(160, 80, [
        path("M4,30 L150,30 Q156,30 156,36 L156,50 L4,50 Z"),
        rect(40, 24, 70, 8, LIGHT, 3),
        line("M46,40 L104,40", MID, 3),
        path("M32,30 L32,16 Q32,10 38,10 Q44,10 44,16 L44,30 Z", LIGHT),
        circle(38, 12, 6),
        path("M60,50 Q60,70 80,70 Q96,70 96,50", "none"),
        line("M76,50 L76,62", DARK, 3),
    ])


def smg_receiver():
    # A compact box with a round back end, a cocking slot and a short trigger guard.
    return svg(140, 70, [
        path("M14,14 L132,14 L132,52 L14,52 Q4,52 4,33 Q4,14 14,14 Z"),
        rect(24, 20, 64, 8, MID, 4, outline=False),
        circle(30, 24, 5, LIGHT),
        line("M96,20 L96,46", MID),
        line("M106,20 L106,46", MID),
        line("M116,20 L116,46", MID),
        path("M48,52 Q48,66 64,66 Q78,66 78,52", "none"),
    ])


def semi_auto():
    # A plain action with a slanted front, the ejection port and the safety.
    return svg(160, 80, [
        path("M4,22 L136,22 L156,34 L156,54 L4,54 Z"),
        rect(70, 30, 36, 12, MID, 2),
        circle(30, 42, 5, LIGHT),
        line("M10,48 L150,48", LIGHT, 3),
        path("M56,54 Q56,72 74,72 Q90,72 90,54", "none"),
    ])


def assault_receiver():
    # Upper and lower receiver with a toothed rail on top and the magazine well below.
    teeth = "".join(f"M{x},12 L{x},18 " for x in range(30, 146, 8))
    return svg(160, 80, [
        rect(20, 12, 132, 8, LIGHT, 2),
        line(teeth, DARK, 2),
        path("M4,20 L156,20 L156,40 L4,40 Z"),
        path("M16,40 L150,40 L150,58 L112,58 L104,66 L82,66 L82,58 L16,58 Z", LIGHT),
        rect(62, 26, 34, 8, MID, 2),
        circle(22, 30, 4, MID),
        path("M40,58 Q40,74 56,74 Q70,74 70,58", "none"),
    ])


def pdw_receiver():
    # A sleek, rounded shell with a long thumb hole at the back.
    return svg(140, 70, [
        path("M10,24 Q10,10 30,10 L120,10 Q136,10 136,26 L136,50 Q136,60 124,60 L26,60 Q10,60 10,44 Z"),
        path("M16,30 Q16,22 26,22 L42,22 Q50,22 50,30 L50,42 Q50,50 42,50 L26,50 Q16,50 16,42 Z", DARK,
             outline=False),
        line("M62,22 L122,22", LIGHT, 4),
        line("M62,48 Q92,56 124,48", MID),
        circle(100, 36, 5, MID),
    ])


def battle_rifle():
    # A big, heavy action with a raised charging handle, a forward bulge and two pins.
    return svg(160, 80, [
        path("M4,18 L120,18 L128,10 L146,10 L146,18 L156,18 L156,58 L4,58 Z"),
        rect(128, 4, 16, 8, LIGHT, 3),
        rect(60, 26, 44, 12, MID, 2),
        line("M8,46 L152,46", LIGHT, 4),
        circle(20, 32, 5, MID),
        circle(140, 32, 5, MID),
        path("M50,58 Q50,76 70,76 Q86,76 86,58", "none"),
    ])


# --------------------------------------------------------------------------- barrels (6-11)

def barrel(w, guard, guard_h, tube_h, extra):
    mid = 27
    shapes = [rect(guard - 4, mid - tube_h / 2, w - guard + 2, tube_h, BODY, tube_h / 2)]
    shapes.append(rect(2, mid - guard_h / 2, guard, guard_h, BODY, 6))
    shapes += extra
    return svg(w, 54, shapes)


def standard_barrel():
    return barrel(160, 92, 28, 12, [
        line("M14,27 L84,27", MID, 3),
        rect(132, 10, 6, 12, BODY, 1),
    ])


def short_barrel():
    return barrel(132, 100, 32, 12, [
        line("M14,20 L90,20", MID),
        line("M14,34 L90,34", MID),
    ])


def fluted_barrel():
    return barrel(160, 64, 24, 16, [
        line("M72,23 L150,23", MID, 2),
        line("M72,31 L150,31", MID, 2),
        line("M14,27 L56,27", MID, 3),
    ])


def long_barrel():
    vents = [rect(x, 19, 8, 6, MID, 2, outline=False) for x in range(14, 104, 14)]
    return barrel(182, 110, 26, 10, vents + [rect(168, 12, 5, 10, BODY, 1)])


def heavy_barrel():
    holes = [circle(x, 27, 3.5, MID, outline=False) for x in range(20, 80, 12)]
    return barrel(160, 90, 34, 22, holes + [line("M96,27 L154,27", LIGHT, 4)])


def match_barrel():
    slots = [rect(x, 16, 12, 5, DARK, 2, outline=False) for x in range(12, 96, 18)]
    slots += [rect(x, 33, 12, 5, DARK, 2, outline=False) for x in range(21, 96, 18)]
    return barrel(160, 106, 30, 10, slots)


# --------------------------------------------------------------------------- stocks (12-15)

def fixed_stock():
    return svg(112, 68, [
        path("M110,14 L110,32 L40,44 L14,62 L4,62 L4,10 L14,10 L40,20 Z"),
        rect(2, 8, 8, 56, LIGHT, 2),
        line("M46,26 L100,20", MID),
    ])


def folding_stock():
    return svg(112, 68, [
        line("M110,16 L12,12 L12,58 L110,30", DARK, 9),
        line("M110,16 L12,12 L12,58 L110,30", BODY, 5),
        rect(4, 8, 10, 54, LIGHT, 3),
        circle(104, 23, 6, LIGHT),
    ])


def padded_stock():
    return svg(112, 68, [
        path("M110,12 L110,34 L50,46 L20,62 L14,62 L14,6 L24,6 L50,14 Z"),
        rect(2, 4, 14, 60, MID, 5),
        line("M5,14 L13,14 M5,24 L13,24 M5,34 L13,34 M5,44 L13,44 M5,54 L13,54", LIGHT, 2),
        path("M40,12 Q64,4 90,10 L90,16 L40,18 Z", LIGHT),
    ])


def adjustable_stock():
    notches = line("".join(f"M{x},23 L{x},29 " for x in range(62, 108, 8)), MID, 2)
    return svg(112, 68, [
        rect(52, 18, 58, 16, LIGHT, 6),
        notches,
        path("M60,14 L60,44 L30,58 L8,64 L4,64 L4,8 L8,8 L30,10 Z"),
        rect(2, 6, 8, 60, MID, 3),
        rect(34, 26, 18, 8, MID, 3),
    ])


# --------------------------------------------------------------------------- magazines (16-20)

def box_mag():
    return svg(52, 88, [
        path("M8,2 L44,2 L40,62 L6,62 Z"),
        rect(2, 60, 42, 8, LIGHT, 3),
        line("M14,12 L38,12 M13,24 L37,24 M12,36 L36,36", MID),
    ])


def extended_mag():
    return svg(52, 88, [
        path("M8,2 L44,2 L38,78 L4,78 Z"),
        rect(0, 76, 42, 10, LIGHT, 3),
        line("M14,12 L38,12 M13,26 L37,26 M12,40 L36,40 M11,54 L35,54", MID),
    ])


def quick_release_mag():
    return svg(52, 88, [
        path("M8,2 L44,2 L42,58 L8,58 Z"),
        rect(4, 56, 42, 8, LIGHT, 3),
        path("M16,64 L16,80 Q16,86 25,86 Q34,86 34,80 L34,64", "none"),
        line("M16,16 L36,16", MID),
        rect(30, 24, 8, 16, MID, 2),
    ])


def drum_mag():
    return svg(52, 88, [
        rect(14, 2, 24, 34, BODY, 3),
        circle(26, 58, 24),
        circle(26, 58, 14, LIGHT),
        circle(26, 58, 5, MID),
    ])


def polymer_mag():
    return svg(52, 88, [
        path("M6,2 L40,2 Q44,44 30,80 L2,74 Q14,42 6,2 Z"),
        line("M12,14 L38,14 M14,28 L39,30 M14,42 L37,46 M12,56 L33,62", MID),
        path("M2,74 L30,80 L28,86 L0,80 Z", LIGHT),
    ])


# --------------------------------------------------------------------------- optics (21-26)

def iron_sights():
    return svg(88, 44, [
        rect(4, 34, 80, 8, LIGHT, 2),
        path("M6,34 L6,16 L22,16 L22,34 Z"),
        circle(14, 22, 4, DARK, outline=False),
        path("M70,34 L74,8 L80,8 L82,34 Z"),
    ])


def red_dot():
    return svg(88, 44, [
        rect(20, 34, 48, 8, LIGHT, 2),
        rect(22, 10, 44, 26, BODY, 10),
        circle(58, 23, 8, MID),
        circle(58, 23, 3, DARK, outline=False),
        rect(36, 6, 10, 6, LIGHT, 2),
    ])


def holo_sight():
    return svg(88, 44, [
        rect(8, 34, 72, 8, LIGHT, 2),
        path("M12,36 L12,12 Q12,4 20,4 L70,4 Q78,4 78,12 L78,36 L66,36 L66,14 L24,14 L24,36 Z"),
        rect(24, 14, 42, 20, MID, 0, outline=False),
        rect(40, 20, 10, 8, LIGHT, 2, outline=False),
    ])


def scope(length, objective, turret):
    x0 = (88 - length) / 2
    shapes = [
        rect(x0 + length * 0.25, 34, length * 0.5, 8, LIGHT, 2),
        rect(x0 + 8, 16, length - 16, 14, BODY, 7),
        path(f"M{x0},12 L{x0 + 10},16 L{x0 + 10},30 L{x0},34 Z"),
        path(f"M{x0 + length},{23 - objective / 2} L{x0 + length - 14},16 L{x0 + length - 14},30 "
             f"L{x0 + length},{23 + objective / 2} Z"),
        line(f"M{x0 + 14},23 L{x0 + length - 18},23", MID),
    ]
    if turret:
        shapes.append(rect(x0 + length * 0.45, 8, 10, 10, LIGHT, 2))
    return svg(88, 44, shapes)


def scope_2x():
    return scope(56, 20, False)


def scope_4x():
    return scope(72, 26, True)


def scope_8x():
    s = scope(84, 30, True)
    return s.replace("</svg>", rect(2, 10, 8, 26, MID, 2) + "\n</svg>")


# --------------------------------------------------------------------------- grips (27-29)

def standard_grip():
    return svg(40, 68, [
        path("M10,2 L38,2 L26,64 L6,64 Q0,64 1,58 Z"),
        line("M14,14 L32,14", MID),
    ])


def ergonomic_grip():
    return svg(40, 68, [
        path("M10,2 L38,2 Q36,18 31,28 Q35,36 29,44 Q32,52 25,64 L6,64 Q-1,60 3,40 Z"),
        line("M31,28 L22,28 M29,44 L20,44", MID),
    ])


def rubber_grip():
    dots = [circle(x - (y - 14) * 0.2, y, 2.2, MID, outline=False) for y in range(14, 60, 9) for x in (18, 28)]
    return svg(40, 68, [path("M8,2 L39,2 L28,66 L4,66 Q-1,66 0,58 Z")] + dots)


# --------------------------------------------------------------------------- muzzles (30-33)

def flash_hider():
    return svg(52, 32, [
        rect(2, 6, 48, 20, BODY, 3),
        line("M20,6 L20,12 M30,6 L30,12 M40,6 L40,12 M20,20 L20,26 M30,20 L30,26 M40,20 L40,26", DARK, 3),
    ])


def muzzle_brake():
    return svg(52, 32, [
        rect(2, 4, 48, 24, BODY, 4),
        rect(12, 10, 8, 12, DARK, 2, outline=False),
        rect(26, 10, 8, 12, DARK, 2, outline=False),
        rect(40, 12, 6, 8, MID, 2, outline=False),
    ])


def compensator():
    return svg(52, 32, [
        rect(2, 8, 48, 18, BODY, 5),
        circle(16, 12, 3, DARK, outline=False),
        circle(26, 12, 3, DARK, outline=False),
        circle(36, 12, 3, DARK, outline=False),
        line("M6,22 L46,22", LIGHT, 3),
    ])


def suppressor():
    return svg(52, 32, [
        rect(2, 2, 50, 28, BODY, 8),
        line("M12,4 L12,28 M40,4 L40,28", MID, 2),
        line("M16,16 L36,16", LIGHT, 3),
    ])


# --------------------------------------------------------------------------- accessories (34-39)

def sling():
    return svg(80, 36, [
        path("M6,2 Q40,40 74,2", "none"),
        line("M6,2 Q40,40 74,2", BODY, 5),
        rect(2, 0, 8, 8, LIGHT, 2),
        rect(70, 0, 8, 8, LIGHT, 2),
    ])


def laser_sight():
    return svg(80, 36, [
        rect(14, 4, 44, 20, BODY, 4),
        circle(54, 14, 5, MID),
        rect(22, 24, 14, 8, LIGHT, 2),
        line("M62,14 L78,14", LIGHT, 2),
    ])


def flashlight():
    return svg(80, 36, [
        rect(8, 8, 50, 18, BODY, 6),
        path("M56,4 L74,2 L74,32 L56,30 Z"),
        line("M74,6 L74,28", LIGHT, 4),
        line("M20,12 L20,22 M28,12 L28,22", MID, 2),
    ])


def foregrip():
    return svg(80, 36, [
        rect(18, 0, 40, 8, LIGHT, 2),
        path("M26,6 L50,6 L48,34 L30,34 Z"),
        line("M32,16 L46,16 M32,24 L46,24", MID, 2),
    ])


def bipod():
    return svg(80, 36, [
        rect(30, 0, 20, 10, LIGHT, 3),
        line("M36,8 L8,32 M44,8 L72,32", DARK, 7),
        line("M36,8 L8,32 M44,8 L72,32", BODY, 4),
        circle(40, 6, 4, MID),
    ])


def mag_coupler():
    return svg(80, 36, [
        rect(10, 4, 60, 26, BODY, 4),
        rect(18, 10, 18, 14, MID, 2, outline=False),
        rect(44, 10, 18, 14, MID, 2, outline=False),
        line("M40,4 L40,30", DARK, 3),
    ])


PARTS = [
    bolt_action, smg_receiver, semi_auto, assault_receiver, pdw_receiver, battle_rifle,
    standard_barrel, short_barrel, fluted_barrel, long_barrel, heavy_barrel, match_barrel,
    fixed_stock, folding_stock, padded_stock, adjustable_stock,
    box_mag, extended_mag, quick_release_mag, drum_mag, polymer_mag,
    iron_sights, red_dot, holo_sight, scope_2x, scope_4x, scope_8x,
    standard_grip, ergonomic_grip, rubber_grip,
    flash_hider, muzzle_brake, compensator, suppressor,
    sling, laser_sight, flashlight, foregrip, bipod, mag_coupler,
]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "art")
    assert len(PARTS) == 40
    for n, draw in enumerate(PARTS):
        with open(os.path.join(out, f"gunpiece_{n}.svg"), "w", encoding="utf-8") as f:
            f.write(draw())
    print(f"wrote 40 part pictures to {os.path.normpath(out)}")


if __name__ == "__main__":
    main()
