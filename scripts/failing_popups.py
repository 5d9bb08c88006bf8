"""Plays each playthrough up to each popup that it waits for, with that popup failing to load from the action that
opens it, as a missing one would; then popups load again, and a game in the city or at the title must come to rest.

    python3 scripts/failing_popups.py                     # every playthrough, every popup that it waits for
    python3 scripts/failing_popups.py mail_box shop_coins  # some

A cut is played once to the popup's wait, with `fail popup ID` before the command that opens it, twenty seconds more
(a stage's win popup comes some seconds after the last move) and `fail popup off`; a cut whose popup was not asked for
in that time tried nothing, and is counted as untried; a game then in the city or at the title is played again with `settle` at the end. Each cut that
stopped short of the wait, or whose game did not come to rest, is printed with its folder, kept under --keep; a game on
another screen (a stage, the room) is counted apart. A game held at the title's consent, by a server that the
playthrough makes fail, or offline, is held by the playthrough's own setting, not by the popup: read each one. Exit 1
when a cut was held.
"""
import argparse, json, os, re, shutil, subprocess, sys, tempfile
from collections import Counter
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PLAYS = os.path.join(ROOT, 'tests', 'playthroughs')
# Commands that may open a popup; the one before a popup's wait is where its failure begins.
ACTIONS = ('tap', 'back', 'city', 'relaunch', 'stage', 'show', 'clear', 'solve', 'drag', 'goto', 'settle', 'include',
           'cell', 'type', 'souvenir', 'give')
PATIENCE = 900
# Seconds of the game's time in which the popup must be asked for, and fail.
WINDOW = 20


def heading(lines, name):
    return next((line[len(f'# {name}: '):].strip() for line in lines if line.startswith(f'# {name}: ')), '')


def cuts(names):
    for name in sorted(os.listdir(PLAYS)):
        if not name.endswith('.drive') or (names and name[:-len('.drive')] not in names):
            continue
        lines = open(os.path.join(PLAYS, name)).read().splitlines()
        # Those that follow another or need the optimised build are left to their own runs.
        if heading(lines, 'after') or heading(lines, 'build'):
            continue
        seen = set()
        for at, line in enumerate(lines):
            wanted = re.match(r'until popup (\S+)$', line.strip())
            if not wanted or wanted.group(1) in seen:
                continue
            seen.add(wanted.group(1))
            opens = at - 1
            while opens > 0 and (not lines[opens].strip() or lines[opens].startswith('#') or
                                 lines[opens].split()[0] not in ACTIONS):
                opens -= 1
            yield name, wanted.group(1), lines, max(opens, 0), at


def absolute(line):
    return 'include ' + os.path.join(PLAYS, line[len('include '):].strip()) if line.startswith('include ') else line


def play(drive, folder, script, options):
    path = os.path.join(folder, 'cut.drive')
    with open(path, 'w') as file:
        file.write('\n'.join(script) + '\n')
    shutil.rmtree(os.path.join(folder, 'data'), ignore_errors=True)
    done = subprocess.run([drive, '--data-dir', os.path.join(folder, 'data'), *options, path], cwd=folder,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=PATIENCE)
    text = done.stdout.decode(errors='replace')
    with open(os.path.join(folder, 'answers.txt'), 'w') as file:
        file.write(text)
    last = next((line for line in reversed(text.splitlines()) if line.startswith('{')), '{}')
    return done.returncode == 0, json.loads(last)


def run(args, cut):
    name, popup, lines, opens, at = cut
    script = [absolute(line) for line in lines[:opens]] + [f'fail popup {popup}']
    script += [absolute(line) for line in lines[opens:at]] + [f'wait {WINDOW}', 'fail popup off', 'look']
    options = heading(lines, 'options').split()
    folder = tempfile.mkdtemp(prefix=name[:-len('.drive')] + '-', dir=args.scratch)
    ok, answer = play(args.drive, folder, script, options)
    with open(os.path.join(folder, 'answers.txt')) as file:
        tried = f"The asset '{popup}' could not be loaded" in file.read()
    if ok and not tried:
        shutil.rmtree(folder, ignore_errors=True)
        return name, popup, 'untried', None, None
    if ok and answer.get('state') not in ('City', 'Title'):
        shutil.rmtree(folder, ignore_errors=True)
        return name, popup, 'elsewhere', answer.get('state'), None
    if ok:
        ok, answer = play(args.drive, folder, script + ['settle'], options)
        if ok:
            shutil.rmtree(folder, ignore_errors=True)
            return name, popup, 'rest', None, None
    kept = os.path.join(args.keep, os.path.basename(folder))
    shutil.rmtree(kept, ignore_errors=True)
    shutil.move(folder, kept)
    return name, popup, 'held', f'{answer.get("command")}: {answer.get("error")}, waiting at ' \
                                f'{answer.get("waiting", [])[-4:]}', kept


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('playthroughs', nargs='*', help='names in tests/playthroughs/ (default: all)')
    parser.add_argument('--jobs', type=int, default=3, help='lanes at once')
    parser.add_argument('--build', default=os.path.join(ROOT, 'build', 'release'))
    parser.add_argument('--keep', default=os.path.join(ROOT, 'build', 'failing_popups'), help='where held cuts go')
    args = parser.parse_args()
    args.drive = os.path.join(args.build, 'bin', 'jorvel-drive')
    os.makedirs(args.keep, exist_ok=True)
    args.scratch = tempfile.mkdtemp(prefix='failing-popups-')
    planned = list(cuts(set(args.playthroughs)))
    counts = Counter()
    with ThreadPoolExecutor(max(args.jobs, 1)) as lanes:
        for name, popup, outcome, why, kept in lanes.map(lambda cut: run(args, cut), planned):
            counts[outcome] += 1
            if outcome == 'held':
                print(f'HELD {name} with {popup} failing: {why} (kept in {kept})', flush=True)
    shutil.rmtree(args.scratch, ignore_errors=True)
    print(json.dumps({'cuts': len(planned), **counts}))
    sys.exit(1 if counts['held'] else 0)


if __name__ == '__main__':
    main()
