"""Plays playthroughs with the built-in server's requests failing at random, over several seeds.

    python3 scripts/failures.py                                # the main playthroughs, 20 % failing, seeds 1-5
    python3 scripts/failures.py --percent 30 --seeds 1-20 mail_box shop_coins
    python3 scripts/failures.py --except 503                   # every way to fail but the answer of maintenance

Each run plays the script's `# after:` first as it stands, then `patience`, `retry on` (Retry is tapped on each network error, as
a patient player would), `server failures PERCENT SEED`, the script, and `tally`. A run passes when the script ends
well: every popup it waits for came, every count it checks was right, and no error was logged. The answers of a
failing run are kept under --keep. A run that fails after an answer of maintenance has sent the player to the title
(503, one of the seven ways to fail) is counted apart: that is the way on, but not every script can go on from there;
`--except 503` leaves that way out, so that the others are measured on the whole of each script.
"""
import argparse, os, subprocess, sys, tempfile, shutil
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PLAYTHROUGHS = os.path.join(ROOT, 'tests', 'playthroughs')
BOUNCED = 'takes the way to the title'
MAIN = ['first_launch', 'first_city', 'shop_coins', 'shop_store', 'mail_box', 'mail_progress_grant',
        'missions_daily_city', 'photo_backup', 'login_week', 'relaunch']


def heading(script, name):
    with open(script) as lines:
        for line in lines:
            if not line.startswith('#'):
                break
            if line.startswith(f'# {name}: '):
                return line[len(name) + 4:].strip()
    return ''


def play(args, name, seed):
    script = os.path.join(PLAYTHROUGHS, name + '.drive')
    folder = tempfile.mkdtemp(prefix=f'failures-{name}-{seed}-')
    # The game keeps its own seed, which the scripts' counts rely on; the seed is only the failures'.
    drive = [os.path.join(args.build, 'bin', 'jorvel-drive'), '--data-dir', 'data']
    drive += heading(script, 'options').split()
    output = ''
    earlier = heading(script, 'after')
    if earlier:
        done = subprocess.run(drive + [os.path.join(PLAYTHROUGHS, earlier)], cwd=folder, capture_output=True,
                              text=True)
        output += done.stdout
        if done.returncode != 0:
            return name, seed, 'its earlier script fails', output, folder
    kinds = f' except {" ".join(args.except_kinds)}' if args.except_kinds else ''
    prelude = (f'patience {args.patience}\nretry on\nserver failures {args.percent} {seed}{kinds}\n'
               f'include {script}\ntally\n')
    done = subprocess.run(drive + ['-'], cwd=folder, input=prelude, capture_output=True, text=True)
    output += done.stdout + done.stderr
    if done.returncode == 0:
        return name, seed, None, output, folder
    # The way on from an answer of maintenance is the title, from where the script cannot always go on as written.
    bounced = done.stderr.count(BOUNCED)
    return name, seed, f'fails after {bounced} return(s) to the title' if bounced else 'fails', output, folder


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('scripts', nargs='*', default=MAIN, help='playthroughs by name')
    parser.add_argument('--percent', type=float, default=20)
    parser.add_argument('--seeds', default='1-5', help='FIRST-LAST')
    parser.add_argument('--jobs', type=int, default=3)
    parser.add_argument('--patience', type=float, default=900,
                        help='virtual seconds that each wait allows: a time-out holds a download for 30 s or more')
    parser.add_argument('--except', dest='except_kinds', nargs='+', default=[], metavar='KIND',
                        help='ways not to fail: timeout reset 500 503 401 garbled cut')
    parser.add_argument('--build', default=os.path.join(ROOT, 'build', 'release'))
    parser.add_argument('--keep', default=os.path.join(ROOT, 'build', 'failures'))
    args = parser.parse_args()
    first, last = (int(n) for n in args.seeds.split('-'))
    runs = [(name, seed) for name in args.scripts for seed in range(first, last + 1)]
    failed = bounced = 0
    os.makedirs(args.keep, exist_ok=True)
    with ThreadPoolExecutor(args.jobs) as pool:
        for name, seed, why, output, folder in pool.map(lambda run: play(args, *run), runs):
            if why:
                failed += 1
                bounced += 'title' in why
                kept = os.path.join(args.keep, f'{name}-{seed}.txt')
                with open(kept, 'w') as file:
                    file.write(output)
                last_line = output.strip().splitlines()[-1] if output.strip() else ''
                print(f'FAIL {name} seed {seed}: {why}; {kept}\n  {last_line[:400]}', flush=True)
            else:
                print(f'ok   {name} seed {seed}', flush=True)
            shutil.rmtree(folder, ignore_errors=True)
    print(f'{len(runs) - failed} of {len(runs)} runs ended well ({args.percent} % of requests failing); '
          f'{bounced} of the others after an answer of maintenance had sent the player to the title')
    sys.exit(1 if failed else 0)


if __name__ == '__main__':
    main()
