"""Drafts a city's stages from hand-made board shapes and obstacle motifs. A city's script lists its stages with
`Drafter(folder).stage(...)`; a stage keeps the moves and stars that it has: scripts/tune_stages.py sets those from
the bot's plays."""
import os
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
  # A tower of one shaft, high in the middle and low at the sides.
  'spire':    ([3, 3, 3, 1, 0, 1, 3, 3, 3], [H] * 9),
  # Columns under a beam: the portico's gaps open below the top rows.
  'portico':  ([0] * 9, [H, H, 5, H, 5, H, 5, H, H]),
  # A dome on a broad front.
  'dome':     ([3, 2, 1, 0, 0, 0, 1, 2, 3], [H] * 9),
  # Two halves with a strip of no cells down the middle, as long as the board.
  'wall':     ([0, 0, 0, 0, H + 1, 0, 0, 0, 0], [H, H, H, H, -1, H, H, H, H]),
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
        'C1': 'CAGE', 'C2': 'CAGE', 'K1': 'JAMCOOKIE', 'K2': 'JAMCOOKIE', 'K3': 'JAMCOOKIE', 'f': 'FLOWER',
        'DOLL_A': 'DOLL_A', 'DOLL_B': 'DOLL_B', 'DOLL_C': 'DOLL_C', 'DANDELION': 'DANDELION',
        'DOLL_A_X2Y2': 'DOLL_A', 'DOLL_B_X2Y2': 'DOLL_B', 'DOLL_C_X2Y2': 'DOLL_C'}
for colour in 'rygbop':
    for strength in '123':
        GOAL[f'W{colour}{strength}'] = 'COLOR_WOODBOX'; GOAL[f'J{colour}{strength}'] = 'COLOR_JAMCOOKIE'
# Boxes and cookies that take a colour of the stage's at random when it starts.
for strength in '123':
    GOAL[f'COLOR_WOODBOX_RANDOM_{strength}'] = 'COLOR_WOODBOX'; GOAL[f'COLOR_JAMCOOKIE_RANDOM_{strength}'] = 'COLOR_JAMCOOKIE'
OVERLAYS = {'B1', 'B2', 'B3', 'C1', 'C2'}
# Pieces of two by two cells: the word stands in the lower left cell, the other three are '='.
LARGE = {'DOLL_A_X2Y2', 'DOLL_B_X2Y2', 'DOLL_C_X2Y2'}

class Drafter:
    def __init__(self, folder):
        self.out = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content', 'stages', folder)

    def stage(self, number, slug, comment, shape='full', layers=(), colors=4, gravity=None, warp=None, extra_goals=None,
              dolls=False):
        field = cells_of(shape)
        grid = {p: ['?', None] for p in field}
        tops = SHAPES[shape][0]
        for c in range(W):
            if tops[c] <= H: grid[(tops[c], c)][0] = 'S'
        goals = {}
        for word, where in layers:
            for p in sorted(where):
                if p not in grid or grid[p][0] != '?': continue
                if word in OVERLAYS:
                    if grid[p][1]: continue
                    grid[p][1] = word
                elif word in LARGE:
                    r, c = p
                    rest = [(r - 1, c), (r - 1, c + 1), (r, c + 1)]
                    if any(q not in grid or grid[q] != ['?', None] for q in rest) or grid[p][1]: continue
                    grid[p][0] = word
                    for q in rest: grid[q][0] = '='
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
                word, over = grid[(r, c)]
                row.append(word + (f'/{over}' if over else ''))
            row.append('#')
            lines.append(row)
        if warp:  # a gap across the board at row warp+1: pieces go in above it and come out below
            for c in range(W):
                if lines[warp][c + 1] != '#': lines[warp][c + 1] += f'/wi{c}'
                lines[warp + 1][c + 1] = '#'
                if lines[warp + 2][c + 1] != '#': lines[warp + 2][c + 1] += f'/wo{c}'
        if gravity == 'up':
            lines = [lines[-1]] + lines[:-1][::-1]
            lines = [[w if w in ('#', '=') else w + '/^' for w in row] for row in lines]
        width = [max(len(row[i]) for row in lines) for i in range(W + 2)]
        board = '\n'.join('  ' + ' '.join(w.ljust(width[i]) for i, w in enumerate(row)).rstrip() for row in lines)
        old = {}
        path = f'{self.out}/{number}_{slug}.stage'
        os.makedirs(self.out, exist_ok=True)
        for f in os.listdir(self.out):
            if f.startswith(f'{number}_'):
                for line in open(f'{self.out}/{f}'):
                    if line.startswith('moves:'): old['moves'] = line.split()[1]
                    if line.startswith('stars:'): old['stars'] = line.split(':', 1)[1].strip()
                if f != os.path.basename(path): os.remove(f'{self.out}/{f}')
        goal_text = ', '.join(f'{k}: {v}' for k, v in goals.items())
        text = (f'# {comment}\nnumber: {number}\ncolors: {colors}\nmoves: {old.get("moves", 30)}\ngoals: {{{goal_text}}}\n'
                f'stars: {old.get("stars", "[500, 5000, 12000]")}\nboard: |\n{board}\n')
        open(path, 'w').write(text)
