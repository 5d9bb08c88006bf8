"""Draws the bot's win rates, stage by stage, by day and by night, with each city's mean: the picture in docs/content.md.

    build/release/bin/jorvel-playtest --stages 1-540 --json > plays.json
    python3 scripts/win_rate_chart.py plays.json docs/pictures/win_rates.svg
"""
import json, sys
rows = [json.loads(l) for l in open(sys.argv[1])]
names = {1: 'San Francisco', 2: 'London', 3: 'Beijing', 4: 'Sydney', 5: 'Barcelona', 6: 'Cairo', 7: 'Berlin', 8: 'Mexico City',
         9: 'Athens'}
by = {}
for r in rows:
    city, order = r['stage'] // 1000 % 1000, r['stage'] % 1000
    by[(city, order, r['zone'])] = r['wins'] / r['plays']
cities = sorted({k[0] for k in by})
W, H, L, B, T = 1200, 420, 60, 60, 40
n = 60 * len(cities)
def x(i): return L + (W - L - 20) * i / (n - 1)
def y(v): return T + (H - T - B) * (1 - v)
out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}" font-family="sans-serif" font-size="14">',
       f'<rect width="{W}" height="{H}" fill="#FFF6E5"/>']
for v in (0, 0.15, 0.25, 0.5, 0.75, 1):
    dash = ' stroke-dasharray="6 4"' if v == 0.15 else ''
    colour = '#D23B48' if v == 0.15 else '#D9BF98'
    out.append(f'<path d="M{L} {y(v):.1f}H{W - 20}" stroke="{colour}" stroke-width="1"{dash}/>')
    out.append(f'<text x="{L - 8}" y="{y(v) + 5:.1f}" text-anchor="end" fill="#8A7660">{int(v * 100)}%</text>')
for ci, c in enumerate(cities):
    x0 = x(ci * 60)
    out.append(f'<path d="M{x0:.1f} {T}V{H - B}" stroke="#D9BF98"/>')
    for z, colour in ((1, '#FF9A3D'), (2, '#3A4283')):
        pts = ' '.join(f'{x(ci * 60 + o - 1):.1f},{y(by[(c, o, z)]):.1f}' for o in range(1, 61) if (c, o, z) in by)
        out.append(f'<polyline points="{pts}" fill="none" stroke="{colour}" stroke-width="2"/>')
    vals = [by[k] for k in by if k[0] == c]
    mean = sum(vals) / len(vals)
    out.append(f'<path d="M{x(ci * 60):.1f} {y(mean):.1f}H{x(ci * 60 + 59):.1f}" stroke="#17A398" stroke-width="4"/>')
    out.append(f'<text x="{x(ci * 60 + 30):.1f}" y="{H - B + 22}" text-anchor="middle" fill="#3B2F4A">{names.get(c, c)}</text>')
    out.append(f'<text x="{x(ci * 60 + 30):.1f}" y="{H - B + 42}" text-anchor="middle" fill="#17A398">mean {mean * 100:.0f}%</text>')
out.append(f'<text x="{L}" y="24" fill="#3B2F4A">Wins in 200 plays of each stage: by day (orange), by night (blue), the city mean (teal); the dashed line is 15%.</text>')
out.append('</svg>')
open(sys.argv[2], 'w').write('\n'.join(out) + '\n')
