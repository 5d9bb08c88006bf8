"""Kills the game at random moments and checks each next launch: it must reach the city or the title, and hold every
stage cleared, star, coin and photograph that the disk held at the kill. (A new player who has not yet left the first
stage comes back to that stage, as every launch before it does.)

    python3 scripts/kills.py                     # 1,000 kills, three at a time
    python3 scripts/kills.py --kills 6 --jobs 1  # the short run of the tests

Each lane plays `jorvel-drive` on a data folder of its own and sends it SIGKILL at a moment drawn from the length of
an unkilled run, then launches the game again on the folder with tests/kills/check.drive. A share of the kills falls
in a first launch (the opening, the terms, the first download, the first stage) on a new folder; the rest in
tests/kills/play.drive, a known player who wins stages, takes photographs and uploads the backup for a pass code, whose
`tally` answers say what the disk holds. Another share falls in tests/kills/backup.drive, on a fresh copy of a player
whose backup is on the server with a pass code (tests/kills/backup_prepare.drive): the save is damaged and the backup
taken at the title, then the save and the device's ids are lost and the save taken over with the pass code, as on a new
device. After such a kill the next launch must offer a way back to all that the backup held: the city, or the backup
at the title, or the transfer for a new player, or the end of a transfer that the kill stopped; the check takes it
and counts what the save then holds. Every run starts a day after the last, so time only goes forward. A folder
whose launch fails is kept under --keep with the game's answers. Exit 1 on any failure or loss.
"""
import argparse, json, os, random, shutil, signal, subprocess, sys, tempfile, threading, time
from collections import Counter

from drive_answers import answers

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCRIPTS = os.path.join(ROOT, 'tests', 'kills')
COUNTED = ('cleared', 'stars', 'coins', 'photos')
FIRST_DAY = 1893553200  # 2030-01-02T03:00:00Z
DAY = 86400
# A launch that takes longer than this has hung.
PATIENCE = 600


class Lane:
    def __init__(self, tool, number):
        self.tool, self.number = tool, number
        self.random = random.Random(tool.args.seed * 1000 + number)
        self.folder = None  # of the known player
        self.played, self.known = 0, {}
        self.day = 0

    def drive(self, script, folder, kill_after=None):
        """Plays a script; kills it after so many seconds, if it has not ended. Gives (ended, answers, output)."""
        self.day += 1
        command = [self.tool.drive, '--data-dir', folder, '--seed', str(self.random.randrange(1, 1 << 30)), '--now',
                   time.strftime('%Y-%m-%dT%H:%M:%SZ', time.gmtime(FIRST_DAY + self.day * DAY)), script]
        game = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, cwd=folder)
        try:
            output, _ = game.communicate(timeout=kill_after if kill_after is not None else PATIENCE)
            ended = True
        except subprocess.TimeoutExpired:
            game.send_signal(signal.SIGKILL)
            output, _ = game.communicate()
            ended = False
        text = output.decode(errors='replace')
        return ended, game.returncode, answers(text), text

    def new_folder(self, template=None):
        folder = tempfile.mkdtemp(prefix=f'kills-{self.number}-', dir=self.tool.scratch)
        if template:
            shutil.copytree(template, folder, dirs_exist_ok=True)
        return folder

    def fail(self, folder, why, text):
        kept = os.path.join(self.tool.args.keep, f'lane{self.number}-{len(self.tool.failures)}')
        shutil.copytree(folder, kept, dirs_exist_ok=True)
        with open(os.path.join(kept, 'answers.txt'), 'w') as file:
            file.write(text)
        self.tool.note_failure(f'{why} (kept in {kept})')
        shutil.rmtree(folder, ignore_errors=True)
        if folder == self.folder:
            self.folder = None

    def kill_once(self):
        kind = self.tool.take_kind()
        first = kind == 'first'
        if first:
            folder = self.new_folder()
        elif kind == 'backup':
            folder = self.new_folder(self.tool.backup_template)
        else:
            if self.folder is None or self.played >= self.tool.args.per_folder:
                if self.folder:
                    shutil.rmtree(self.folder, ignore_errors=True)
                self.folder = self.new_folder(self.tool.template)
                self.played, self.known = 0, dict(self.tool.template_tally)
            folder = self.folder
        if kind == 'backup':
            self.check_backup(folder)
        else:
            self.check(first, folder)
        if kind != 'play':
            shutil.rmtree(folder, ignore_errors=True)

    def check(self, first, folder):
        span = self.tool.first_seconds if first else self.tool.play_seconds
        moment = self.random.uniform(0, span)
        began = time.monotonic()
        ended, code, played, text = self.drive(os.path.join(SCRIPTS, 'first.drive' if first else 'play.drive'),
                                               folder, kill_after=moment)
        if ended:
            self.tool.shorten_span('first' if first else 'play', time.monotonic() - began)
        if ended and code != 0:
            return self.fail(folder, f'a run ended before its kill, with exit {code}', text)
        # A run that ended before its moment is no kill, but its next launch is checked all the same.
        last = '(ended)' if ended else played[-1]['command'] if played else '(launch)'
        if not first:
            self.played += 1
            for answer in played:
                if answer.get('command') == 'tally' and answer.get('ok'):
                    self.known = {name: answer[name] for name in COUNTED if name in answer}
        _, code, checked, check_text = self.drive(os.path.join(SCRIPTS, 'check.drive'), folder)
        tally = next((a for a in checked if a.get('command') == 'tally' and a.get('ok')), None)
        state = next((a.get('state') for a in checked if a.get('command', '').startswith('until state')), None)
        if code != 0 or tally is None:
            return self.fail(folder, f'the launch after a kill in "{last}" did not reach the city or the title', check_text)
        if not first and state != 'City':
            return self.fail(folder, f'a known player came back to the {state} after a kill in "{last}"', check_text)
        lost = {name: (held, tally.get(name)) for name, held in (self.known if not first else {}).items()
                if tally.get(name) is not None and tally[name] < held}
        if lost:
            return self.fail(folder, f'after a kill in "{last}", the save lost {lost}', text + '\n----\n' + check_text)
        if not first:
            self.known = {name: tally[name] for name in COUNTED if name in tally}
        self.tool.note_kill('first launch' if first else 'play', last, state, ended)

    def check_backup(self, folder):
        """A kill in a restore or a transfer: whatever the next launch offers, taking it gives back the backup."""
        began = time.monotonic()
        ended, code, played, text = self.drive(os.path.join(SCRIPTS, 'backup.drive'), folder,
                                               kill_after=self.random.uniform(0, self.tool.backup_seconds))
        if ended:
            self.tool.shorten_span('backup', time.monotonic() - began)
        if ended and code != 0:
            return self.fail(folder, f'a restore or transfer ended before its kill, with exit {code}', text)
        last = '(ended)' if ended else played[-1]['command'] if played else '(launch)'
        _, code, looked, look_text = self.drive(os.path.join(SCRIPTS, 'look.drive'), folder)
        seen = next((a for a in looked if a.get('command') == 'look' and a.get('ok')), None)
        if code != 0 or seen is None:
            return self.fail(folder, f'the launch after a kill in "{last}" did not reach the city or the title',
                             text + '\n----\n' + look_text)
        if seen.get('state') == 'City' or 'Your game has arrived!' in seen.get('texts', []):
            # A title that says so has finished the transfer that the kill stopped: the next launch is the city's.
            way = 'check.drive'
        elif 'BackupSelectPopup' in seen.get('popups', []):
            way = 'take_backup.drive'
        elif any(button.endswith('/StorySkip') for button in seen.get('buttons', [])):
            way = 'take_over.drive'
        else:
            way = 'known_title.drive'
        _, code, checked, check_text = self.drive(os.path.join(SCRIPTS, way), folder)
        if way == 'known_title.drive' and code != 0 and 'AgreementPrvGDPRPopup' in checked[-1].get('popups', []):
            # A new player who has seen the opening and not given the consent: the way on is the transfer, after the
            # steps of the consent that are left.
            _, code, looked, more = self.drive(os.path.join(SCRIPTS, 'consent_look.drive'), folder)
            buttons = next((a.get('buttons', []) for a in looked if a.get('command') == 'look'), [])
            popups = next((a.get('popups', []) for a in looked if a.get('command') == 'look'), [])
            way = ('title_terms.drive' if any(b.endswith('Terms/Content/Check') for b in buttons) else
                   'title_transfer.drive' if 'MigratePopup' in popups else 'title_ads.drive')
            _, code, checked, most = self.drive(os.path.join(SCRIPTS, way), folder)
            check_text += '\n----\n' + more + '\n----\n' + most
        tally = next((a for a in checked if a.get('command') == 'tally' and a.get('ok')), None)
        if code != 0 or tally is None:
            return self.fail(folder, f'after a kill in "{last}", {way} did not bring the player to the city',
                             text + '\n----\n' + look_text + '\n----\n' + check_text)
        lost = {name: (held, tally.get(name)) for name, held in self.tool.backup_tally.items()
                if tally.get(name) is not None and tally[name] < held}
        if lost:
            return self.fail(folder, f'after a kill in "{last}" and {way}, the save lost {lost}',
                             text + '\n----\n' + check_text)
        self.tool.note_kill('backup', last, f'{seen.get("state")} ({way})', ended)

    def run(self):
        while self.tool.take_kill():
            try:
                self.kill_once()
            except Exception as error:  # The tool's own fault: say so and stop the lane.
                self.tool.note_failure(f'lane {self.number}: {error!r}')
                return


class Tool:
    def __init__(self, args):
        self.args = args
        self.drive = os.path.join(args.build, 'bin', 'jorvel-drive')
        self.lock = threading.Lock()
        self.left, self.firsts_left = args.kills, round(args.kills * args.first_share)
        self.backups_left = round(args.kills * args.backup_share)
        self.kills, self.unkilled, self.moments, self.states, self.failures = 0, 0, Counter(), Counter(), []
        os.makedirs(args.keep, exist_ok=True)
        self.scratch = tempfile.mkdtemp(prefix='jorvel-kills-')

    def take_kill(self):
        with self.lock:
            if self.left == 0 or len(self.failures) >= self.args.max_failures:
                return False
            self.left -= 1
            return True

    def take_kind(self):
        """'first', 'backup' or 'play', spread over the run as the draws of a lane would be."""
        with self.lock:
            draw = random.Random(self.left).random() * (self.left + 1)
            if draw < self.firsts_left:
                self.firsts_left -= 1
                return 'first'
            if draw < self.firsts_left + self.backups_left:
                self.backups_left -= 1
                return 'backup'
            return 'play'

    def note_kill(self, kind, moment, state, ended):
        with self.lock:
            if ended:
                self.left += 1
                self.unkilled += 1
                return
            self.kills += 1
            self.moments[f'{kind}: {moment}'] += 1
            self.states[state] += 1

    def shorten_span(self, kind, seconds):
        """Moments are drawn from the shortest run seen, so that they fall inside a run as the machine speeds up."""
        with self.lock:
            name = kind + '_seconds'
            setattr(self, name, min(getattr(self, name), seconds))

    def note_failure(self, why):
        with self.lock:
            self.failures.append(why)
            print('FAIL', why, flush=True)

    def prepare(self):
        """An unkilled first launch gives the template of a known player and the lengths to draw moments from."""
        lane = Lane(self, 999)
        self.template = lane.new_folder()
        began = time.monotonic()
        ended, code, played, text = lane.drive(os.path.join(SCRIPTS, 'first.drive'), self.template)
        self.first_seconds = time.monotonic() - began
        if code != 0:
            sys.exit('an unkilled first launch fails:\n' + text)
        self.template_tally = {name: played[-1][name] for name in COUNTED if name in played[-1]}
        self.play_seconds = self.unkilled_seconds(lane, self.template, 'play.drive', 'an unkilled play fails')
        self.backup_template = tempfile.mkdtemp(prefix='backup-', dir=self.scratch)
        shutil.copytree(self.template, self.backup_template, dirs_exist_ok=True)
        ended, code, played, text = lane.drive(os.path.join(SCRIPTS, 'backup_prepare.drive'), self.backup_template)
        if code != 0:
            sys.exit('the backup for a pass code cannot be made:\n' + text)
        self.backup_tally = {name: played[-1][name] for name in COUNTED if name in played[-1]}
        self.backup_seconds = self.unkilled_seconds(lane, self.backup_template, 'backup.drive',
                                                    'an unkilled restore and transfer fails')

    def unkilled_seconds(self, lane, template, script, failure):
        """How long the script plays, unkilled, on a copy of the template."""
        trial = tempfile.mkdtemp(prefix='trial-', dir=self.scratch)
        shutil.copytree(template, trial, dirs_exist_ok=True)
        began = time.monotonic()
        ended, code, played, text = lane.drive(os.path.join(SCRIPTS, script), trial)
        if code != 0:
            sys.exit(failure + ':\n' + text)
        return time.monotonic() - began

    def run(self):
        began = time.monotonic()
        self.prepare()
        lanes = [threading.Thread(target=Lane(self, n).run) for n in range(self.args.jobs)]
        for lane in lanes:
            lane.start()
        for lane in lanes:
            lane.join()
        shutil.rmtree(self.scratch, ignore_errors=True)
        summary = {'kills': self.kills, 'failures': len(self.failures), 'runs_that_ended_first': self.unkilled,
                   'seconds': round(time.monotonic() - began),
                   'first_launch_seconds': round(self.first_seconds, 1), 'play_seconds': round(self.play_seconds, 1),
                   'backup_seconds': round(self.backup_seconds, 1),
                   'came_back_to': dict(self.states), 'killed_after': dict(self.moments.most_common())}
        print(json.dumps(summary, indent=1))
        return 0 if not self.failures and self.kills == self.args.kills else 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--kills', type=int, default=1000)
    parser.add_argument('--jobs', type=int, default=3, help='lanes at once')
    parser.add_argument('--seed', type=int, default=1)
    parser.add_argument('--first-share', type=float, default=0.25, help='share of kills in a first launch')
    parser.add_argument('--backup-share', type=float, default=0.25,
                        help='share of kills in a backup restore or a transfer')
    parser.add_argument('--per-folder', type=int, default=25, help='kills of a known player before a new folder')
    parser.add_argument('--max-failures', type=int, default=5, help='stops after so many')
    parser.add_argument('--build', default=os.path.join(ROOT, 'build', 'release'))
    parser.add_argument('--keep', default=os.path.join(ROOT, 'build', 'kills'), help='where failing folders go')
    args = parser.parse_args()
    if args.kills < 1 or args.jobs < 1 or not 0 <= args.first_share <= 1 or not 0 <= args.backup_share <= 1 \
            or args.first_share + args.backup_share > 1:
        parser.error('--kills and --jobs take a positive number, the shares a sum from 0 to 1')
    sys.exit(Tool(args).run())


if __name__ == '__main__':
    main()
