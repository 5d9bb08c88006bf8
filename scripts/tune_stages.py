"""Sets the moves of a city's stages by bisection on the bot's win rates, then the stars from its winning scores.

    python3 scripts/tune_stages.py CITY bisect [STAGE...]  moves: the fewest that reach the wave's win rate, both zones >= 21%
    python3 scripts/tune_stages.py CITY stars              two stars at what 90% of wins reach, three at 90% of the top tenth
    SEED=7 python3 scripts/tune_stages.py CITY report      win rates, three-star and stuck counts, and what breaks the rules

CITY is a folder of content/stages that CITIES lists. JORVEL_BIN names another folder of the programs than the
release build's.
"""
import os, re, subprocess, sys, glob
WT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
BIN = os.environ.get('JORVEL_BIN', f'{WT}/build/release/bin')
# Each city's first stage, and the win rates that its waves of ten stages aim at, from the easy opener to the hardest.
CITIES = {
  'cairo':  (301, [0.62, 0.48, 0.40, 0.33, 0.27, 0.56, 0.44, 0.35, 0.29, 0.26]),
  'berlin': (361, [0.58, 0.44, 0.36, 0.30, 0.24, 0.52, 0.40, 0.32, 0.26, 0.23]),
  'mexico_city': (421, [0.55, 0.41, 0.33, 0.27, 0.22, 0.49, 0.37, 0.29, 0.24, 0.22]),
  'athens': (481, [0.52, 0.38, 0.30, 0.25, 0.21, 0.46, 0.34, 0.27, 0.22, 0.21]),
}
FLOOR = 0.21   # each zone at least this, so that 200 plays stay above 15%
CITY = sys.argv[1] if len(sys.argv) > 2 else ''
if CITY not in CITIES: raise SystemExit(__doc__)
FIRST, WAVE = CITIES[CITY]
DIR = f'{WT}/content/stages/{CITY}'
RANGE = f'{FIRST}-{FIRST + 59}'
def target(n): return WAVE[(n - FIRST) % 10]
def files(): return {int(os.path.basename(f)[:3]): f for f in glob.glob(f'{DIR}/*.stage')}
def get(f, key): return re.search(rf'^{key}: (.*)$', open(f).read(), re.M).group(1)
def put(f, key, value):
    t = open(f).read(); t = re.sub(rf'^{key}: .*$', f'{key}: {value}', t, count=1, flags=re.M); open(f, 'w').write(t)
def bake():
    r = subprocess.run([f'{BIN}/jorvel-bake'], cwd=WT, capture_output=True, text=True)
    if r.returncode: print(r.stdout[-3000:], r.stderr[-3000:]); raise SystemExit('bake failed')
def play(stages, plays=200, seed=1):
    r = subprocess.run([f'{BIN}/jorvel-playtest', '--stages', stages, '--plays', str(plays), '--jobs', '3', '--seed', str(seed)],
                       cwd=WT, capture_output=True, text=True)
    if r.returncode: print(r.stdout[-2000:], r.stderr[-2000:]); raise SystemExit('playtest failed')
    out = {}
    for line in r.stdout.splitlines()[1:]:
        p = line.split()
        if len(p) < 9: continue
        out[(int(p[0]), p[1])] = dict(plays=int(p[2]), win=float(p[3].rstrip('%')) / 100, three=int(p[4]), stuck=int(p[5]),
                                      top=int(p[6]), half=int(p[7]), p90=int(p[8]))
    return out
def bisect(rounds=7, lo_moves=6, hi_moves=80, only=None):
    fs = files()
    nums = sorted(only or fs)
    lo = {n: lo_moves for n in nums}; hi = {n: hi_moves for n in nums}
    for rnd in range(rounds):
        for n in nums:
            if lo[n] < hi[n]: put(fs[n], 'moves', (lo[n] + hi[n]) // 2)
        bake()
        res = play(f'{min(nums)}-{max(nums)}', plays=200)
        for n in nums:
            if lo[n] >= hi[n]: continue
            m = int(get(fs[n], 'moves')); d, ni = res[(n, 'day')]['win'], res[(n, 'night')]['win']
            ok = (d + ni) / 2 >= target(n) and min(d, ni) >= FLOOR
            if ok: hi[n] = m
            else: lo[n] = m + 1
        print('round', rnd, {n: (lo[n], hi[n]) for n in nums}, flush=True)
    for n in nums: put(fs[n], 'moves', hi[n])
def stars(seed=1):
    fs = files(); bake(); res = play(RANGE, seed=seed)
    for n, f in sorted(fs.items()):
        d, ni = res[(n, 'day')], res[(n, 'night')]
        s3 = int(min(d['top'], ni['top']) * 0.9) // 100 * 100
        s2 = min(d['p90'], ni['p90']) // 100 * 100
        s2 = max(600, min(s2, s3 - 100))
        put(f, 'stars', f'[500, {s2}, {s3}]')
        print(n, get(f, 'moves'), f"day {d['win']:.2f} night {ni['win']:.2f} stuck {d['stuck']}+{ni['stuck']}", s2, s3, flush=True)
def report(seed=int(os.environ.get('SEED', 1))):
    fs = files(); bake(); res = play(RANGE, seed=seed)
    bad = []
    tot = 0
    for n in sorted(fs):
        d, ni = res[(n, 'day')], res[(n, 'night')]
        tot += d['win'] + ni['win']
        if min(d['win'], ni['win']) < 0.15 or min(d['three'], ni['three']) == 0 or d['stuck'] + ni['stuck']: bad.append((n, d, ni))
        print(n, get(fs[n], 'moves'), f"{d['win']:.2f} {ni['win']:.2f} 3*: {d['three']} {ni['three']} stuck {d['stuck']} {ni['stuck']}")
    print('mean', tot / (2 * len(fs)), 'bad', bad)
if __name__ == '__main__':
    if sys.argv[2] == 'bisect' and len(sys.argv) > 3: bisect(only=[int(a) for a in sys.argv[3:]])
    else: {'bisect': bisect, 'stars': stars, 'report': report}[sys.argv[2]]()
