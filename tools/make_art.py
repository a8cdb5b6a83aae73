#!/usr/bin/env python3
"""Builds the game's sprite sheets from assets/art/manifest.csv.

Run by hand (never by the build); the PNGs it writes are committed.

    python3 tools/make_art.py                  # every row
    python3 tools/make_art.py --only hero_rat  # some rows (names or fnmatch patterns)
    python3 tools/make_art.py --gallery FILE   # also one labelled sheet of every sprite
    python3 tools/make_art.py --icons DIR      # use an unpacked icon set instead of npm

Needs node/npm (the icon set `@iconify-json/game-icons`, CC BY 3.0, is installed into a
temporary folder), rsvg-convert (librsvg2-bin) and ImageMagick's montage for the gallery.

Manifest columns (one sprite a row):
  name        the sprite name that game code looks up
  file        PNG path under assets/
  kind        drawing recipe: fighter, icon, badge, bullet, spin, area, beam, portal, castle,
              spot, tile, tree, cloud, shadow, panel, button, bar, card, cursor, logo
  icon        icon of the set (empty for recipes that draw their own shape)
  fill        main colour, accent: rim colour (element and tier)
  cell        frame size WxH in pixels
  animations  "name:frames:fps" separated by blanks; one sheet row per animation, frames left
              to right, so a sheet is (max frames x W) by (animations x H); the names come from
              the scene descriptions (assets/scenes/) and pick the motion: idle, move, attack*,
              super_attack, holding, die, hit for fighters; fly, hit, explode, holding,
              attaching, flash, fuse, roll, face (a die's faces), loop, shoot (beams) for effects
  patch       nine-patch margins "left top right bottom" for stretchable frames, else empty
A row whose icon is missing is reported with its line and drawn as a placeholder.
"""
import argparse, csv, fnmatch, json, math, os, shutil, subprocess, sys, tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
MANIFEST = os.path.join(ASSETS, "art", "manifest.csv")
OUTLINE = "#1b1420"
PLACEHOLDER = '<path fill="currentColor" d="M96 96h320v320H96z M160 160v192h192V160z"/>'


def load_icons(icon_dir):
    if icon_dir is None:
        tmp = tempfile.mkdtemp(prefix="tolvane-icons-")
        subprocess.run(["npm", "install", "--silent", "--no-audit", "--no-fund", "--prefix", tmp,
                        "@iconify-json/game-icons"], check=True)
        icon_dir = os.path.join(tmp, "node_modules", "@iconify-json", "game-icons")
    with open(os.path.join(icon_dir, "icons.json")) as f:
        data = json.load(f)
    icons = data["icons"]
    for alias, target in data.get("aliases", {}).items():
        if target.get("parent") in icons:
            icons[alias] = icons[target["parent"]]
    return icons


def rgb(c):
    c = c.lstrip("#")
    return [int(c[i:i + 2], 16) for i in (0, 2, 4)]


def mix(c, other, t):
    a, b = rgb(c), rgb(other)
    return "#%02x%02x%02x" % tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def lighten(c, t): return mix(c, "#ffffff", t)
def darken(c, t): return mix(c, "#000000", t)


class Svg:
    """One sheet: a grid of cells, each drawn in its own coordinates."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs, self.body, self.ids = [], [], 0

    def uid(self, stem):
        self.ids += 1
        return "%s%d" % (stem, self.ids)

    def gradient(self, top, bottom, vertical=True):
        gid = self.uid("g")
        x2, y2 = ("0", "1") if vertical else ("1", "0")
        self.defs.append('<linearGradient id="%s" x1="0" y1="0" x2="%s" y2="%s">'
                         '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
                         '</linearGradient>' % (gid, x2, y2, top, bottom))
        return "url(#%s)" % gid

    def blur(self, amount):
        fid = self.uid("b")
        self.defs.append('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                         '<feGaussianBlur stdDeviation="%g"/></filter>' % (fid, amount))
        return "url(#%s)" % fid

    def clip_since(self, start, x, y, w, h):
        """Clips what was drawn since body[start] to one cell, so no glow or shadow bleeds into
        the neighbouring frames of the sheet."""
        cid = self.uid("c")
        self.defs.append('<clipPath id="%s"><rect x="%g" y="%g" width="%g" height="%g"/></clipPath>' % (cid, x, y, w, h))
        inner = "".join(self.body[start:])
        del self.body[start:]
        self.body.append('<g clip-path="url(#%s)">%s</g>' % (cid, inner))

    def text(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
                '<defs>%s</defs>%s</svg>' % (self.w, self.h, self.w, self.h, "".join(self.defs),
                                             "".join(self.body)))


def styled_icon(svg, body, fill, accent, flash=0.0, flash_color="#ffffff", opacity=1.0,
                shadow=True, rim=True):
    """The house style in icon units (512 square): soft drop shadow, dark outline, accent rim,
    top-lit gradient fill, optional flash overlay."""
    grad = svg.gradient(lighten(fill, 0.45), darken(fill, 0.18))
    parts = []
    if shadow:
        parts.append('<g color="#000" opacity="0.42" filter="%s" transform="translate(14 22)">%s</g>'
                     % (svg.blur(10), body))
    parts.append('<g color="%s" stroke="%s" stroke-width="40" stroke-linejoin="round">%s</g>'
                 % (OUTLINE, OUTLINE, body))
    if rim:
        parts.append('<g color="%s" stroke="%s" stroke-width="16" stroke-linejoin="round">%s</g>'
                     % (accent, accent, body))
    parts.append('<g fill="%s">%s</g>' % (grad, body.replace('fill="currentColor"', "")))
    if flash > 0:
        parts.append('<g color="%s" opacity="%.2f">%s</g>' % (flash_color, flash, body))
    return '<g opacity="%.2f">%s</g>' % (opacity, "".join(parts))


def place(cx, cy, scale, content, dx=0.0, dy=0.0, rot=0.0, sx=1.0, sy=1.0, anchor_y=480):
    """Puts icon-unit content with its anchor (bottom centre by default) at (cx, cy)."""
    return ('<g transform="translate(%.2f %.2f) rotate(%.2f) scale(%.4f %.4f) translate(-256 -%d)">%s</g>'
            % (cx + dx, cy + dy, rot, scale * sx, scale * sy, anchor_y, content))


# --- motion recipes: per frame (dx, dy, rot, sx, sy, flash, opacity) in cell fractions ---

# A super attack crouches back while its glow gathers, then lunges into a burst; the hit lands
# on the last frame, so the burst peaks there.
SUPER_KEYS = [(0, 0, 0, 1, 1, 0), (-0.01, 0, -3, 0.98, 1.03, 0), (-0.02, 0, -6, 0.95, 1.06, 0.05),
              (-0.03, 0.01, -8, 0.92, 1.08, 0.12), (-0.035, 0.015, -10, 0.9, 1.1, 0.22),
              (0.02, -0.02, 4, 1.03, 0.95, 0.35), (0.04, -0.01, 8, 1.05, 0.92, 0.6),
              (0.03, 0, 6, 1.04, 0.94, 0.75)]


def keyed(keys, i, n):
    return keys[round(i * (len(keys) - 1) / max(n - 1, 1))]


def fighter_frame(anim, i, n):
    t = i / n
    s = math.sin(2 * math.pi * t)
    if anim == "idle":
        return 0, 0, 0, 1 - 0.035 * s, 1 + 0.05 * s, 0, 1
    if anim == "move":
        hop = math.sin(math.pi * t)
        land = 1 - hop
        return 0, -0.09 * hop, 7 * math.sin(2 * math.pi * t), 1 + 0.06 * land, 1 - 0.07 * land, 0, 1
    if anim.startswith("attack"):
        # small enough turns and lunges that the icon stays inside its cell
        keys = [(0, 0, 0, 1, 1, 0), (-0.03, 0, -6, 0.96, 1.05, 0), (-0.04, 0.0, -10, 0.93, 1.08, 0),
                (0.05, 0, 8, 1.06, 0.9, 0), (0.04, 0, 5, 1.03, 0.95, 0.6)]
        return keyed(keys, i, n) + (1,)
    if anim == "super_attack":
        return keyed(SUPER_KEYS, i, n) + (1,)
    if anim == "holding":  # arms up, leaning back into the spell it keeps going
        return 0, -0.025 + 0.01 * s, -5 + 3 * s, 0.97 - 0.015 * s, 1.05 + 0.02 * s, 0.08 + 0.06 * (1 + s) / 2, 1
    if anim == "die":
        e = 1 - (1 - t) ** 2
        return 0, 0.12 * e, 80 * e, 1 - 0.1 * e, 1 - 0.25 * e, 0.7 if i < 2 else 0, max(0.12, 1 - t ** 1.4)
    if anim == "hit":
        return 0, 0, 0, 1.04, 0.97, 0.7 if i == 0 else 0.3, 1
    return 0, 0, 0, 1, 1, 0, 1


def fighter_aura(svg, anim, i, n, cx, cy, w, h, accent):
    """Glow behind a super attack or a held spell: sparks that gather inward, a halo that
    swells, and a ring that bursts out on the striking frames. Returns what goes in front."""
    front = []
    if anim == "super_attack":
        t = i / max(n - 1, 1)
        charge = min(1.0, t / 0.6)
        halo = min(w, h) * (0.2 + 0.16 * charge + (0.08 if t > 0.6 else 0))
        svg.body.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" opacity="%.2f" filter="%s"/>'
                        % (cx, cy, halo, lighten(accent, 0.2), 0.25 + 0.55 * charge, svg.blur(min(w, h) * 0.07)))
        if t <= 0.6:  # sparks spiral in while it winds up
            for k in range(5):
                a = 2 * math.pi * k / 5 + 1.4 * t
                d = min(w, h) * (0.44 - 0.26 * charge)
                front.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#ffffff" stroke="%s" stroke-width="0.8" opacity="%.2f"/>'
                             % (cx + d * math.cos(a), cy + d * math.sin(a), 1.6 + 1.2 * charge, accent, 0.6 + 0.4 * charge))
        else:  # the burst: a ring thrown outward, brightest on the last frame
            b = (t - 0.6) / 0.4
            r = min(w, h) * (0.22 + 0.15 * b)
            front.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="none" stroke="%s" stroke-width="%.1f" opacity="%.2f"/>'
                         % (cx, cy, r, lighten(accent, 0.5), 2.5 + 1.5 * b, 0.55 + 0.4 * b))
            for k in range(8):
                a = 2 * math.pi * (k + 0.5) / 8
                r0, r1 = r * 0.82, r * 1.12
                front.append('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="#ffffff" stroke-width="1.6" '
                             'stroke-linecap="round" opacity="%.2f"/>'
                             % (cx + r0 * math.cos(a), cy + r0 * math.sin(a), cx + r1 * math.cos(a),
                                cy + r1 * math.sin(a), 0.5 + 0.5 * b))
    elif anim == "holding":
        s = (1 + math.sin(2 * math.pi * i / n)) / 2
        svg.body.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" opacity="%.2f" filter="%s"/>'
                        % (cx, cy, min(w, h) * (0.3 + 0.05 * s), accent, 0.4 + 0.25 * s, svg.blur(min(w, h) * 0.08)))
        for k in range(3):  # motes rising from the held spell
            u = (i / n + k / 3) % 1.0
            front.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#ffffff" stroke="%s" stroke-width="0.8" opacity="%.2f"/>'
                         % (cx + (k - 1) * w * 0.22, cy + h * (0.1 - 0.42 * u), 2.0, accent, 0.95 * (1 - 0.7 * u)))
    return front


def draw_fighter(svg, row, body, anims, w, h):
    scale = min(w, h) * 0.86 / 512
    for r, (anim, n, _) in enumerate(anims):
        for i in range(n):
            dx, dy, rot, sx, sy, flash, op = fighter_frame(anim, i, n)
            flash_color = {"die": "#ff4040", "super_attack": lighten(row["accent"], 0.6),
                           "holding": lighten(row["accent"], 0.5)}.get(anim, "#ffffff")
            ox, oy, start = i * w, r * h, len(svg.body)
            front = fighter_aura(svg, anim, i, n, ox + w / 2 + dx * w, oy + h * 0.52, w, h, row["accent"])
            content = styled_icon(svg, body, row["fill"], row["accent"], flash, flash_color, op)
            if anim == "die":  # topples about its middle so the fallen body stays in the cell
                svg.body.append(place(ox + w / 2, oy + h * 0.95 - scale * 224, scale, content, dx * w, dy * h,
                                      rot, sx, sy, anchor_y=256))
            else:
                svg.body.append(place(ox + w / 2, oy + h * 0.95, scale, content, dx * w, dy * h, rot, sx, sy))
            svg.body.extend(front)
            svg.clip_since(start, ox, oy, w, h)


def effect_frame(kind, anim, i, n):
    """(rot, scale, opacity, glow, flash, dy, sx, sy) of one frame of a bullet, area or portal."""
    t = i / max(n, 1)
    wave = math.sin(2 * math.pi * t)
    if anim in ("explode", "show") and kind != "portal" or anim == "hit":
        # grows out of a white-hot spark, then fades; a hit is a quicker, smaller burst
        e = 1 - (1 - (i + 1) / n) ** 2
        lo, hi = (0.55, 1.1) if anim == "hit" else (0.35, 1.2)
        fade = 1 if i < n * 0.5 else max(0.15, (n - i) / (n * 0.5 + 1))
        return 12 * e, lo + (hi - lo) * e, fade, 0.9 * fade, max(0.0, 0.85 - 1.7 * (i / n)), 0, 1, 1
    if anim == "holding":  # waits on the spot: wobbles and breathes
        return 9 * wave, 1, 1, 0.45 + 0.2 * (1 + wave) / 2, 0, 0, 1 + 0.06 * math.cos(4 * math.pi * t),             1 - 0.05 * math.cos(4 * math.pi * t)
    if anim == "attaching":  # clings to its target, gnawing
        bite = (1 + math.sin(2 * math.pi * t)) / 2
        return -8 + 16 * bite, 0.9, 1, 0.5, 0.25 * bite, 0, 1 + 0.1 * bite, 1 - 0.12 * bite
    if anim == "flash":  # a crackling link: bright, dim, bright, gone
        ops = [1.0, 0.6, 0.95, 0.4]
        k = round(i * (len(ops) - 1) / max(n - 1, 1))
        return (0, 1.06 if k % 2 == 0 else 0.98, ops[k], 0.9 * ops[k], 0.6 if k % 2 == 0 else 0, 0, 1, 1)
    if anim == "fuse":  # the lit bomb swells and glows red on every other frame
        hot = i % 2
        return 0, 1 + 0.08 * hot, 1, 0.35 + 0.5 * hot, 0.45 * hot, 0, 1, 1
    if anim == "roll":  # tumbles end over end with a little bounce
        return 360 * t, 1, 1, 0.45, 0, -0.08 * abs(math.sin(2 * math.pi * t)), 1, 1
    if anim == "face":
        return 0, 1, 1, 0.5, 0, 0, 1, 1
    if kind == "portal":
        sc, op = 1.0, 1.0
        if anim == "show":
            sc = 0.2 + 0.8 * (i + 1) / n
        elif anim == "hide":
            sc, op = 1 - 0.8 * (i + 1) / n, 1 - 0.6 * (i + 1) / n
        return 360 * t if anim == "summon" else 40 * t, sc, op, 0.6 + 0.3 * wave, 0, 0, 1, 1
    if kind == "spin" or anim in ("loop", "spin"):
        return 360 * t, 1, 1, 0.55, 0, 0, 1, 1
    if kind == "area":
        return 360 * t, 1 + 0.05 * wave, 1, 0.55, 0, 0, 1, 1
    return 0, 1 + 0.08 * wave, 1, 0.45 + 0.25 * wave, 0, 0, 1, 1


# The six faces of a die in the icon set, for sheets whose `face` row shows one face a frame.
DIE_FACES = ["dice-six-faces-" + n for n in ("one", "two", "three", "four", "five", "six")]


def draw_effect(svg, row, body, anims, w, h, kind, icons):
    """Bullets pulse, spinning throws turn, areas bloom and fade, portals open and swirl."""
    base = min(w, h) * 0.9 / 512
    for r, (anim, n, _) in enumerate(anims):
        for i in range(n):
            rot, sc, op, glow, flash, dy, sx, sy = effect_frame(kind, anim, i, n)
            ox, oy, start = i * w, r * h, len(svg.body)
            cx, cy = ox + w / 2, oy + h / 2 + dy * h
            frame_body = body
            if anim == "face" and row["icon"].startswith("dice-six-faces-") and i < len(DIE_FACES):
                frame_body = icons.get(DIE_FACES[i], {}).get("body", body)
            svg.body.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" opacity="%.2f" filter="%s"/>'
                            % (cx, cy, min(w, h) * 0.36 * sc, row["accent"], glow * op, svg.blur(min(w, h) * 0.1)))
            hot = "#ff8a30" if anim == "fuse" else "#ffffff"
            content = styled_icon(svg, frame_body, row["fill"], row["accent"], flash, hot, opacity=op, shadow=False)
            svg.body.append(place(cx, cy, base * sc, content, rot=rot, sx=sx, sy=sy, anchor_y=256))
            if anim in ("explode", "hit") and kind != "portal":  # the shock ring runs ahead of the blast
                e = (i + 1) / n
                svg.body.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="none" stroke="%s" stroke-width="%.1f" opacity="%.2f"/>'
                                % (cx, cy, min(w, h) * (0.18 + 0.28 * e), lighten(row["accent"], 0.5),
                                   max(1.0, min(w, h) * 0.05 * (1 - e)), 0.85 * (1 - e) + 0.1))
            svg.clip_since(start, ox, oy, w, h)


def draw_beam(svg, row, anims, w, h):
    """A beam tiles along its length; `shoot` charges thin, blazes, pulses and thins out."""
    for r, (anim, n, _) in enumerate(anims):
        for i in range(n):
            ox, oy, start = i * w, r * h, len(svg.body)
            if anim == "shoot":
                keys = [(0.4, 0.85, 0.6), (0.95, 1.0, 0.2), (0.8, 1.0, 0.45), (0.5, 0.75, 0.0)]
                k, op, white = keyed(keys, i, n)
            else:
                k, op, white = 0.55 + 0.15 * math.sin(2 * math.pi * i / n), 1.0, 0.0
            th = h * k
            y0 = oy + (h - th) / 2
            grad = svg.gradient(lighten(row["accent"], 0.2), row["fill"])
            # the glow runs past both ends and is clipped, so tiled cells meet without a seam
            svg.body.append('<rect x="%d" y="%.1f" width="%d" height="%.1f" fill="%s" opacity="%.2f" filter="%s"/>'
                            % (ox - h, y0, w + 2 * h, th, row["accent"], 0.6 * op, svg.blur(h * 0.1)))
            svg.body.append('<rect x="%d" y="%.1f" width="%d" height="%.1f" fill="%s" opacity="%.2f"/>'
                            % (ox, y0 + th * 0.2, w, th * 0.6, grad, op))
            svg.body.append('<rect x="%d" y="%.1f" width="%d" height="%.1f" fill="#ffffff" opacity="%.2f"/>'
                            % (ox, oy + h / 2 - th * 0.09, w, th * 0.18, min(1.0, 0.85 * op + white)))
            # streaks of energy running along the core; the spacing divides the cell so it tiles
            for k2 in range(4):
                x = (k2 * w / 4 + i * w / (4 * n)) % w
                svg.body.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="#ffffff" opacity="%.2f"/>'
                                % (ox + x, oy + h / 2 - th * 0.17, min(w * 0.09, w - x), th * 0.34, th * 0.17, 0.55 * op))
            svg.clip_since(start, ox, oy, w, h)


def draw_still(svg, row, body, w, h, kind):
    s = min(w, h) / 512
    if kind == "badge":  # buff and boost icons: a round token behind a light glyph
        grad = svg.gradient(lighten(row["fill"], 0.25), darken(row["fill"], 0.35))
        svg.body.append('<circle cx="%g" cy="%g" r="%g" fill="%s" stroke="%s" stroke-width="%g"/>'
                        % (w / 2, h / 2, w * 0.44, grad, OUTLINE, w * 0.07))
        content = styled_icon(svg, body, "#fff8e8", row["accent"], shadow=False, rim=False)
        svg.body.append(place(w / 2, h / 2, s * 0.62, content, anchor_y=256))
        return
    if kind == "cloud":  # soft overlapping puffs, lit from above
        puffs = [(0.3, 0.62, 0.2), (0.5, 0.45, 0.27), (0.7, 0.58, 0.21), (0.42, 0.66, 0.2), (0.6, 0.68, 0.19)]
        shade = "".join('<circle cx="%g" cy="%g" r="%g"/>' % (x * w, y * h + h * 0.06, r * w) for x, y, r in puffs)
        svg.body.append('<g fill="%s" opacity="0.55" filter="%s">%s</g>' % (row["accent"], svg.blur(w * 0.02), shade))
        grad = svg.gradient("#ffffff", row["accent"])
        svg.body.append('<g fill="%s" opacity="0.92" filter="%s">%s</g>' % (grad, svg.blur(w * 0.008), "".join(
            '<circle cx="%g" cy="%g" r="%g"/>' % (x * w, y * h, r * w) for x, y, r in puffs)))
        return
    anchor = 480 if kind in ("tree", "castle") else 256
    cy = h * 0.97 if anchor == 480 else h / 2
    content = styled_icon(svg, body, row["fill"], row["accent"])
    svg.body.append(place(w / 2, cy, s * 0.92, content, anchor_y=anchor))


def draw_castle(svg, row, body, anims, w, h):
    s = min(w, h) / 512
    for r, (anim, n, _) in enumerate(anims):
        for i in range(n):
            flash = 0.55 if anim == "hit" and i == 0 else 0.2 if anim == "hit" else 0
            content = styled_icon(svg, body, row["fill"], row["accent"], flash)
            svg.body.append(place(i * w + w / 2, r * h + h * 0.97, s * 0.95, content, sy=1 - 0.02 * (anim == "hit" and i == 0)))


def draw_tile(svg, row, w, h):
    fid = svg.uid("n")
    seed = sum(map(ord, row["name"])) % 97
    svg.defs.append('<filter id="%s" x="0" y="0" width="100%%" height="100%%">'
                    '<feTurbulence type="fractalNoise" baseFrequency="%g" numOctaves="4" seed="%d" stitchTiles="stitch"/>'
                    '<feColorMatrix type="matrix" values="0 0 0 0 %g 0 0 0 0 %g 0 0 0 0 %g 1.6 0 0 0 -0.55"/>'
                    '</filter>' % (fid, 4.0 / w, seed, *[c / 255 for c in rgb(row["accent"])]))
    svg.body.append('<rect width="%d" height="%d" fill="%s"/>' % (w, h, row["fill"]))
    svg.body.append('<rect width="%d" height="%d" filter="url(#%s)"/>' % (w, h, fid))


def draw_ui(svg, row, anims, w, h, kind):
    fill, accent = row["fill"], row["accent"]
    if kind == "shadow":
        svg.body.append('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="#282828" opacity="0.8" filter="%s"/>'
                        % (w / 2, h / 2, w * 0.4, h * 0.32, svg.blur(min(w, h) * 0.08)))
        return
    if kind == "spot":  # a stone pad a hero stands on
        grad = svg.gradient(lighten(fill, 0.3), darken(fill, 0.3))
        svg.body.append('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="#000" opacity="0.35" filter="%s"/>'
                        % (w / 2, h * 0.62, w * 0.46, h * 0.3, svg.blur(3)))
        svg.body.append('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s" stroke="%s" stroke-width="3"/>'
                        % (w / 2, h * 0.5, w * 0.44, h * 0.3, grad, OUTLINE))
        svg.body.append('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="none" stroke="%s" stroke-width="2" opacity="0.8"/>'
                        % (w / 2, h * 0.46, w * 0.32, h * 0.18, accent))
        return
    if kind == "bar":
        rx = h / 2
        if row["name"].endswith("_fill"):
            grad = svg.gradient("#ffffff", "#b8b8b8")
            svg.body.append('<rect x="1" y="1" width="%d" height="%d" rx="%g" fill="%s"/>' % (w - 2, h - 2, rx - 1, grad))
            svg.body.append('<rect x="3" y="2" width="%d" height="%g" rx="%g" fill="#ffffff" opacity="0.6"/>' % (w - 6, h * 0.3, h * 0.15))
        elif row["name"].endswith("_border"):
            svg.body.append('<rect x="1" y="1" width="%d" height="%d" rx="%g" fill="none" stroke="%s" stroke-width="2"/>' % (w - 2, h - 2, rx - 1, OUTLINE))
            svg.body.append('<rect x="2.5" y="2.5" width="%d" height="%d" rx="%g" fill="none" stroke="%s" stroke-width="1" opacity="0.9"/>' % (w - 5, h - 5, rx - 2.5, accent))
        else:
            svg.body.append('<rect x="0.5" y="0.5" width="%d" height="%d" rx="%g" fill="%s" stroke="%s" stroke-width="1"/>' % (w - 1, h - 1, rx, fill, OUTLINE))
        return
    if kind == "cursor":
        return
    for r, (anim, n, _) in enumerate(anims):
        for i in range(n):
            ox, oy = i * w, r * h
            top, bottom, inset = lighten(fill, 0.35), darken(fill, 0.2), 0
            if anim == "hover":
                top, bottom = lighten(fill, 0.5), lighten(fill, 0.05)
            elif anim == "pressed":
                top, bottom, inset = darken(fill, 0.15), lighten(fill, 0.1), 2
            elif anim == "disabled":
                top, bottom = mix(lighten(fill, 0.3), "#888888", 0.7), mix(fill, "#666666", 0.7)
            rad = 10 if kind != "card" else 12
            grad = svg.gradient(top, bottom)
            svg.body.append('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="#000" opacity="0.35" filter="%s"/>'
                            % (ox + 3, oy + 4, w - 6, h - 6, rad, svg.blur(2)))
            svg.body.append('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s" stroke="%s" stroke-width="3"/>'
                            % (ox + 2, oy + 1.5 + inset, w - 4, h - 5, rad, grad, OUTLINE))
            rim = accent if anim != "disabled" else "#9a9a9a"
            svg.body.append('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="none" stroke="%s" stroke-width="2" opacity="0.85"/>'
                            % (ox + 5.5, oy + 5 + inset, w - 11, h - 12, rad - 3, rim))
            if kind == "card":
                inner = svg.gradient(darken(fill, 0.55), darken(fill, 0.75))
                svg.body.append('<rect x="%g" y="%g" width="%g" height="%g" rx="6" fill="%s" stroke="%s" stroke-width="1.5"/>'
                                % (ox + 12, oy + 12, w - 24, h - 26, inner, rim))
                for cx, cy in ((12, 12), (w - 12, 12), (12, h - 14), (w - 12, h - 14)):
                    svg.body.append('<circle cx="%g" cy="%g" r="4" fill="%s" stroke="%s" stroke-width="1.5"/>' % (ox + cx, oy + cy, rim, OUTLINE))
            elif anim != "pressed":
                svg.body.append('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="#ffffff" opacity="0.22"/>'
                                % (ox + 7, oy + 6, w - 14, (h - 12) * 0.35, rad - 5))


def draw_logo(svg, row, body, w, h):
    grad = svg.gradient(lighten(row["fill"], 0.5), darken(row["fill"], 0.25))
    s = h * 0.9 / 512
    content = styled_icon(svg, body, row["accent"], "#fff1c4")
    svg.body.append(place(h * 0.5, h * 0.5, s, content, anchor_y=256))
    style = 'font-family="DejaVu Serif" font-weight="bold" font-size="%g" letter-spacing="4"' % (h * 0.5)
    x, y = h * 0.98, h * 0.7
    svg.body.append('<text x="%g" y="%g" %s fill="#000" opacity="0.45" filter="%s" transform="translate(5 8)">TOLVANE</text>' % (x, y, style, svg.blur(4)))
    svg.body.append('<text x="%g" y="%g" %s fill="none" stroke="%s" stroke-width="14" stroke-linejoin="round">TOLVANE</text>' % (x, y, style, OUTLINE))
    svg.body.append('<text x="%g" y="%g" %s fill="none" stroke="%s" stroke-width="6" stroke-linejoin="round">TOLVANE</text>' % (x, y, style, row["accent"]))
    svg.body.append('<text x="%g" y="%g" %s fill="%s">TOLVANE</text>' % (x, y, style, grad))


def parse_anims(text):
    out = []
    for part in text.split():
        name, frames, fps = part.split(":")
        out.append((name, int(frames), float(fps)))
    return out or [("still", 1, 1.0)]


def build(row, line, icons, problems):
    w, h = (int(v) for v in row["cell"].lower().split("x"))
    anims = parse_anims(row["animations"])
    kind = row["kind"]
    body = PLACEHOLDER
    if row["icon"]:
        if row["icon"] in icons:
            body = icons[row["icon"]]["body"]
        else:
            problems.append("manifest.csv:%d: %s: no icon '%s' in the set, drew a placeholder"
                            % (line, row["name"], row["icon"]))
    svg = Svg(w * max(n for _, n, _ in anims), h * len(anims))
    if kind == "fighter":
        draw_fighter(svg, row, body, anims, w, h)
    elif kind in ("bullet", "spin", "area", "portal"):
        draw_effect(svg, row, body, anims, w, h, kind, icons)
    elif kind == "beam":
        draw_beam(svg, row, anims, w, h)
    elif kind == "castle":
        draw_castle(svg, row, body, anims, w, h)
    elif kind == "tile":
        draw_tile(svg, row, w, h)
    elif kind == "logo":
        draw_logo(svg, row, body, w, h)
    elif kind == "cursor":
        content = styled_icon(svg, body, row["fill"], row["accent"], shadow=True, rim=True)
        svg.body.append(place(w / 2, h / 2, w / 512, content, anchor_y=256))
    elif kind in ("icon", "badge", "tree", "cloud"):
        draw_still(svg, row, body, w, h, kind)
    else:
        draw_ui(svg, row, anims, w, h, kind)
    out = os.path.join(ASSETS, row["file"])
    os.makedirs(os.path.dirname(out), exist_ok=True)
    proc = subprocess.run(["rsvg-convert", "-f", "png", "-o", out], input=svg.text().encode(),
                          capture_output=True)
    if proc.returncode != 0:
        problems.append("manifest.csv:%d: %s: rsvg-convert failed: %s"
                        % (line, row["name"], proc.stderr.decode().strip()))


def gallery(rows, path):
    """Every sprite's whole sheet, scaled to fit a tile, labelled with its name."""
    args = ["montage", "-background", "#3a3340", "-fill", "#f0e6d0", "-font", "DejaVu-Sans",
            "-pointsize", "11", "-geometry", "160x120+6+6", "-tile", "12x"]
    for row in rows:
        args += ["-label", row["name"], os.path.join(ASSETS, row["file"])]
    subprocess.run(args + [path], check=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--only", nargs="*", help="names or patterns of rows to build")
    ap.add_argument("--gallery", metavar="FILE", help="write a labelled sheet of every sprite")
    ap.add_argument("--icons", metavar="DIR", help="folder with the icon set's icons.json")
    ap.add_argument("--no-build", action="store_true", help="only the gallery")
    a = ap.parse_args()

    with open(MANIFEST, newline="") as f:
        rows = list(csv.DictReader(f))
    problems, seen = [], set()
    for line, row in enumerate(rows, start=2):
        if row["name"] in seen:
            problems.append("manifest.csv:%d: %s: name used twice" % (line, row["name"]))
        seen.add(row["name"])
    if not a.no_build:
        icons = load_icons(a.icons)
        chosen = [(line, r) for line, r in enumerate(rows, start=2)
                  if not a.only or any(fnmatch.fnmatch(r["name"], p) for p in a.only)]
        with ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
            list(pool.map(lambda lr: build(lr[1], lr[0], icons, problems), chosen))
        print("built %d sprites" % len(chosen))
    if a.gallery:
        gallery(rows, a.gallery)
        print("gallery:", a.gallery)
    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
