"""Draws docs/pictures/screens.png, the README's picture: the title, a stage of San Francisco and the city, as a small
window shows them, side by side. jorvel-drive plays tests/by_hand/readme_screens.drive on a new data folder.

    python3 scripts/readme_picture.py [docs/pictures/screens.png] [--bin build/release/bin]
"""
import argparse, pathlib, subprocess, tempfile

from contact_sheet import read_png, write_png

ROOT = pathlib.Path(__file__).resolve().parent.parent
WIDTH, HEIGHT, GAP = 345, 690, 8
ORDER = ('title', 'stage', 'city')


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('out', type=pathlib.Path, nargs='?', default=ROOT / 'docs/pictures/screens.png')
    parser.add_argument('--bin', type=pathlib.Path, default=ROOT / 'build/release/bin')
    options = parser.parse_args()

    with tempfile.TemporaryDirectory() as scratch:
        folder = pathlib.Path(scratch)
        subprocess.run([str(options.bin.resolve() / 'jorvel-drive'), '--data-dir', 'data', '--mute', '--lang', 'en',
                        '--size', f'{WIDTH}x{HEIGHT}', str(ROOT / 'tests/by_hand/readme_screens.drive')], cwd=folder,
                       check=True, stdout=subprocess.DEVNULL)
        shots = [read_png(folder / f'{name}.png') for name in ORDER]

    width = len(shots) * (WIDTH + GAP) + GAP
    sheet = [bytearray(b'\xff' * 3 * width) for _ in range(HEIGHT + 2 * GAP)]
    for number, (w, h, rows) in enumerate(shots):
        x0 = GAP + number * (WIDTH + GAP)
        for y in range(min(h, HEIGHT)):
            sheet[GAP + y][x0 * 3:(x0 + min(w, WIDTH)) * 3] = rows[y][:min(w, WIDTH) * 3]
    write_png(options.out, width, len(sheet), sheet)


if __name__ == '__main__':
    main()
