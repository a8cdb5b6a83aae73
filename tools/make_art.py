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
              to right, so a sheet is (max frames x W) by (animations x H)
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

def fighter_frame(anim, i, n):
    t = i / n
    s = math.sin(2 * math.pi * t)
    if anim == "idle":
        return 0, 0, 0, 1 - 0.035 * s, 1 + 0.05 * s, 0, 1
    if anim == "move":
        hop = math.sin(math.pi * t)
        land = 1 - hop
        return 0, -0.09 * hop, 7 * math.sin(2 * math.pi * t), 1 + 0.06 * land, 1 - 0.07 * land, 0, 1
    if anim == "attack":
        keys = [(0, 0, 0, 1, 1, 0), (-0.05, 0, -10, 0.96, 1.05, 0), (-0.08, 0.0, -16, 0.93, 1.08, 0),
                (0.10, 0, 14, 1.12, 0.9, 0), (0.08, 0, 9, 1.06, 0.95, 0.6)]
        k = keys[round(i * (len(keys) - 1) / max(n - 1, 1))]
        return k + (1,)
    if anim == "die":
        e = 1 - (1 - t) ** 2
        return 0.04 * e, 0.04 * e, 80 * e, 1 + 0.1 * e, 1 - 0.25 * e, 0.7 if i < 2 else 0, max(0.12, 1 - t ** 1.4)
    if anim == "hit":
        return 0, 0, 0, 1.04, 0.97, 0.7 if i == 0 else 0.3, 1
    return 0, 0, 0, 1, 1, 0, 1


def draw_fighter(svg, row, body, anims, w, h):
    scale = min(w, h) * 0.86 / 512
    for r, (anim, n, _) in enumerate(anims):
        for i in range(n):
            dx, dy, rot, sx, sy, flash, op = fighter_frame(anim, i, n)
            flash_color = "#ff4040" if anim == "die" else "#ffffff"
            ox, oy = i * w, r * h
            content = styled_icon(svg, body, row["fill"], row["accent"], flash, flash_color, op)
            svg.body.append(place(ox + w / 2, oy + h * 0.95, scale, content, dx * w, dy * h, rot, sx, sy))


def draw_effect(svg, row, body, anims, w, h, kind):
    """Bullets pulse, spinning throws turn, areas bloom and fade, portals open and swirl."""
    base = min(w, h) * 0.9 / 512
    for r, (anim, n, _) in enumerate(anims):
        for i in range(n):
            t = i / max(n, 1)
            ox, oy = i * w, r * h
            rot, sc, op, glow = 0.0, 1.0, 1.0, 0.55
            if kind == "spin":
                rot = 360 * t
            elif kind == "bullet":
                sc = 1 + 0.08 * math.sin(2 * math.pi * t)
                glow = 0.45 + 0.25 * math.sin(2 * math.pi * t)
            elif kind == "area":
                if anim in ("explode", "show"):
                    e = 1 - (1 - (i + 1) / n) ** 2
                    sc, op = 0.35 + 0.85 * e, 1 if i < n * 0.6 else max(0.0, (n - i) / (n * 0.4 + 0.01))
                else:
                    rot, sc = 360 * t, 1 + 0.05 * math.sin(2 * math.pi * t)
            elif kind == "portal":
                if anim == "show":
                    sc = 0.2 + 0.8 * (i + 1) / n
                elif anim == "hide":
                    sc = 1 - 0.8 * (i + 1) / n
                    op = 1 - 0.6 * (i + 1) / n
                rot = 360 * t if anim == "summon" else 40 * t
                glow = 0.6 + 0.3 * math.sin(2 * math.pi * t)
            cx, cy = ox + w / 2, oy + h / 2
            svg.body.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" opacity="%.2f" filter="%s"/>'
                            % (cx, cy, min(w, h) * 0.36 * sc, row["accent"], glow * op, svg.blur(min(w, h) * 0.1)))
            content = styled_icon(svg, body, row["fill"], row["accent"], opacity=op, shadow=False)
            svg.body.append(place(cx, cy, base * sc, content, rot=rot, anchor_y=256))


def draw_beam(svg, row, anims, w, h):
    for r, (anim, n, _) in enumerate(anims):
        for i in range(n):
            t = i / n
            ox, oy = i * w, r * h
            th = h * (0.55 + 0.15 * math.sin(2 * math.pi * t))
            y0 = oy + (h - th) / 2
            grad = svg.gradient(row["accent"], row["fill"])
            svg.body.append('<rect x="%d" y="%.1f" width="%d" height="%.1f" rx="%.1f" fill="%s" opacity="0.55" filter="%s"/>'
                            % (ox, y0, w, th, th / 2, row["accent"], svg.blur(h * 0.12)))
            svg.body.append('<rect x="%d" y="%.1f" width="%d" height="%.1f" rx="%.1f" fill="%s"/>'
                            % (ox, y0 + th * 0.2, w, th * 0.6, th * 0.3, grad))
            svg.body.append('<rect x="%d" y="%.1f" width="%d" height="%.1f" rx="%.1f" fill="#ffffff" opacity="0.9"/>'
                            % (ox, oy + h / 2 - th * 0.08, w, th * 0.16, th * 0.08))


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
        draw_effect(svg, row, body, anims, w, h, kind)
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
