"""Brings players in several states back after an hour, twelve hours, a day, three days and fifteen days, and after a
launch with the clock far ahead and the next with it set right, answers the popups of each return in every way that
they can be answered, and checks that the city then comes to rest and that a stage opens.

    python3 scripts/returns.py                                      # every state of tests/returns/, every gap
    python3 scripts/returns.py day_city --gaps 86400 --runs 2 --jobs 1  # the short run of the tests
    python3 scripts/returns.py --gaps far                           # the clock far ahead, then set right, alone
    python3 scripts/returns.py --fail-popups all                    # every popup of the returns fails to load
    python3 scripts/returns.py --fail-each                          # and each kind that a return showed, in turn

A state is tests/returns/NAME.drive, played once on a new folder whose clock starts on the day of the sweep of cuts. For
each gap a copy of that folder is launched, the clock moves on by the gap, and the game is launched again; the sweep
then plays it through the driver's standard input, one command at a time. The gap `far` is a launch with the clock
400 days ahead, played until the city rests, and then one with the clock set right, a day after the player left. It looks at the popup on top and answers it in
one way: one of its buttons, the back key, or a tap beside it, taking first a way that no earlier run of that state and
gap took on that popup, and then the ways out. A screen that an answer led to is left by the back key. When no popup has
shown for a few seconds, `settle` must bring the city to rest, and `clear 1` must open a stage and win it. A tap that
the driver refuses (a button gone under the finger) ends the run, which is counted apart. Runs of a state and gap go on
while a run takes a way new to them, up to --runs; a run that answers more than --answers popups is a failure too, as
the player would be held there. A failing folder is kept under --keep with the commands and answers. Exit 1 on any
failure.

With --fail-popups the popups named (or all) fail to load from the relaunch on, as missing ones would: once no popup
has shown for a few seconds, none may still be asked for again and again, and with popups loading again `settle` must
bring the city to rest, which a wait left by a failed popup would still hold. --fail-each adds, after the runs of each
state and gap, one return for each kind of popup that they answered, with that kind failing.
"""
import argparse, json, os, queue, shutil, signal, subprocess, sys, threading, time
from collections import defaultdict
from concurrent.futures import ThreadPoolExecutor

import cuts
from cuts import FIRST_DAY
from drive_answers import answers

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
STATES = os.path.join(ROOT, 'tests', 'returns')
FAR = 'far'
GAPS = (3600, 43200, 86400, 259200, 1296000, FAR)
# How far ahead the clock is for the launch before it is set right.
FAR_AHEAD = 400 * 86400
BACK, BESIDE = 'back', 'beside'
FILTER = 'DefaultCanvas/PopupManager/BlackFilter'
# Words in the names of the buttons that leave a popup.
CLOSERS = ('Close', 'OK', 'Cancel', 'Later', 'Next', 'Skip', 'Back')
# Looks a second apart that find no popup before the city is left to come to rest.
QUIET_LOOKS = 4
# How long one command may take before the run counts as hung; an `until` waits at most the driver's own patience.
COMMAND_PATIENCE = 300
# What the game logs for a popup that could not be loaded, and how often the quiet looks may hear it.
FAILED_LOAD = 'could not be loaded'
LOOPING_LOADS = 8


class Game:
    """One `jorvel-drive` that takes its commands one at a time and says what each one answered."""

    def __init__(self, drive, folder):
        self.said = []
        self.process = subprocess.Popen([drive, '--data-dir', folder, '--seed', '1', '-'], cwd=folder,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                        text=True, bufsize=1)
        self.lines = queue.Queue()
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        for line in self.process.stdout:
            self.lines.put(line)
        self.lines.put(None)

    def send(self, command):
        """The driver's answer to the command; an answer with `ok` false when the game ended or hung first."""
        self.said.append('> ' + command)
        try:
            self.process.stdin.write(command + '\n')
            self.process.stdin.flush()
        except (BrokenPipeError, OSError):
            return {'ok': False, 'command': command, 'error': 'the game had ended'}
        deadline = time.monotonic() + COMMAND_PATIENCE
        while True:
            try:
                line = self.lines.get(timeout=max(0.1, deadline - time.monotonic()))
            except queue.Empty:
                return {'ok': False, 'command': command, 'error': f'no answer in {COMMAND_PATIENCE} s'}
            if line is None:
                return {'ok': False, 'command': command, 'error': 'the game ended'}
            self.said.append(line.rstrip('\n'))
            for answer in answers(line):
                if answer.get('command') == command:
                    return answer

    def close(self):
        try:
            self.process.stdin.close()
        except OSError:
            pass
        try:
            self.process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def describe(state, gap):
    return f'{state} after a launch {FAR_AHEAD // 86400} days ahead' if gap == FAR else f'{state} after {gap} s'


def gap_of(text):
    """Seconds away, or `far`."""
    if text == FAR:
        return FAR
    seconds = int(text)
    if seconds < 1:
        raise argparse.ArgumentTypeError('a gap is a positive number of seconds, or far')
    return seconds


def ways_of(look):
    """The top popup and the ways to answer it, as the player has them: its buttons, the back key, a tap beside."""
    shown = look.get('popups') or []
    if not shown:
        return None, []
    top = shown[-1]
    inside = f'/PopupManager/{top}/'
    listed = look.get('buttons', [])
    # A path that two buttons share cannot be tapped by its name.
    buttons = sorted(b for b in set(listed) if inside in b and listed.count(b) == 1)
    beside = [BESIDE] if FILTER in look.get('buttons', []) else []
    return top, buttons + [BACK] + beside


class Sweep(cuts.Sweep):
    """The sweep of cuts' lanes, folders and kept failures, for returns."""
    kept_as = 'return'

    def __init__(self, args):
        super().__init__(args)
        self.figures = defaultdict(lambda: {'runs': 0, 'answers': 0, 'ways': 0, 'refused': 0, 'popups': set()})

    def prepare(self, state):
        folder = self.copy(None, state)
        code, _, text = self.run_drive(os.path.join(STATES, state + '.drive'), folder, '--now', FIRST_DAY)
        if code != 0:
            sys.exit(f'{state}: its preparation fails:\n{text}')
        return folder

    def run_once(self, state, gap, start, taken, failing=(), shown=None):
        """One return: True when it took a way that no earlier run of the state and gap had taken. The popups named in
        `failing` fail to load until the stage is opened; those that showed are added to `shown`."""
        shown = set() if shown is None else shown
        folder = self.copy(start, f'{state}-{gap}')
        game = Game(self.drive, folder)
        where = describe(state, gap) + (f' with {" ".join(failing)} failing' if failing else '')
        new, answered, why, tried = False, 0, None, defaultdict(set)
        fail = tuple(f'fail popup {name}' for name in failing)
        if gap == FAR:
            away = ('until state City', f'skip {FAR_AHEAD + 86400}', 'relaunch', 'until state City|Title', 'settle',
                    f'clock back {FAR_AHEAD}', *fail, 'relaunch')
        else:
            away = ('until state City', f'skip {gap}', *fail, 'relaunch')
        try:
            for command in away + ('until state City|Title', 'wait 2'):
                answer = game.send(command)
                if not answer.get('ok'):
                    why = f'{where}: "{command}" failed: {answer.get("error")}'
                    break
            quiet, quiet_from = 0, 0
            while why is None:
                # A popup is answered once its entrance has played; one may still be on its way.
                game.send('wait 1')
                look = game.send('look')
                top, ways = ways_of(look)
                if top is not None:
                    shown.add(top)
                if top is None and look.get('state') not in ('City', 'Title', None):
                    # An answer led to another screen, as a notice's link leads to My Room: the player goes back.
                    top, ways = look['state'], [BACK]
                if top is None:
                    if quiet == 0:
                        quiet_from = len(game.said)
                    quiet += 1
                    if quiet < QUIET_LOOKS:
                        continue
                    if failing:
                        # Quiet, a popup that cannot be loaded must not be asked for again and again: the player
                        # would be held there without a word.
                        asked = sum(FAILED_LOAD in line for line in game.said[quiet_from:])
                        if asked > LOOPING_LOADS:
                            why = f'{where}: a popup that cannot be loaded was asked for {asked} times in the quiet'
                            break
                        # Popups load again to come to rest, as the title's consent and a day's way through the title
                        # need them; a wait that a failed popup left would still hold the city.
                        if not game.send('fail popup off').get('ok'):
                            why = f'{where}: the popups could not be made to load again'
                            break
                        failing = ()
                    settled = game.send('settle')
                    if not settled.get('ok'):
                        why = f'{where}: settle: {settled.get("error")}, waiting at {settled.get("waiting", [])[-3:]}'
                        break
                    cleared = game.send('clear 1')
                    if not cleared.get('ok'):
                        why = f'{where}: no stage opened after the return: {cleared.get("error")}'
                    break
                quiet = 0
                answered += 1
                if answered > self.args.answers:
                    why = f'{where}: still a popup ({top}) after {self.args.answers} answers'
                    break
                # A way new to this state and gap first; once each has been taken, the ways out, the back key first,
                # each once in this run before the back key again.
                way = next((w for w in ways if (top, w) not in taken), None)
                if way is None:
                    out = sorted(ways, key=lambda w: (w != BACK, not any(word in w for word in CLOSERS)))
                    way = next((w for w in out if w not in tried[top]), out[0])
                else:
                    taken.add((top, way))
                    new = True
                tried[top].add(way)
                with self.lock:
                    self.figures[state]['popups'].add(top)
                tapped = game.send(BACK if way == BACK else f'tap {FILTER if way == BESIDE else way}')
                if not tapped.get('ok'):
                    # The driver ends at a command that it refuses, as a tap on a button that has just gone: the
                    # return is counted apart, and the next run takes the ways after this one.
                    with self.lock:
                        self.figures[state]['refused'] += 1
                    break
        finally:
            game.close()
        with self.lock:
            figures = self.figures[state]
            figures['runs'] += 1
            figures['answers'] += answered
        if why:
            self.fail(folder, why, '\n'.join(game.said))
        else:
            shutil.rmtree(folder, ignore_errors=True)
        return new and why is None

    def sweep(self, work):
        state, gap, start = work
        taken, shown = set(), set()
        failing = tuple(self.args.fail_popups)
        try:
            for _ in range(self.args.runs):
                if not self.run_once(state, gap, start, taken, failing, shown):
                    break
            if self.args.fail_each:
                for kind in sorted(shown - set(failing)):
                    self.run_once(state, gap, start, set(), failing + (kind,))
        except Exception as error:  # The tool's own fault: said, and the sweep goes on.
            with self.lock:
                self.failures.append(f'{describe(state, gap)}: {error!r}')
                print('FAIL', self.failures[-1], flush=True)
        with self.lock:
            self.figures[state]['ways'] += len(taken)
            print(f'{describe(state, gap)}: {len(taken)} ways taken', flush=True)

    def run(self, states, gaps):
        began = time.monotonic()
        stopped = False
        with ThreadPoolExecutor(self.args.jobs) as lanes:
            starts = dict(zip(states, lanes.map(self.prepare, states)))
            try:
                for _ in lanes.map(self.sweep, [(s, g, starts[s]) for s in states for g in gaps]):
                    pass
            except KeyboardInterrupt:  # Stopped (SIGINT or SIGTERM): the runs under way end, and the figures so far.
                lanes.shutdown(cancel_futures=True)
                stopped = True
        shutil.rmtree(self.scratch, ignore_errors=True)
        os.remove(self.drive)
        per_state = {state: {**f, 'popups': sorted(f['popups'])} for state, f in self.figures.items()}
        summary = {'states': len(states), 'gaps': list(gaps), 'runs': sum(f['runs'] for f in per_state.values()),
                   'answers': sum(f['answers'] for f in per_state.values()), 'stopped_early': stopped,
                   'failures': len(self.failures), 'seconds': round(time.monotonic() - began),
                   'per_state': per_state, 'found': self.failures}
        print(json.dumps(summary, indent=1))
        return 1 if self.failures or stopped else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('states', nargs='*', help='names in tests/returns/ (default: all)')
    parser.add_argument('--gaps', type=gap_of, nargs='+', default=list(GAPS),
                        help='seconds away, or far (default: 1 h to 15 days, and far)')
    parser.add_argument('--runs', type=int, default=10, help='returns at most for each state and gap')
    parser.add_argument('--answers', type=int, default=40, help='popups at most in one return')
    parser.add_argument('--fail-popups', nargs='+', default=[], metavar='POPUP',
                        help='popups that fail to load in every return, or all')
    parser.add_argument('--fail-each', action='store_true',
                        help='then one return for each kind of popup answered, with that kind failing')
    cuts.add_sweep_arguments(parser, 'returns')
    args = parser.parse_args()
    everything = sorted(name[:-len('.drive')] for name in os.listdir(STATES) if name.endswith('.drive'))
    states = args.states or everything
    if min(args.jobs, args.runs, args.answers) < 1 or not set(states) <= set(everything):
        parser.error(f'--jobs, --runs and --answers take positive numbers; the states are {", ".join(everything)}')
    signal.signal(signal.SIGTERM, signal.default_int_handler)
    sys.exit(Sweep(args).run(states, args.gaps))


if __name__ == '__main__':
    main()
