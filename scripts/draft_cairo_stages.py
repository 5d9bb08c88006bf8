"""Drafts Cairo's stages from hand-made board shapes and obstacle motifs. A stage keeps the moves and stars that it
has: scripts/tune_stages.py sets those from the bot's plays.

    python3 scripts/draft_cairo_stages.py
"""
import os
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content', 'stages', 'cairo')
W, H = 9, 9          # field columns, and rows below the spawn row
# Shapes: for each column, the first row that has cells (0 is the spawn row) and the last (H).
SHAPES = {
  'full':     ([0] * 9, [H] * 9),
  'pyramid':  ([4, 3, 2, 1, 0, 1, 2, 3, 4], [H] * 9),
  'steps':    ([3, 3, 2, 2, 0, 2, 2, 3, 3], [H] * 9),
  'dunes':    ([2, 1, 0, 1, 2, 1, 0, 1, 2], [H] * 9),
  'twin':     ([0, 0, 0, 3, 3, 3, 0, 0, 0], [H] * 9),
  'obelisk':  ([2, 2, 2, 2, 0, 2, 2, 2, 2], [H] * 9),
  'bowl':     ([0, 1, 2, 2, 2, 2, 2, 1, 0], [H] * 9),
  'island':   ([1, 0, 0, 0, 0, 0, 0, 0, 1], [7, 8, H, H, H, H, H, 8, 7]),
  'gate':     ([0, 0, 2, 2, 2, 2, 2, 0, 0], [H, H, 6, H, H, H, 6, H, H]),
  'crescent': ([0, 1, 2, 3, 3, 3, 2, 1, 0], [H, H, H, 7, 7, 7, H, H, H]),
}
def cells_of(shape):
    tops, bottoms = SHAPES[shape]
    return {(r, c) for c in range(W) for r in range(tops[c], bottoms[c] + 1)}
# Motifs: sets of (row, column) in the field; rows count from the spawn row.
def rows(*rs, cols=range(W)): return {(r, c) for r in rs for c in cols}
def cols(*cs, rs=range(1, H + 1)): return {(r, c) for c in cs for r in rs}
def tri(top, height, mid=4): return {(top + i, c) for i in range(height) for c in range(mid - i, mid + i + 1)}
def diamond(r0, c0, k): return {(r, c) for r in range(r0 - k, r0 + k + 1) for c in range(c0 - k, c0 + k + 1) if abs(r - r0) + abs(c - c0) == k}
def solid_diamond(r0, c0, k): return {(r, c) for r in range(r0 - k, r0 + k + 1) for c in range(c0 - k, c0 + k + 1) if abs(r - r0) + abs(c - c0) <= k}
def diag(r0, step=1): return {(r0 + c // step, c) for c in range(W)}
def checker(r0, r1, parity=0, cs=range(W)): return {(r, c) for r in range(r0, r1 + 1) for c in cs if (r + c) % 2 == parity}
def frame(r0, r1, c0, c1): return {(r, c) for r in range(r0, r1 + 1) for c in range(c0, c1 + 1) if r in (r0, r1) or c in (c0, c1)}
def box(r0, r1, c0, c1): return {(r, c) for r in range(r0, r1 + 1) for c in range(c0, c1 + 1)}
def ring(r0, c0, k): return frame(r0 - k, r0 + k, c0 - k, c0 + k)
def pts(*p): return set(p)
GOAL = {'W1': 'WOODBOX', 'W2': 'WOODBOX', 'W3': 'WOODBOX', 'B1': 'BUBBLE', 'B2': 'BUBBLE', 'B3': 'BUBBLE',
        'C1': 'CAGE', 'C2': 'CAGE', 'K1': 'JAMCOOKIE', 'K2': 'JAMCOOKIE', 'f': 'FLOWER', 'DOLL_B': 'DOLL_B',
        'DANDELION': 'DANDELION'}
for colour in 'rygb':
    GOAL[f'W{colour}1'] = 'COLOR_WOODBOX'; GOAL[f'J{colour}1'] = 'COLOR_JAMCOOKIE'
OVERLAYS = {'B1', 'B2', 'B3', 'C1', 'C2'}
def draft(number, slug, comment, shape='full', layers=(), colors=4, gravity=None, warp=None, extra_goals=None, dolls=False):
    field = cells_of(shape)
    grid = {p: ['?', None] for p in field}
    tops = SHAPES[shape][0]
    for c in range(W):
        grid[(tops[c], c)][0] = 'S'
    goals = {}
    for word, where in layers:
        for p in sorted(where):
            if p not in grid or grid[p][0] != '?': continue
            if word in OVERLAYS:
                if grid[p][1]: continue
                grid[p][1] = word
            else:
                grid[p][0] = word
            if word in GOAL: goals[GOAL[word]] = goals.get(GOAL[word], 0) + 1
    if dolls:
        for c in range(W):
            if (H, c) in grid and grid[(H, c)][0] == '?' and not grid[(H, c)][1]: grid[(H, c)][0] = 'X'
    if extra_goals: goals.update(extra_goals)
    lines = []
    for r in range(H + 2):
        row = ['#']
        for c in range(W):
            if (r, c) not in grid: row.append('#'); continue
            if warp and r in (warp, warp + 1, warp + 2):
                pass
            word, over = grid[(r, c)]
            text = word + (f'/{over}' if over else '')
            row.append(text)
        row.append('#')
        lines.append(row)
    if warp:  # a gap across the board at row warp+1: pieces go in above it and come out below
        for c in range(W):
            if lines[warp][c + 1] != '#': lines[warp][c + 1] += f'/wi{c}'
            lines[warp + 1][c + 1] = '#'
            if lines[warp + 2][c + 1] != '#': lines[warp + 2][c + 1] += f'/wo{c}'
    if gravity == 'up':
        lines = [lines[-1]] + lines[:-1][::-1]
        lines = [[w if w == '#' else w + '/^' for w in row] for row in lines]
    width = [max(len(row[i]) for row in lines) for i in range(W + 2)]
    board = '\n'.join('  ' + ' '.join(w.ljust(width[i]) for i, w in enumerate(row)).rstrip() for row in lines)
    old = {}
    path = f'{OUT}/{number}_{slug}.stage'
    for f in os.listdir(OUT):
        if f.startswith(f'{number}_'):
            for line in open(f'{OUT}/{f}'):
                if line.startswith('moves:'): old['moves'] = line.split()[1]
                if line.startswith('stars:'): old['stars'] = line.split(':', 1)[1].strip()
            if f != os.path.basename(path): os.remove(f'{OUT}/{f}')
    goal_text = ', '.join(f'{k}: {v}' for k, v in goals.items())
    text = (f'# {comment}\nnumber: {number}\ncolors: {colors}\nmoves: {old.get("moves", 30)}\ngoals: {{{goal_text}}}\n'
            f'stars: {old.get("stars", "[500, 5000, 12000]")}\nboard: |\n{board}\n')
    open(path, 'w').write(text)

S = draft
S(301, 'khan_el_khalili', 'The great bazaar: its lanes roofed with bubbles of coloured glass, lamps hung over every stall.',
  layers=[('B1', rows(4, cols=range(1, 8)) | rows(6, cols=(1, 3, 5, 7)))])
S(302, 'corniche', 'The river road: boxes of oranges stacked along the wall where the river runs past.',
  layers=[('W1', (diag(3) | diag(5)) & box(3, 9, 0, 8)), ('B1', rows(9, cols=range(0, 9)))])
S(303, 'great_pyramid', 'The great pyramid: stone on stone, the largest at the bottom.', shape='pyramid',
  layers=[('W1', tri(5, 5) - tri(5, 3)), ('W2', tri(5, 3))])
S(304, 'sphinx', 'The sphinx lies at the foot of the plateau, its paws caged in scaffolding for the restorers.',
  layers=[('C1', box(6, 7, 1, 3) | box(6, 7, 5, 7)), ('W1', pts((5, 4), (4, 4)))])
S(305, 'felucca', 'A felucca under its slanting sail, bubbles of spray at the bow.', shape='dunes',
  layers=[('B2', tri(3, 2, 3)), ('B1', tri(3, 4, 3) - tri(3, 2, 3)), ('W1', rows(8, 9, cols=range(1, 8)))])
S(306, 'cairo_tower', 'The lattice tower: its shaft of boxes rises to the lotus at the top.', shape='obelisk',
  layers=[('W2', cols(4, rs=range(3, 9))), ('W1', cols(3, 5, rs=range(6, 9))), ('B1', pts((2, 3), (2, 5), (3, 3), (3, 5)))])
S(307, 'koshary', 'Koshary: rice, lentils and crisp onions heaped in a bowl, a cookie for every helping.', shape='bowl',
  layers=[('K2', box(8, 8, 3, 5)), ('K1', box(6, 9, 1, 7) - box(8, 8, 3, 5))])
S(308, 'citadel_walls', 'The citadel: its walls along the hill, the guards caged in their towers.',
  layers=[('W2', rows(6, cols=range(0, 9))), ('C1', pts((5, 0), (5, 4), (5, 8)))])
S(309, 'papyrus', 'The papyrus beds by the river, flowers open between the stems.',
  layers=[('f', pts((3, 2), (3, 6), (5, 1), (5, 4), (5, 7), (7, 3), (7, 5)))])
S(310, 'fanous', 'The lantern makers: a lantern of each colour hangs in the street of tin.', shape='twin',
  layers=[('Wr1', pts((4, 1), (4, 7))), ('Wy1', pts((6, 1), (6, 7))), ('Wb1', pts((5, 4), (7, 4))), ('Wg1', pts((8, 2), (8, 6)))])
S(311, 'museum', 'The museum of antiquities: the little gilded figures are carried out of the crowded hall.',
  dolls=True, layers=[('DOLL_B', pts((1, 2), (1, 6))), ('W1', rows(4, cols=(1, 2, 3, 5, 6, 7)))])
S(312, 'step_pyramid', 'The step pyramid: six terraces, each of sturdier stone than the one above.', shape='steps',
  layers=[('W1', rows(5, cols=range(1, 8))), ('W2', rows(7, cols=range(1, 8)))])
S(313, 'mint_tea', 'Tea with mint in little glasses, their steam rising in bubbles.', shape='crescent',
  layers=[('B2', pts((5, 1), (5, 7), (6, 2), (6, 6))), ('B1', rows(4, cols=range(2, 7)) | rows(8, cols=(1, 2, 6, 7)))])
S(314, 'camel_ride', 'The camels kneel and rise: everything falls upward on the ride to the plateau.', gravity='up',
  layers=[('B1', rows(5, 7, cols=range(1, 8))), ('W2', pts((3, 2), (3, 6))), ('W1', rows(9, cols=range(2, 7)))])
S(315, 'hanging_church', 'The hanging church over the old gate: its pews caged in carved wood.', shape='gate',
  layers=[('C1', box(4, 5, 3, 5)), ('C2', pts((7, 0), (7, 8)))])
S(316, 'al_azhar', 'The old mosque and its school: scholars share cookies under the arcades.',
  layers=[('K1', rows(5, cols=range(0, 9, 2))), ('K2', rows(7, cols=range(1, 9, 2)))])
S(317, 'spice_market', 'The spice market: sacks of every colour, cumin, saffron, indigo and mint.',
  layers=[('Wr1', pts((4, 1), (4, 2))), ('Wy1', pts((4, 6), (4, 7))), ('Wb1', pts((6, 1), (6, 2))), ('Wg1', pts((6, 6), (6, 7))), ('B1', box(5, 5, 3, 5))])
S(318, 'dates', 'Dates in the market, sticky and sweet, sold in coloured jars of jam.', shape='bowl',
  layers=[('Jr1', pts((5, 3), (5, 5), (6, 4))), ('Jy1', pts((7, 2), (7, 6), (8, 1), (8, 7))), ('W1', rows(8, 9, cols=range(2, 7)))])
S(319, 'tahrir', 'The great square: the traffic goes round and round the ring in the middle.',
  layers=[('W2', ring(5, 4, 2)), ('B1', solid_diamond(5, 4, 1) | rows(9, cols=range(0, 9)))])
S(320, 'obelisk', 'Two obelisks stand before the temple gate, carved from top to bottom.', shape='obelisk',
  layers=[('W2', cols(2, 6, rs=range(4, 9))), ('C1', pts((3, 2), (3, 6)))])
S(321, 'scarab', 'The scarab rolls the sun across the sky: a ring of gold around a heart of blue.',
  layers=[('W1', diamond(5, 4, 3)), ('B2', solid_diamond(5, 4, 1))])
S(322, 'bab_zuweila', 'The southern gate: two minarets on its towers, and the way through them caged.', shape='twin',
  layers=[('W2', box(6, 7, 0, 1) | box(6, 7, 7, 8)), ('C1', rows(8, cols=range(3, 6)))])
S(323, 'desert_dunes', 'The dunes at the edge of the city, rippled by the wind, with the flowers after rain.', shape='dunes',
  layers=[('f', pts((4, 2), (4, 6), (6, 0), (6, 4), (6, 8))), ('W1', rows(8, cols=(1, 3, 5, 7)))])
S(324, 'ful_medames', 'Beans for breakfast, slow-cooked overnight in their copper pots.', shape='pyramid',
  layers=[('K2', tri(5, 3)), ('K1', rows(8, cols=range(1, 8)) - tri(5, 3))])
S(325, 'tanoura', 'The whirling dancers: their skirts of many colours spin out like wheels.',
  layers=[('B2', ring(5, 4, 1)), ('B1', ring(5, 4, 3) & checker(2, 8, 0))])
S(326, 'nilometer', 'The nilometer: steps down into the water, where the river rose and fell.', warp=4,
  layers=[('W1', rows(3, cols=range(1, 8, 2))), ('B1', rows(8))])
S(327, 'lotus', 'The lotus opens on the water: petals of blue, a cage of gold at its heart.', shape='crescent',
  layers=[('f', pts((5, 1), (5, 7), (4, 2), (4, 6))), ('C1', pts((6, 4), (5, 4), (9, 4)))])
S(328, 'cartouche', 'A king\'s name in its cartouche: the frame of stone and the signs inside it.',
  layers=[('W1', frame(3, 8, 1, 7)), ('C1', box(5, 6, 3, 5))])
S(329, 'ibn_tulun', 'The spiral minaret: its stair winds up the outside, and everything climbs it.', gravity='up', shape='obelisk',
  layers=[('W2', pts((4, 1), (5, 3), (6, 5), (7, 7), (8, 1), (8, 7))), ('B1', pts((3, 4), (5, 4), (7, 4)) | rows(9, cols=range(2, 7)))])
S(330, 'moon_over_giza', 'The moon over the plateau: the pyramids silver, the sand cold, the bubbles of starlight.', shape='pyramid',
  colors=5, layers=[('W2', tri(6, 4)), ('B2', pts((2, 4), (3, 3), (3, 5)))])
S(331, 'river_ferry', 'The ferry across the river: down one bank, under the water and up the other.', warp=5,
  layers=[('C1', rows(3, cols=range(0, 9, 2))), ('W1', rows(9, cols=range(0, 9)))])
S(332, 'gezira', 'The island in the river: its gardens, its club and its tower, water all round.', shape='island',
  layers=[('W1', box(5, 6, 2, 6)), ('f', pts((3, 1), (3, 7)))])
S(333, 'hieroglyphs', 'The carved wall: signs of birds, eyes and reeds, each in its own cage.',
  layers=[('C1', checker(4, 7, 0, range(1, 8)))])
S(334, 'oud', 'The oud player in the cafe: every string a row of cookies.',
  layers=[('K1', rows(4, 8, cols=range(1, 8))), ('K2', rows(6, cols=range(1, 8)))])
S(335, 'basbousa', 'Basbousa: semolina cake soaked in syrup, cut in diamonds, an almond on each.',
  layers=[('Jr1', solid_diamond(5, 2, 1)), ('Jb1', solid_diamond(5, 6, 1))])
S(336, 'solar_boat', 'The sun boat of the king: its oarsmen carried out of the dark museum to the light.', dolls=True,
  layers=[('DOLL_B', pts((1, 1), (1, 4), (1, 7))), ('W2', rows(5, cols=range(0, 9)) - pts((5, 4))), ('B1', rows(7, cols=range(2, 7)))])
S(337, 'sound_and_light', 'The show at night: the sphinx speaks, and lights of every colour play on the stones.', shape='pyramid',
  layers=[('B3', pts((3, 4))), ('B2', pts((4, 3), (4, 5))), ('B1', rows(7, cols=range(1, 8)))])
S(338, 'tentmakers', 'The street of the tentmakers: stitched panels of every colour hung on both sides.', shape='twin',
  layers=[('Wr1', cols(0, rs=range(4, 7))), ('Wb1', cols(8, rs=range(4, 7))), ('Wy1', rows(8, cols=range(3, 6))), ('C1', pts((6, 2), (6, 6)))])
S(339, 'coptic_cairo', 'The old quarter of churches: narrow lanes, heavy doors, iron grilles twice locked.',
  layers=[('C2', rows(5, cols=range(1, 8, 2))), ('C1', rows(7, cols=range(0, 9, 2)))])
S(340, 'caravan', 'The caravan sets out: camels loaded with boxes, the drivers carried down to the road.', dolls=True,
  colors=5, layers=[('DOLL_B', pts((1, 2), (1, 6))), ('W2', box(4, 5, 0, 2) | box(4, 5, 6, 8)), ('W1', rows(7, cols=range(1, 8)))])
S(341, 'zamalek_gardens', 'The gardens of the island: fountains and flowerbeds between the old villas.', shape='island',
  layers=[('f', pts((4, 2), (4, 6), (6, 4), (8, 3), (8, 5))), ('B1', pts((5, 4), (7, 4)))])
S(342, 'ramadan_lanterns', 'The month of lanterns: the makers blow bubbles of coloured glass all night long.',
  layers=[('BUBBLE_MAKER1', pts((6, 2), (6, 6))), ('B1', rows(3, cols=range(1, 8)) | pts((5, 2), (5, 6))), ('B2', pts((4, 4)))])
S(343, 'sugar_cane', 'Sugar cane juice: the stalks fed through the press, the glasses filled in rows.', shape='gate',
  layers=[('W1', cols(0, 8, rs=range(3, 8))), ('K1', rows(8, cols=range(3, 6)))])
S(344, 'qalawun', 'The hospital and tomb of the sultan: stone walls three times thick.',
  layers=[('W3', pts((6, 3), (6, 5))), ('W2', rows(7, cols=range(2, 7))), ('W1', rows(8, cols=range(1, 8)))])
S(345, 'mokattam', 'The hills above the city: the road climbs, and the pieces climb with it.', gravity='up', shape='dunes',
  layers=[('K2', rows(5, cols=range(1, 8))), ('K1', rows(7, cols=range(1, 8))), ('C1', pts((8, 2), (8, 6), (3, 4)))])
S(346, 'golden_mask', 'The golden mask of the young king: stripes of blue and gold, eyes of stone.',
  layers=[('Wb1', rows(4, 6, cols=range(2, 7))), ('Wy1', rows(5, 7, cols=range(2, 7)))])
S(347, 'mashrabiya', 'The carved window screen: light through the wooden lattice, each opening caged.',
  layers=[('C1', checker(3, 8, 1, range(1, 8))), ('W1', pts((9, 0), (9, 8)))])
S(348, 'perfume', 'The perfume shop: bottles of blown glass, bubbles of scent in every one.', shape='crescent',
  layers=[('B2', rows(5, cols=(0, 1, 7, 8))), ('B1', rows(6, 8, cols=range(0, 9)))])
S(349, 'alabaster', 'The alabaster mosque: its white stone cut in rounds like biscuits.', shape='steps',
  layers=[('K2', rows(5, cols=range(1, 8))), ('K1', rows(7, cols=range(0, 9)))])
S(350, 'bent_pyramid', 'The bent pyramid: its builders changed the angle half way up, and the stone is hard.', shape='pyramid',
  colors=5, layers=[('W3', pts((5, 4))), ('W2', tri(6, 3) - pts((6, 4))), ('C1', rows(9, cols=range(0, 9, 2)))])
S(351, 'heliopolis_tram', 'The old tram to the suburb of palaces: in at one stop, out at the next.', warp=3,
  layers=[('B1', rows(6, cols=range(0, 9))), ('W1', rows(8, cols=range(1, 8, 2)))])
S(352, 'baron_palace', 'The palace like a temple in the suburb: its towers, its terraces and its iron gates.', shape='twin',
  layers=[('C2', box(5, 6, 0, 1) | box(5, 6, 7, 8)), ('W1', rows(8, cols=range(2, 7)))])
S(353, 'nile_cruise', 'The river cruise: passengers carried down to the landing, boxes of luggage in the way.', dolls=True, shape='bowl',
  layers=[('DOLL_B', pts((1, 1), (1, 7))), ('W1', rows(5, cols=range(0, 9))), ('W2', rows(7, cols=range(2, 7)))])
S(354, 'kunafa', 'Kunafa: golden threads of pastry over cream, sold hot from the round trays.',
  layers=[('Jy1', ring(5, 4, 1)), ('Jr1', pts((8, 1), (8, 7)))])
S(355, 'sun_temple', 'The temple of the sun: its ring of columns, its court, its altar of bubbles.',
  layers=[('W2', ring(5, 4, 3) & checker(2, 8, 1)), ('B2', solid_diamond(5, 4, 1))])
S(356, 'treasure', 'The treasure room: chests of gold under heavy lids, caged and locked.',
  layers=[('C2', box(6, 7, 2, 6)), ('W2', rows(4, cols=(1, 7)))])
S(357, 'starry_desert', 'Night in the desert: the stars close overhead, the bubbles of the milky way.', shape='dunes',
  colors=5, layers=[('B2', checker(3, 5, 0)), ('B1', rows(7, 8, cols=range(1, 8)))])
S(358, 'bazaar_night', 'The bazaar at night: the lamps lit, the stalls open late, the cookies warm.',
  layers=[('K2', rows(4, cols=range(1, 8, 2))), ('B1', rows(6, cols=range(0, 9))), ('K1', rows(8, cols=range(0, 9, 2)))])
S(359, 'minarets_dawn', 'The minarets at dawn: a thousand towers over the city as the first light comes.', shape='obelisk',
  layers=[('W2', cols(0, 4, 8, rs=range(4, 8))), ('C1', rows(9, cols=(2, 6)))])
S(360, 'farewell_pyramids', 'Farewell at the pyramids: the sphinx, the boats and the lanterns once more.', shape='pyramid', dolls=True,
  layers=[('DOLL_B', pts((1, 4))), ('W2', tri(5, 3)), ('B1', rows(8, cols=range(1, 8))), ('C1', pts((7, 1), (7, 7)))])
