#!/usr/bin/python3
# Draws the control's pictures (tool bar strip, tool-box bitmap, pin-number positions, icons) as 16-colour
# BMP files into the folder given (default: beside this script). Run again after changing a drawing.
import sys
from pathlib import Path
from PIL import Image, ImageDraw

OUT = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).parent
# The 16 colours of the classic palette; the grey background is the button face.
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
           (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
           (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, DRED, DGREEN, OLIVE, NAVY, PURPLE, TEAL, FACE, GREY, RED, GREEN, YELLOW, BLUE, MAGENTA, CYAN, WHITE = range(16)


def canvas(width, height, background=FACE):
    image = Image.new('P', (width, height), background)
    flat = [c for rgb in PALETTE for c in rgb]
    image.putpalette(flat)
    return image


def arrow(d, x, y, direction, colour):
    # A filled triangle of 7 pixels pointing up, down, left or right, its tip at (x, y).
    points = {'up': [(x, y), (x - 4, y + 4), (x + 4, y + 4)], 'down': [(x, y), (x - 4, y - 4), (x + 4, y - 4)],
              'left': [(x, y), (x + 4, y - 4), (x + 4, y + 4)], 'right': [(x, y), (x - 4, y - 4), (x - 4, y + 4)]}
    d.polygon(points[direction], fill=colour)


def toolbar():
    image = canvas(320, 15)
    d = ImageDraw.Draw(image)
    def at(i):
        return 16 * i
    # 0 layer settings: three stacked layers
    for k, c in enumerate((RED, GREEN, BLUE)):
        d.rectangle([at(0) + 2 + k, 3 + 3 * k, at(0) + 11 + k, 5 + 3 * k], fill=c, outline=BLACK)
    # 1 layer order: layers with an up arrow
    for k, c in enumerate((RED, BLUE)):
        d.rectangle([at(1) + 1, 4 + 5 * k, at(1) + 9, 7 + 5 * k], fill=c, outline=BLACK)
    arrow(d, at(1) + 13, 2, 'up', BLACK)
    d.line([at(1) + 13, 6, at(1) + 13, 12], fill=BLACK)
    # 2 net colours: three coloured wires
    for k, c in enumerate((RED, GREEN, BLUE)):
        d.line([at(2) + 1, 3 + 4 * k, at(2) + 14, 3 + 4 * k], fill=c, width=2)
    # 3 redraw: a circle with an arrow head
    d.arc([at(3) + 2, 2, at(3) + 13, 13], 30, 330, fill=NAVY, width=2)
    arrow(d, at(3) + 13, 4, 'up', NAVY)
    # 4 display all: a frame with a board inside
    d.rectangle([at(4) + 1, 1, at(4) + 14, 13], outline=BLACK)
    d.rectangle([at(4) + 4, 4, at(4) + 11, 10], fill=DGREEN)
    # 5 zoom: a dashed box
    for x in range(at(5) + 2, at(5) + 14, 3):
        d.point([(x, 2), (x, 12)], fill=BLACK)
    for y in range(2, 13, 3):
        d.point([(at(5) + 2, y), (at(5) + 13, y)], fill=BLACK)
    # 6 zoom in, 7 zoom out: a lens with + or -
    for i, plus in ((6, True), (7, False)):
        d.ellipse([at(i) + 1, 1, at(i) + 10, 10], outline=BLACK, fill=WHITE)
        d.line([at(i) + 9, 9, at(i) + 14, 14], fill=BLACK, width=2)
        d.line([at(i) + 3, 5, at(i) + 8, 5], fill=BLACK)
        if plus:
            d.line([at(i) + 5, 3, at(i) + 5, 8], fill=BLACK)
    # 8 zoom previous: a lens with a back arrow
    d.ellipse([at(8) + 4, 1, at(8) + 13, 10], outline=BLACK, fill=WHITE)
    arrow(d, at(8) + 1, 11, 'left', NAVY)
    # 9 panning: a four-way cross
    d.line([at(9) + 7, 2, at(9) + 7, 12], fill=BLACK)
    d.line([at(9) + 2, 7, at(9) + 12, 7], fill=BLACK)
    for direction, (x, y) in (('up', (7, 1)), ('down', (7, 13)), ('left', (1, 7)), ('right', (13, 7))):
        arrow(d, at(9) + x, y, direction, BLACK)
    # 10..13 pan up, down, left, right
    for i, direction, (x, y) in ((10, 'up', (7, 2)), (11, 'down', (7, 12)), (12, 'left', (3, 7)), (13, 'right', (11, 7))):
        arrow(d, at(i) + x, y, direction, NAVY)
    # 14 coordinates: an X and a Y
    d.line([at(14) + 1, 3, at(14) + 6, 11], fill=BLACK)
    d.line([at(14) + 6, 3, at(14) + 1, 11], fill=BLACK)
    d.line([at(14) + 9, 3, at(14) + 11, 7], fill=BLACK)
    d.line([at(14) + 14, 3, at(14) + 11, 7], fill=BLACK)
    d.line([at(14) + 11, 7, at(14) + 11, 11], fill=BLACK)
    # 15 drawing area and origin: a frame with a cross at its corner
    d.rectangle([at(15) + 3, 1, at(15) + 14, 11], outline=GREY)
    d.line([at(15) + 1, 11, at(15) + 7, 11], fill=RED)
    d.line([at(15) + 3, 7, at(15) + 3, 14], fill=RED)
    # 16 grid: a lattice of dots
    for x in range(at(16) + 2, at(16) + 15, 3):
        for y in range(2, 14, 3):
            d.point((x, y), fill=BLACK)
    # 17 scale: a ruler with ticks
    d.rectangle([at(17) + 1, 5, at(17) + 14, 10], fill=YELLOW, outline=BLACK)
    for x in range(at(17) + 3, at(17) + 14, 2):
        d.line([x, 5, x, 7], fill=BLACK)
    # 18 pin numbers: a pad with "1"
    d.ellipse([at(18) + 1, 3, at(18) + 9, 11], fill=OLIVE, outline=BLACK)
    d.line([at(18) + 12, 3, at(18) + 12, 12], fill=BLACK, width=2)
    # 19 ruler input: a ruler at a slant with a triangle
    d.polygon([(at(19) + 1, 12), (at(19) + 12, 1), (at(19) + 14, 3), (at(19) + 3, 14)], fill=YELLOW, outline=BLACK)
    arrow(d, at(19) + 13, 13, 'right', RED)
    image.save(OUT / 'toolbar.bmp')


def toolbox():
    image = canvas(16, 15)
    d = ImageDraw.Draw(image)
    d.rectangle([1, 2, 14, 12], fill=DGREEN, outline=BLACK)
    d.line([3, 7, 12, 7], fill=YELLOW)
    d.ellipse([5, 4, 9, 9], fill=YELLOW)
    image.save(OUT / 'toolbox.bmp')


def pin_positions():
    # 40 by 16: a text frame with a red dot at the reference point; index = 3 x row + column, row 0 bottom.
    for index in range(9):
        row, column = divmod(index, 3)
        image = canvas(40, 16, WHITE)
        d = ImageDraw.Draw(image)
        d.rectangle([6, 3, 33, 12], outline=BLACK)
        d.text((10, 3), 'Pin', fill=BLACK)
        x = 6 + column * 27 // 2 if column < 2 else 33
        y = 12 - row * 9 // 2 if row < 2 else 3
        d.ellipse([x - 2, y - 2, x + 2, y + 2], fill=RED)
        image.save(OUT / f'pinpos{206 + index}.bmp')


def icons():
    image = canvas(32, 32)
    d = ImageDraw.Draw(image)
    d.rectangle([2, 5, 29, 26], fill=DGREEN, outline=BLACK)
    d.line([5, 15, 26, 15], fill=YELLOW, width=2)
    d.ellipse([11, 10, 20, 20], fill=YELLOW, outline=BLACK)
    image.save(OUT / 'control.bmp')
    for name, direction, bar in (('up', 'up', None), ('down', 'down', None), ('top', 'up', 2), ('bottom', 'down', 13)):
        image = canvas(16, 16)
        d = ImageDraw.Draw(image)
        tip = 4 if direction == 'up' else 11
        d.polygon([(8, tip), (3, tip + 5), (13, tip + 5)] if direction == 'up' else [(8, tip), (3, tip - 5), (13, tip - 5)],
                  fill=BLACK)
        if bar is not None:
            d.line([3, bar, 13, bar], fill=BLACK, width=2)
        image.save(OUT / f'arrow_{name}.bmp')


toolbar()
toolbox()
pin_positions()
icons()
