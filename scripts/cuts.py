"""Cuts each flow that saves in more than one step after each of its writes, and closes it at each tenth of a second of
its play, then launches the game again on the folder and checks that the player can go on.

    python3 scripts/cuts.py                           # every flow of tests/cuts/, every write and every tenth
    python3 scripts/cuts.py stage_won --jobs 3        # one flow
    python3 scripts/cuts.py --write-step 50 --close-step 100 --jobs 1  # the short run of the tests

A flow is tests/cuts/NAME.drive. It is played on a copy of the folder that tests/cuts/NAME.before.drive leaves (a new
folder when there is none), first whole with `--list-writes`, which says how many writes of the data folder it makes
and how many seconds it plays; then once for each cut, with `--cut-after-write N` (the game ends right after that
write, as a kill ends it) or `--close-at SECONDS` (the game's own close at that moment of play). Each cut folder is then
launched again with tests/cuts/NAME.after.drive, or tests/cuts/after.drive, which must reach the city or the title
(counted apart, as its tap leads on; the first stage too for the first launch), answer a `tally`
first, and play on: the step cut off plays again or its result is kept, and the next stage can be played. A flow
whose step the title offers again (a backup restored) has tests/cuts/NAME.after.title.drive too: the launch after the
cut is looked at first (tests/cuts/steps/look.drive), and that check follows when it comes to the title.

The checks, for each value of the `tally` (stages cleared, stars, coins, photographs, hearts, items and boosters,
souvenir boxes, purchases, event points, mail held, friends and requests, name, icon, partner) and each `tally` of the
flow:
- what the flow's last `tally` before the cut said is kept, unless the flow itself went on to lower it, as a purchase
  lowers the coins, or a line begun that ends with `# spends NAME=N` may have (the relaunch's first `tally` is at least
  the less of that and the whole flow's last); a choice (name, icon, partner) is as that `tally` said or as a later one;
- nothing is given twice: the relaunch's first `tally` is at most the more of the flow's first and last (and what a
  line begun that ends with `# keeps NAME=N` may leave beside it: what the line hands out to be used at once, or a
  mail whose command it carried out, to be received again);
- what a line of the flow that ends with `# said NAME=N` showed the player (a stage clear, a gift, points) is kept once
  the game has answered that line, though the flow's `tally` could not yet count it;
- the parts of a purchase or a reward, named by a line `# together NAME...` of the flow, are all as one `tally` of
  the flow had them: never the payment without the goods, nor the goods twice;
- a flow that is one step, as its first line says (`# One step: ...`), is held wholly at the next launch: its first
  `tally` is what the flow's first one counted or what its last one did, never a mix of the two;
- when the relaunch kept the whole flow's result and there is tests/cuts/NAME.kept.drive, that plays to its end too,
  on a launch after the check;
- once the check has played on, the account that the server gives the installation is the save's player's, neither
  another player's nor one that the server holds further on;
- the check plays to its end with no error logged, and each stage that it wins moves the player on: the stages cleared
  rise by as many, after every cut, as they do after the whole flow (a replay of a cleared stage, or a player left
  where nothing goes on, wins a stage that counts for nothing); when the relaunch kept the whole flow's clears, it ends
  with as many as the check does on the folder of the whole flow.
Two marks among a flow's first comments change what happens around it:
- `# After the cut, cut short: FILE`: after each cut that left that file of the data folder, it is cut to 100 bytes
  before the next launch, as a disk that lost its end would leave it (the kept file of a transfer under way);
- `# On a hosted server, which loses its data after the preparation and is put back from its copy after the cut.`:
  every run of the flow talks to a `jorvel-server` of the folder's own (its database in `hosted/` there), in place of
  the built-in server. After the preparation the server's folder is copied aside and emptied, as an operator's server
  that lost its database; after each cut, and before the next launch, the copy is put back.
A failing folder is kept under --keep with the answers. Exit 1 on any failure.
"""
import argparse, calendar, json, os, re, shutil, signal, socket, subprocess, sys, tempfile, threading, time
from collections import Counter, defaultdict
from concurrent.futures import ThreadPoolExecutor

from drive_answers import answers

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FLOWS = os.path.join(ROOT, 'tests', 'cuts')
# What a flow that is one step holds wholly as it began or as it ended.
COUNTED = ('cleared', 'stars', 'coins', 'photos')
# When the preparation plays, as a playthrough does. The flow goes on where it stopped, and the launch after a cut
# where the cut fell.
FIRST_DAY = '2030-03-04T03:00:00Z'
STOPPED = 3  # The driver's exit when it was cut or closed as asked.
STOPS = ('(cut)', '(closed)')  # Its answer then, which names the line under way.
PATIENCE = 900
# What a file named by `# After the cut, cut short:` keeps of itself.
CUT_SHORT_TO = 100
# In a folder of a flow on a hosted server: that server's data folder, the copy put aside, and the port that the game
# knows it by.
HOSTED, HOSTED_COPY, HOSTED_PORT = 'hosted', 'hosted.copy', 'hosted.port'


def marks(flow):
    """What the flow's comments say. A line that ends with `# said NAME=N...`: once the game has answered it, the player
    has been told so, and the next launch must hold at least that much. One that ends with `# spends NAME=N...`: once
    the game has begun it, that much may have gone, as a heart does when a stage starts. One that ends with
    `# keeps NAME=N...`: once the game has begun it, the player may keep that much more than the whole flow ends
    with: a lesson's booster, handed out to be used at once and never again, or a mail whose command (stages granted)
    was carried out, which stays to be received again and repeats the command without harm. A line `# together NAME...`
    names the parts of a purchase (a name that ends with `*` stands for every one that begins so), which the next
    launch holds all as they were before it or all as they were after, never the payment without the goods."""
    said, spent, kept, together = [], [], [], []
    with open(os.path.join(FLOWS, flow + '.drive')) as file:
        for line in file:
            whole = line.lstrip().startswith('#')
            command, _, comment = ('', '', line.lstrip()[1:]) if whole else line.partition(' #')
            words = comment.split()
            if not command.strip() and words[:1] == ['together']:
                together.append(words[1:])
            elif command.strip() and words[:1] in (['said'], ['spends'], ['keeps']):
                counts = {name: int(n) for name, n in (word.split('=') for word in words[1:])}
                {'said': said, 'spends': spent, 'keeps': kept}[words[0]].append((command.strip(), counts))
    cut_short, hosted = None, False
    with open(os.path.join(FLOWS, flow + '.drive')) as file:
        one_step = file.readline().startswith('# One step')
        file.seek(0)
        for line in file:
            if not line.startswith('#'):
                break
            if line.startswith('# After the cut, cut short:'):
                cut_short = line.split(':', 1)[1].strip()
            hosted = hosted or line.startswith('# On a hosted server')
    return {'said': said, 'spent': spent, 'keeps': kept, 'together': together, 'one_step': one_step,
            'cut_short': cut_short, 'hosted': hosted}


def answered(played, lines, begun=False):
    """The lines of a flow, in order, that the game answered in this run; with `begun`, also the line that the cut or
    the close fell in, which may have done its work without answering."""
    done, waiting = [], list(lines)
    for answer in played:
        if waiting and answer.get('command') == waiting[0][0] and answer.get('ok'):
            done.append(waiting.pop(0)[1])
        elif begun and waiting and answer.get('command') in STOPS and answer.get('during') == waiting[0][0]:
            done.append(waiting.pop(0)[1])
    return done


def promised(played, said):
    """The counts that the answered lines of the flow promised."""
    held = {}
    for counts in answered(played, said):
        for name, n in counts.items():
            held[name] = max(held.get(name, n), n)
    return held


def tallies(played):
    return [{name: value for name, value in a.items() if name not in ('command', 'ok')} for a in played
            if a.get('command', '').startswith('tally') and a.get('ok')]


def wins(checked):
    """The stages that the check's `clear` commands won."""
    return sum(a.get('cleared', 0) for a in checked if a.get('command', '').startswith('clear') and a.get('ok'))


def moved(checked):
    """How many stages the check cleared that were not cleared before it."""
    counts = tallies(checked)
    return counts[-1].get('cleared', 0) - counts[0].get('cleared', 0) if counts else 0


def holds(kept, tally):
    """Whether the launch after a cut holds the counts of that `tally` of the flow."""
    return all(value(kept, name) == value(tally, name) for name in COUNTED if name in tally)


# Chosen by the player, as a whole: kept as the flow last said, or as it later chose.
CHOICES = ('name', 'icon', 'partner')
# Whose the account of the last login is, beside the save's player: once the check has played on, the player's own.
ACCOUNT = 'account'



def value(tally, name):
    """An item that is not held is none; another count that a tally does not give (the album not yet loaded, no
    server reached) is not known."""
    return tally.get(name, 0 if name.startswith('item.') else None)


def judge(reference, played, checked, first_launch=False):
    """What is wrong with the launch after a cut, or None: `reference` is the whole flow's, `played` the cut run's
    answers, `checked` the check's after it."""
    counts, flowed, said = tallies(checked), reference['tallies'], tallies(played)
    kept = counts[0]
    # The tallies that the cut run had reached: the last it answered and those that the flow goes on to.
    since = flowed[max(len(said) - 1, 0):] if flowed else []
    spent, kept_more = Counter(), Counter()
    for counts_spent in answered(played, reference.get('spent', []), begun=True):
        spent.update(counts_spent)
    for counts_kept in answered(played, reference.get('keeps', []), begun=True):
        kept_more.update(counts_kept)
    names = (set(kept) | {name for tally in flowed for name in tally}) - {ACCOUNT}
    for name in sorted(names):
        held = value(kept, name)
        if held is None or not flowed:
            continue
        seen = [v for v in (value(tally, name) for tally in since) if v is not None]
        if name in CHOICES:
            if said and seen and held not in seen:
                return f'{name} is {held!r} at the next launch; the flow said {seen[0]!r} last, and then {seen[1:]}'
            continue
        first, final = value(flowed[0], name), value(flowed[-1], name)
        if first is None or final is None:
            continue
        # Before its first `tally` the flow has said nothing, and what it starts from is not counted.
        last = value(said[-1], name) if said else None
        floor = min(last, final) - spent[name] if last is not None else held
        if not floor <= held <= max(first, final) + kept_more[name]:
            return (f'{name} is {held} at the next launch; the flow said {last if last is not None else "nothing"} '
                    f'last, and goes from {first} to {final}')
    for name, n in promised(played, reference['said']).items():
        if value(kept, name) is not None and value(kept, name) < n:
            return f'{name} is {value(kept, name)} at the next launch, where the player had been shown {n}'
    for group in reference.get('together', []):
        parts = sorted({name for name in names for part in group
                        if name == part or (part.endswith('*') and name.startswith(part[:-1]))})
        shape = tuple(value(kept, name) for name in parts)
        if flowed and shape not in {tuple(value(tally, name) for name in parts) for tally in since or flowed}:
            held = ', '.join(f'{name} {v}' for name, v in zip(parts, shape))
            return f'the parts of a purchase do not go together at the next launch: {held}, which no tally showed'
    if reference.get('one_step') and flowed and not (holds(kept, flowed[0]) or holds(kept, flowed[-1])):
        return (f'the next launch holds {kept}, neither what the flow began with, {flowed[0]}, nor what it ended '
                f'with, {flowed[-1]}')
    if counts[-1].get(ACCOUNT, 'own') != 'own':
        return f'the player plays on under an account that is not the save\'s: {counts[-1][ACCOUNT]}'
    if first_launch:
        return None
    # After the whole flow a win moves the player on, unless the flow ends where nothing more is to be cleared by
    # playing on (the night's last city, whose next is reached by the world map; the special city, the game's end).
    won, onwards = wins(checked), moved(checked)
    if onwards < min(won, reference.get('moved', won)):
        return (f'the next launch won {won} stage(s) and cleared {onwards} more: a win that counts for nothing, '
                f'where after the whole flow it moves the player on')
    # The stars and coins of a stage that the bot wins differ from play to play; the stages cleared do not.
    if kept.get('cleared') == flowed[-1].get('cleared') and \
            counts[-1].get('cleared') != reference['checked'].get('cleared'):
        return f'played on, the save holds {counts[-1]}, where after the whole flow it holds {reference["checked"]}'
    return None


class Unplayable(Exception):
    def __init__(self, why, folder, text):
        super().__init__(why)
        self.folder, self.text = folder, text


class Sweep:
    # The name of a failing folder kept under --keep, before its number.
    kept_as = 'cut'

    def __init__(self, args):
        self.args = args
        # A copy beside the build's, where it finds the same content, and which a rebuild meanwhile leaves alone.
        self.drive = os.path.join(args.build, 'bin', f'.jorvel-drive-cuts-{os.getpid()}')
        shutil.copy2(os.path.join(args.build, 'bin', 'jorvel-drive'), self.drive)
        self.scratch = tempfile.mkdtemp(prefix='jorvel-cuts-')
        self.lock = threading.Lock()
        self.hosted_lock = threading.Lock()
        self.failures, self.cuts, self.unstopped = [], Counter(), Counter()
        self.to_title = defaultdict(Counter)
        self.stopped = False
        os.makedirs(args.keep, exist_ok=True)

    def run_drive(self, script, folder, *options):
        if os.path.exists(os.path.join(folder, HOSTED_PORT)):
            return self.run_hosted(script, folder, *options)
        command = [self.drive, '--data-dir', folder, '--seed', '1', *options, script]
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=PATIENCE, cwd=folder)
        text = done.stdout.decode(errors='replace')
        return done.returncode, answers(text), text

    def run_hosted(self, script, folder, *options):
        """A run against the folder's own `jorvel-server`, on the port that the game's folder knows it by. One at a
        time, since every copy of a flow's folder knows the same port; the server's clock is the real one, and so is
        the game's."""
        with open(os.path.join(folder, HOSTED_PORT)) as file:
            port = file.read().strip()
        options = [option for option in options]
        if '--now' in options:
            del options[options.index('--now'):options.index('--now') + 2]
        with self.hosted_lock:
            server = subprocess.Popen(
                [os.path.join(self.args.build, 'bin', 'jorvel-server'), '--data-dir', os.path.join(folder, HOSTED),
                 '--content', os.path.join(self.args.build, 'content'), '--port', port],
                stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            try:
                heard, url = '', None
                while not url:
                    line = server.stdout.readline().decode(errors='replace')
                    if not line:
                        return 1, [], f'the hosted server did not start:\n{heard}'
                    heard += line
                    url = re.search(r'listening on (\S+)', line)
                # What it says from then on is read and dropped, so that it never waits on a full pipe.
                threading.Thread(target=server.stdout.read, daemon=True).start()
                command = [self.drive, '--data-dir', folder, '--seed', '1', '--server', url.group(1), *options, script]
                done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=PATIENCE,
                                      cwd=folder)
            finally:
                server.kill()
                server.wait()
        text = done.stdout.decode(errors='replace')
        return done.returncode, answers(text), text

    @staticmethod
    def host(folder):
        """Gives the folder a hosted server of its own, on a port that is free now."""
        with socket.socket() as probe:
            probe.bind(('127.0.0.1', 0))
            port = probe.getsockname()[1]
        os.makedirs(os.path.join(folder, HOSTED), exist_ok=True)
        with open(os.path.join(folder, HOSTED_PORT), 'w') as file:
            file.write(f'{port}\n')

    @staticmethod
    def lose_hosted_data(folder):
        """The operator's server loses its database, of which a copy is kept aside."""
        shutil.rmtree(os.path.join(folder, HOSTED_COPY), ignore_errors=True)
        shutil.copytree(os.path.join(folder, HOSTED), os.path.join(folder, HOSTED_COPY))
        shutil.rmtree(os.path.join(folder, HOSTED))
        os.makedirs(os.path.join(folder, HOSTED))

    @staticmethod
    def put_hosted_data_back(folder):
        shutil.rmtree(os.path.join(folder, HOSTED), ignore_errors=True)
        shutil.copytree(os.path.join(folder, HOSTED_COPY), os.path.join(folder, HOSTED))

    @staticmethod
    def after_the_cut(reference, folder):
        """What befalls the folder between the cut and the next launch."""
        if reference.get('cut_short'):
            damaged = os.path.join(folder, reference['cut_short'])
            if os.path.isfile(damaged) and os.path.getsize(damaged) > CUT_SHORT_TO:
                os.truncate(damaged, CUT_SHORT_TO)
        if reference.get('hosted'):
            Sweep.put_hosted_data_back(folder)

    def copy(self, template, name):
        folder = tempfile.mkdtemp(prefix=name + '-', dir=self.scratch)
        if template:
            shutil.copytree(template, folder, dirs_exist_ok=True)
        return folder

    def script(self, flow, part):
        path = os.path.join(FLOWS, f'{flow}.{part}.drive')
        if os.path.exists(path):
            return path
        return os.path.join(FLOWS, 'after.drive') if part == 'after' else None

    def prepare(self, flow):
        """The starting folder, the whole flow's answers and figures, and what its check ends with; None, said as a
        failure, when the flow cannot be played whole, and its cuts are left out."""
        start = self.copy(None, flow)
        try:
            return self.play_whole(flow, start)
        except Unplayable as error:
            self.fail(error.folder, f'{flow}: {error}', error.text)
            shutil.rmtree(start, ignore_errors=True)
            return None

    def play_whole(self, flow, start):
        hosted = marks(flow)['hosted']
        if hosted:
            self.host(start)
        before = self.script(flow, 'before')
        if not before:
            # A new folder, whose clock starts on the same day as the others.
            with open(os.path.join(start, 'driver_clock.txt'), 'w') as file:
                file.write(f'{calendar.timegm(time.strptime(FIRST_DAY, "%Y-%m-%dT%H:%M:%SZ"))}\n')
        else:
            code, _, text = self.run_drive(before, start, '--now', FIRST_DAY)
            if code != 0:
                raise Unplayable('its preparation fails', start, text)
        if hosted:
            self.lose_hosted_data(start)
        whole = self.copy(start, flow)
        code, played, text = self.run_drive(os.path.join(FLOWS, flow + '.drive'), whole, '--list-writes')
        end = played[-1] if played else {}
        if code != 0 or end.get('command') != '(end)':
            raise Unplayable('the whole flow fails', whole, text)
        self.after_the_cut(marks(flow), whole)
        code, checked, text = self.run_drive(self.script(flow, 'after'), whole)
        if code != 0 or not tallies(checked):
            raise Unplayable('the check fails after the whole flow', whole, text)
        shutil.rmtree(whole, ignore_errors=True)
        return {'start': start, **marks(flow), 'tallies': tallies(played), 'writes': end['writes'],
                'played': end['played'], 'checked': tallies(checked)[-1], 'moved': moved(checked)}

    def cut(self, flow, reference, option, value):
        folder = self.copy(reference['start'], flow)
        code, played, text = self.run_drive(os.path.join(FLOWS, flow + '.drive'), folder, option, str(value))
        where = f'{flow} {option} {value}'
        if code not in (0, STOPPED):
            return self.fail(folder, f'{where}: the flow failed before its cut, exit {code}', text)
        stop = played[-1] if played and played[-1].get('command') in STOPS else None
        if stop is None:
            with self.lock:
                self.unstopped[flow] += 1
        # The line under way, or else the last that answered.
        last = (stop or {}).get('during') or next(
            (a['command'] for a in reversed(played) if a.get('command') not in STOPS), '(launch)')
        self.after_the_cut(reference, folder)
        after, state, looked, seen = self.script(flow, 'after'), None, '', []
        if self.script(flow, 'after.title'):
            # Whether the step was kept, the launch shows: the city, or the title that offers the step again.
            _, seen, looked = self.run_drive(os.path.join(FLOWS, 'steps', 'look.drive'), folder)
            state = next((a.get('state') for a in seen if a.get('command') == 'look'), None)
            if state == 'Title':
                after = self.script(flow, 'after.title')
        code, checked, check_text = self.run_drive(after, folder)
        both = text + '\n----\n' + looked + '\n----\n' + check_text
        counts = tallies(checked)
        if code != 0 or not counts:
            return self.fail(folder, f'{where} (in "{last}"): the next launch did not go on', both)
        # Where the check's first wait found the game; a wait for one state alone answers none.
        first_wait = next((a for a in checked if a.get('command', '').startswith('until state')), {})
        state = state or first_wait.get('state', first_wait.get('command', '').removeprefix('until state').strip())
        if flow != 'first_launch' and state not in ('City', 'Title'):
            return self.fail(folder, f'{where} (in "{last}"): the next launch came to the {state}', both)
        if state == 'Title' and flow != 'first_launch':
            # The title's tap leads on, which the check took; said apart, with what the title showed, since a player
            # who had a city is sent there.
            shown = next((a.get('popups', []) for a in seen + checked if a.get('command') == 'look'), [])
            with self.lock:
                self.to_title[flow][' '.join(shown) or 'nothing'] += 1
        wrong = judge(reference, played, checked, first_launch=flow == 'first_launch')
        if wrong:
            return self.fail(folder, f'{where} (in "{last}"): {wrong}', both)
        kept_check, flowed = self.script(flow, 'kept'), reference['tallies']
        if kept_check and flowed and holds(counts[0], flowed[-1]):
            code, _, kept_text = self.run_drive(kept_check, folder)
            if code != 0:
                return self.fail(folder, f'{where} (in "{last}"): the whole result was kept, and '
                                 f'{os.path.basename(kept_check)} fails', both + '\n----\n' + kept_text)
        with self.lock:
            self.cuts[flow] += 1
            if sum(self.cuts.values()) % 100 == 0:
                print(f'{sum(self.cuts.values())} cuts checked', flush=True)
        shutil.rmtree(folder, ignore_errors=True)

    def cut_safely(self, work_and_reference):
        (flow, option, value), reference = work_and_reference
        try:
            self.cut(flow, reference, option, value)
        except Exception as error:  # The tool's own fault, such as a run that hung: said, and the sweep goes on.
            with self.lock:
                self.failures.append(f'{flow} {option} {value}: {error!r}')
                print('FAIL', self.failures[-1], flush=True)

    def fail(self, folder, why, text):
        with self.lock:
            kept = os.path.join(self.args.keep, f'{self.kept_as}-{len(self.failures)}')
            self.failures.append(f'{why} (kept in {kept})')
            print('FAIL', why, flush=True)
        shutil.rmtree(kept, ignore_errors=True)
        shutil.copytree(folder, kept, dirs_exist_ok=True)
        with open(os.path.join(kept, 'answers.txt'), 'w') as file:
            file.write(text)
        shutil.rmtree(folder, ignore_errors=True)

    def run(self, flows):
        began = time.monotonic()
        figures = {}
        with ThreadPoolExecutor(self.args.jobs) as lanes:
            references = {flow: reference for flow, reference in zip(flows, lanes.map(self.prepare, flows))
                          if reference}
            work = []
            for flow, reference in references.items():
                writes = range(self.args.write_step, reference['writes'] + 1, self.args.write_step)
                tenths = range(self.args.close_step, round(reference['played'] * 10), self.args.close_step)
                work += [(flow, '--cut-after-write', n) for n in writes]
                work += [(flow, '--close-at', f'{t / 10:.1f}') for t in tenths]
                figures[flow] = {'writes': reference['writes'], 'played': round(reference['played'], 1),
                                 'cuts': len(writes) + len(tenths)}
            try:
                for _ in lanes.map(self.cut_safely, [(w, references[w[0]]) for w in work]):
                    pass
            except KeyboardInterrupt:  # Stopped (SIGINT or SIGTERM): the cuts under way end, and the figures so far.
                lanes.shutdown(cancel_futures=True)
                self.stopped = True
        for reference in references.values():
            shutil.rmtree(reference['start'], ignore_errors=True)
        shutil.rmtree(self.scratch, ignore_errors=True)
        os.remove(self.drive)
        summary = {'flows': len(flows), 'cuts': sum(f['cuts'] for f in figures.values()),
                   'checked': dict(self.cuts), 'stopped_early': self.stopped,
                   'failures': len(self.failures), 'seconds': round(time.monotonic() - began),
                   'ended_before_their_cut': dict(self.unstopped), 'came_to_the_title': {flow: dict(shown) for flow, shown in self.to_title.items()},
                   'per_flow': figures, 'found': self.failures}
        print(json.dumps(summary, indent=1))
        return 1 if self.failures or self.stopped else 0


def add_sweep_arguments(parser, kept_under):
    """The options that every sweep shares: its lanes, the build it plays, and where its failing folders go."""
    parser.add_argument('--jobs', type=int, default=3, help='lanes at once')
    parser.add_argument('--build', default=os.path.join(ROOT, 'build', 'release'))
    parser.add_argument('--keep', default=os.path.join(ROOT, 'build', kept_under), help='where failing folders go')


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('flows', nargs='*', help='names in tests/cuts/ (default: all)')
    parser.add_argument('--write-step', type=int, default=1, help='cut after every so many writes')
    parser.add_argument('--close-step', type=int, default=1, help='close at every so many tenths of a second')
    add_sweep_arguments(parser, 'cuts')
    args = parser.parse_args()
    everything = sorted(name[:-len('.drive')] for name in os.listdir(FLOWS)
                        if name.endswith('.drive') and name.count('.') == 1 and name != 'after.drive')
    flows = args.flows or everything
    if args.jobs < 1 or args.write_step < 1 or args.close_step < 1 or not set(flows) <= set(everything):
        parser.error(f'--jobs and the steps take a positive number; the flows are {", ".join(everything)}')
    signal.signal(signal.SIGTERM, signal.default_int_handler)
    sys.exit(Sweep(args).run(flows))


if __name__ == '__main__':
    main()
