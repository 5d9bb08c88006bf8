"""Puts every city map by day and night, every partner and every story backdrop into one picture, to look them over
side by side. Each is shown alone by jorvel-drive's `show`, in the order that the script prints.

    python3 scripts/contact_sheet.py contact_sheet.png [--bin build/release/bin] [--columns 10]
"""
import argparse, pathlib, struct, subprocess, sys, tempfile, zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
CELL_W, CELL_H, GAP = 270, 480, 6
BACKGROUND = (0x3B, 0x2F, 0x4A)


def subjects():
    maps = sorted(p.stem.replace('Setting_', 'CityController_') for p in (ROOT / 'content/data/city').glob('Setting_*.yaml'))
    partners = sorted(p.stem for p in (ROOT / 'content/prefabs/cast').glob('Cha_*.yaml'))
    backdrops = sorted(p.stem for p in (ROOT / 'content/prefabs/story/backdrops').glob('StoryBg*.yaml'))
    return [('maps', maps), ('partners', partners), ('story backdrops', backdrops)]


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


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('out', type=pathlib.Path)
    parser.add_argument('--bin', type=pathlib.Path, default=ROOT / 'build/release/bin')
    parser.add_argument('--columns', type=int, default=10)
    options = parser.parse_args()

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
