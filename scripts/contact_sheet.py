"""Puts every city map by day and night, every partner and every story backdrop into one picture, to look them over
side by side. Each is shown alone by jorvel-drive's `show`, in the order that the script prints.

    python3 scripts/contact_sheet.py contact_sheet.png [--bin build/release/bin] [--columns 10]

With --popups, OUT is a folder: every prefab whose root is a popup is opened by the popup manager, in English and in
Japanese, and shot at the size of a small phone; then tests/by_hand/popups.drive reaches by taps those whose texts the
game fills in. OUT/shots/ keeps each shot at full size (KEY.en.png, KEY.ja.png, played_NAME.en.png...), and
OUT/popups_NN.png puts them in sheets, each popup's English beside its Japanese, in the order that the script prints.
It also lists every text of each shot that is drawn smaller than a player reads, and every button's label that best fit
shrank to its button (jorvel-drive's `small texts`), and keeps the list in OUT/small_texts.txt.

    python3 scripts/contact_sheet.py --popups build/popups [--bin build/release/bin] [--only KEY...]
"""
import argparse, json, pathlib, re, shutil, struct, subprocess, sys, tempfile, zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
CELL_W, CELL_H, GAP = 270, 480, 6
BACKGROUND = (0x3B, 0x2F, 0x4A)


def subjects():
    maps = sorted(p.stem.replace('Setting_', 'CityController_') for p in (ROOT / 'content/data/city').glob('Setting_*.yaml'))
    partners = sorted(p.stem for p in (ROOT / 'content/prefabs/cast').glob('Cha_*.yaml'))
    backdrops = sorted(p.stem for p in (ROOT / 'content/prefabs/story/backdrops').glob('StoryBg*.yaml'))
    return [('maps', maps), ('partners', partners), ('story backdrops', backdrops)]


POPUP_W, POPUP_H, POPUPS_A_ROW, ROWS_A_SHEET = 360, 640, 3, 4
PLAYED = ROOT / 'tests/by_hand/popups.drive'


def popup_classes():
    """The components that are popups: PopupBase and whatever derives from it, as the headers declare them."""
    bases = {}
    for header in (ROOT / 'src').rglob('*.h'):
        for name, first, more in re.findall(r'class (\w+)(?: final)? : public ([\w:]+)((?:, public [\w:<>]+)*)',
                                            header.read_text()):
            bases.setdefault(name, []).extend([first] + re.findall(r'public ([\w:]+)', more))
    popups = {'PopupBase'}
    while grown := {name for name, of in bases.items()
                    if name not in popups and any(base.split('::')[-1] in popups for base in of)}:
        popups |= grown
    return popups


def popups():
    """What `show` takes for each prefab whose root has a popup's component, itself or through the prefabs it uses."""
    prefabs, classes = ROOT / 'content/prefabs', popup_classes()
    keys = set((ROOT / 'content/keys/asset_keys.txt').read_text().split())

    def roots(path):
        text = (prefabs / f'{path}.yaml').read_text()
        used = re.search(r'^use: (\S+)', text, re.M)
        return set(re.findall(r'^([A-Za-z_][\w.]*):', text, re.M)) | (roots(used.group(1)) if used else set())

    found = []
    for file in sorted(prefabs.rglob('*.yaml')):
        path = file.relative_to(prefabs).with_suffix('').as_posix()
        if not re.search(r'^abstract: true$', file.read_text(), re.M) and roots(path) & classes:
            found.append(file.stem if file.stem in keys else path)
    return found


def read_png(path):
    data = path.read_bytes()
    at, chunks, header = 8, [], None
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            chunks.append(body)
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        sys.exit(f'{path}: only 8-bit RGB or RGBA pictures without interlacing are read')
    step = 4 if colour == 6 else 3
    raw, stride, rows, previous = zlib.decompress(b''.join(chunks)), width * step, [], bytearray(width * step)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - step] if x >= step else 0
            up, corner = previous[x], previous[x - step] if x >= step else 0
            if kind == 1: line[x] = (line[x] + left) & 255
            elif kind == 2: line[x] = (line[x] + up) & 255
            elif kind == 3: line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(b for i in range(0, stride, step) for b in line[i:i + 3]))
        previous = line
    return width, height, rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
    raw = b''.join(b'\0' + bytes(row) for row in rows)
    path.write_bytes(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) +
                     chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def small_texts(answers, prefix, lang):
    """What `small texts` answered after each shot of a run, under the shot's name."""
    found, shot = {}, None
    for line in answers.splitlines():
        answer = json.loads(line) if line.startswith('{') else {}
        command = answer.get('command', '')
        if command.startswith('shot '):
            shot = f'{prefix}{pathlib.Path(command.split()[1]).stem.removesuffix("." + lang)}.{lang}'
        elif command == 'small texts':
            texts = answer.get('texts', []) + [dict(text, size=f'{text["size"]}, made at {text["made"]}')
                                                 for text in answer.get('shrunk_labels', [])]
            if texts:
                found[shot] = texts
    return found


def with_small_texts(script):
    """The script with `small texts` after each shot, and its includes found from wherever it is played."""
    lines = []
    for line in script.read_text().splitlines():
        if line.startswith('include '):
            line = f'include {(script.parent / line.split(maxsplit=1)[1]).resolve()}'
        lines.append(line)
        if line.startswith('shot '):
            lines.append('small texts')
    return '\n'.join(lines) + '\n'


def popup_sheets(options):
    """Shows each popup, and plays the script that reaches those whose texts take values, in each language."""
    keys = options.only or popups()
    shots = (options.out / 'shots').resolve()
    shots.mkdir(parents=True, exist_ok=True)
    drive = [str(options.bin.resolve() / 'jorvel-drive'), '--mute', '--size', f'{POPUP_W}x{POPUP_H}']
    played, small = [], {}
    with tempfile.TemporaryDirectory() as scratch:
        folder = pathlib.Path(scratch)
        for lang in ('en', 'ja'):
            script = folder / f'{lang}.drive'
            # Its texts are read once the one shown before has spun away into its banner, as some do.
            script.write_text(''.join(
                f'show {key}\nshot {shots}/{key.replace("/", "_")}.{lang}.png\nwait 1\nsmall texts\n' for key in keys))
            shown = subprocess.run(drive + ['--data-dir', f'data_{lang}', '--lang', lang, script.name], cwd=folder,
                                   check=True, stdout=subprocess.PIPE, text=True)
            small |= small_texts(shown.stdout, '', lang)
            if options.only:
                continue
            # The script's shots are named after their popups; one that stops early keeps those it took.
            lane = folder / f'played_{lang}'
            lane.mkdir()
            (lane / PLAYED.name).write_text(with_small_texts(PLAYED))
            ended = subprocess.run(drive + ['--data-dir', 'data', '--lang', lang, PLAYED.name], cwd=lane,
                                   stdout=subprocess.PIPE, text=True)
            if ended.returncode:
                print(f'{PLAYED.name} stopped in {lang}: {ended.stdout.strip().splitlines()[-1:]}', file=sys.stderr)
            small |= small_texts(ended.stdout, 'played_', lang)
            for shot in lane.glob('*.png'):
                shutil.move(shot, shots / f'played_{shot.stem}.{lang}.png')  # the scratch folder may be on another disk
                played.append(f'played_{shot.stem}')

    report = ''.join(f'{shot}: "{text["text"]}" {text["size"]} ({text["path"]})\n'
                     for shot, texts in small.items() for text in texts)
    (options.out / 'small_texts.txt').write_text(report)
    print(report or 'No text is drawn smaller than a player reads, and no label is shrunk to its button.',
          end='' if report else '\n')

    # Each popup's English beside its Japanese; what was played after what was shown, in the script's order.
    order = PLAYED.read_text()
    names = [key.replace('/', '_') for key in keys] + sorted(
        {name for name in played if (shots / f'{name}.en.png').exists() and (shots / f'{name}.ja.png').exists()},
        key=lambda name: order.find(f'shot {name.removeprefix("played_")}.png'))
    a_sheet = POPUPS_A_ROW * ROWS_A_SHEET
    width = POPUPS_A_ROW * (2 * POPUP_W + 3 * GAP) + GAP
    for number in range(0, len(names), a_sheet):
        group = names[number:number + a_sheet]
        lines = (len(group) + POPUPS_A_ROW - 1) // POPUPS_A_ROW
        sheet = [bytearray(bytes(BACKGROUND) * width) for _ in range(lines * (POPUP_H + GAP) + GAP)]
        for i, name in enumerate(group):
            for side, lang in enumerate(('en', 'ja')):
                w, h, rows = read_png(shots / f'{name}.{lang}.png')
                w, h = min(w, POPUP_W), min(h, POPUP_H)
                x0 = GAP + (i % POPUPS_A_ROW) * (2 * POPUP_W + 3 * GAP) + side * (POPUP_W + GAP)
                y0 = GAP + (i // POPUPS_A_ROW) * (POPUP_H + GAP)
                for y in range(h):
                    sheet[y0 + y][x0 * 3:(x0 + w) * 3] = rows[y][:w * 3]
        out = options.out / f'popups_{number // a_sheet + 1:02}.png'
        write_png(out, width, len(sheet), sheet)
        print(f'{out}, row by row: {" ".join(group)}')


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('out', type=pathlib.Path)
    parser.add_argument('--bin', type=pathlib.Path, default=ROOT / 'build/release/bin')
    parser.add_argument('--columns', type=int, default=10)
    parser.add_argument('--popups', action='store_true', help='every popup in both languages, into the folder OUT')
    parser.add_argument('--only', nargs='+', metavar='KEY', help='with --popups, these popups alone')
    options = parser.parse_args()
    if options.popups:
        return popup_sheets(options)

    with tempfile.TemporaryDirectory() as scratch:
        folder = pathlib.Path(scratch)
        # A shown map leaves a dark band at the right of the later shots of the same run, so each group has its own.
        for number, (_, group) in enumerate(subjects()):
            script = ''.join(f'show {key}\nshot {key}.png\n' for key in group)
            (folder / f'{number}.drive').write_text(script)
            subprocess.run([str(options.bin / 'jorvel-drive'), '--data-dir', f'data{number}', '--mute', '--size',
                            f'{CELL_W}x{CELL_H}', f'{number}.drive'], cwd=folder, check=True, stdout=subprocess.DEVNULL)

        shots = {}
        for key in (key for _, group in subjects() for key in group):
            w, h, rows = read_png(folder / f'{key}.png')
            # A shot has black bands at its sides where the view stops short of the window's edges.
            middle, left = rows[h // 2], 0
            while w > 1 and middle[(w - 1) * 3:w * 3] == b'\0\0\0':
                w -= 1
            while left < w - 1 and middle[left * 3:left * 3 + 3] == b'\0\0\0':
                left += 1
            shots[key] = (w - left, h, [row[left * 3:w * 3] for row in rows])
        cell_w, cell_h = max(w for w, _, _ in shots.values()), max(h for _, h, _ in shots.values())

        # Each group starts a new row.
        places, row = {}, 0
        for _, group in subjects():
            for i, key in enumerate(group):
                places[key] = (i % options.columns, row + i // options.columns)
            row += (len(group) + options.columns - 1) // options.columns
        width = options.columns * (cell_w + GAP) + GAP
        height = row * (cell_h + GAP) + GAP
        sheet = [bytearray(bytes(BACKGROUND) * width) for _ in range(height)]
        for key, (column, line) in places.items():
            w, h, rows = shots[key]
            x0, y0 = GAP + column * (cell_w + GAP), GAP + line * (cell_h + GAP)
            for y in range(h):
                sheet[y0 + y][x0 * 3:(x0 + w) * 3] = rows[y][:w * 3]
        write_png(options.out, width, height, sheet)

    for name, group in subjects():
        print(f'{name}, row by row: {" ".join(group)}')


if __name__ == '__main__':
    main()
