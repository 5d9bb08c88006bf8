"""Lets the driver's monkey loose on the game: many seeds, from an early, a middle and a late save, in both languages.

    python3 scripts/monkey.py                                  # 1,000,000 inputs, 5,000 a run, three runs at a time
    python3 scripts/monkey.py --inputs 20000 --build build/sanitize

Each run copies a known player's data folder (made once per language by a first launch), moves the save to its
starting stage with `progress`, settles the city, and plays `monkey N` with a seed of its own. A run fails when the
game crashes, logs an error, or stops taking input; its answers are kept under --keep, and the findings are counted
by their error line.
"""
import argparse, itertools, json, os, shutil, subprocess, sys, tempfile, time
from collections import Counter
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIRST_LAUNCH = os.path.join(ROOT, 'tests', 'playthroughs', 'steps', 'into_city.drive')
# Where each save starts: London's first stages, Sydney by day, and Berlin by night.
STARTS = {'early': None, 'middle': '4001030', 'late': '7001045 night'}
LANGUAGES = ('en', 'ja')
NOW = '2030-03-04T03:00:00Z'


def drive(args, folder, language, seed, script):
    command = [os.path.join(args.build, 'bin', 'jorvel-drive'), '--data-dir', folder, '--lang', language, '--seed',
               str(seed), '--now', NOW, '-']
    return subprocess.run(command, input=script, capture_output=True, text=True, cwd=folder)


def last_answer(output):
    for line in reversed(output.strip().splitlines()):
        try:
            return json.loads(line)
        except ValueError:
            continue
    return {}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--inputs', type=int, default=1_000_000)
    parser.add_argument('--per-run', type=int, default=5000)
    parser.add_argument('--jobs', type=int, default=3)
    parser.add_argument('--seed', type=int, default=1, help='of the first run; each next run takes the next')
    parser.add_argument('--build', default=os.path.join(ROOT, 'build', 'release'))
    parser.add_argument('--keep', default=os.path.join(ROOT, 'build', 'monkey'))
    args = parser.parse_args()
    if args.inputs < 1 or args.per_run < 1 or args.jobs < 1:
        parser.error('every count must be positive')
    os.makedirs(args.keep, exist_ok=True)
    scratch = tempfile.mkdtemp(prefix='jorvel-monkey-')
    began = time.monotonic()

    templates = {}
    for language in LANGUAGES:
        templates[language] = os.path.join(scratch, 'template-' + language)
        os.makedirs(templates[language])
        done = drive(args, templates[language], language, 1, f'include {FIRST_LAUNCH}\n')
        if done.returncode != 0:
            sys.exit(f'the first launch in {language} fails:\n{done.stdout}{done.stderr}')

    runs, left = [], args.inputs
    for number, (start, language) in enumerate(itertools.cycle(itertools.product(STARTS, LANGUAGES))):
        if left == 0:
            break
        count = min(args.per_run, left)
        runs.append((args.seed + number, start, language, count))
        left -= count

    def play(run):
        seed, start, language, count = run
        folder = os.path.join(scratch, f'run-{seed}')
        shutil.copytree(templates[language], folder)
        progress = f'progress {STARTS[start]}\nsettle\n' if STARTS[start] else ''
        script = f'until state City\nsettle\n{progress}monkey {count}\ntally\n'
        t0 = time.monotonic()
        done = drive(args, folder, language, seed, script)
        seconds = time.monotonic() - t0
        finding = None
        if done.returncode != 0:
            answer = last_answer(done.stdout)
            finding = answer.get('error') or f'exit {done.returncode}: {done.stderr.strip()[-300:]}'
            kept = os.path.join(args.keep, f'{start}-{language}-{seed}.txt')
            with open(kept, 'w') as file:
                file.write(script + '\n----\n' + done.stdout + done.stderr)
            finding_where = f'{finding} ({start}, {language}, seed {seed}; {kept})'
            print('FIND', finding_where[:600], flush=True)
        shutil.rmtree(folder, ignore_errors=True)
        return run, seconds, finding

    findings, played, seconds_played = Counter(), 0, 0.0
    with ThreadPoolExecutor(args.jobs) as pool:
        for (seed, start, language, count), seconds, finding in pool.map(play, runs):
            seconds_played += seconds
            if finding:
                findings[finding.split('\n')[0][:200]] += 1
            else:
                played += count
            # So that a run stopped early still says how far it came, and how fast.
            print(f'run {seed} {start} {language}: {count} inputs in {seconds:.0f} s, {"failed" if finding else "ok"};'
                  f' {played} inputs ended well so far, {time.monotonic() - began:.0f} s', flush=True)
    shutil.rmtree(scratch, ignore_errors=True)
    summary = {'inputs': args.inputs, 'runs': len(runs), 'seeds': f'{args.seed}-{args.seed + len(runs) - 1}',
               'inputs_in_runs_that_ended_well': played, 'failed_runs': sum(findings.values()),
               'seconds': round(time.monotonic() - began), 'run_seconds': round(seconds_played),
               'findings': dict(findings)}
    print(json.dumps(summary, indent=1, ensure_ascii=False))
    sys.exit(1 if findings else 0)


if __name__ == '__main__':
    main()
