#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the program's icon, an old page behind a new one with their lines
marked as deleted (red) and inserted (blue), as SVG on a pixel grid of each
size, so every rendering stays sharp. The 32 px drawing matches the bitmap
icon res/AppIcon32.xpm and is the scalable icon; 16 px is that bitmap's
smaller sibling res/AppIcon16.xpm.

Run from this folder after changing the design: writes orvdiff.svg and
hicolor/SIZExSIZE/apps/orvdiff.png (needs rsvg-convert and ImageMagick)."""
import os
import subprocess

BLACK, RED, BLUE = "#000000", "#ff0000", "#0000ff"
# On the 32 px grid: page corners (left, top, right, bottom, fold) and lines
# (row, first column, length, colour).
BACK = (2, 1, 20, 24, 3)
BACK_LINES = [(4, 5, 4, BLACK), (6, 5, 6, RED), (8, 5, 4, RED), (10, 5, 6, BLACK),
              (12, 5, 4, BLACK), (14, 5, 5, RED), (16, 5, 5, BLACK), (18, 5, 3, BLACK)]
FRONT = (11, 6, 28, 28, 3)
FRONT_LINES = [(9, 14, 4, BLACK), (11, 14, 8, BLUE), (13, 14, 6, BLACK), (15, 14, 10, BLUE),
               (17, 14, 9, BLACK), (19, 14, 5, BLUE), (21, 14, 7, BLACK), (23, 14, 7, BLUE),
               (26, 14, 4, BLACK)]


def px(value):
    return int(value + 0.5)


def page(box, lines, scale, stroke):
    left, top, right, bottom, fold = (px(v * scale) for v in box)
    # The outline is drawn inside the page's pixels: on their centres.
    inset = stroke / 2
    l, t, r, b = left + inset, top + inset, right + 1 - inset, bottom + 1 - inset
    f = fold
    out = [f'  <path d="M{l:g},{t:g} H{r - f:g} L{r:g},{t + f:g} V{b:g} H{l:g} Z" '
           f'fill="#ffffff" stroke="{BLACK}" stroke-width="{stroke:g}" stroke-linejoin="miter"/>',
           f'  <path d="M{r - f:g},{t:g} V{t + f:g} H{r:g}" fill="none" '
           f'stroke="{BLACK}" stroke-width="{stroke:g}"/>']
    for row, column, length, colour in lines:
        out.append(f'  <rect x="{px(column * scale)}" y="{px(row * scale)}" '
                   f'width="{px(length * scale)}" height="{max(1, px(scale * 0.75))}" '
                   f'fill="{colour}"/>')
    return out


def svg(size):
    scale = size / 32
    stroke = max(1, px(scale))
    body = page(BACK, BACK_LINES, scale, stroke) + page(FRONT, FRONT_LINES, scale, stroke)
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
            f'viewBox="0 0 {size} {size}">\n' + "\n".join(body) + "\n</svg>\n")


def main():
    with open("orvdiff.svg", "w") as f:
        f.write(svg(32))
    for size in (16, 32, 48, 128):
        folder = f"hicolor/{size}x{size}/apps"
        os.makedirs(folder, exist_ok=True)
        png = f"{folder}/orvdiff.png"
        if size == 16:
            subprocess.run(["convert", "../../res/AppIcon16.xpm", "-strip", png], check=True)
            continue
        source = f"/tmp/orvdiff-{size}.svg"
        with open(source, "w") as f:
            f.write(svg(size))
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), source, "-o", png],
                       check=True)
        subprocess.run(["convert", png, "-strip", png], check=True)
        os.remove(source)


if __name__ == "__main__":
    main()
