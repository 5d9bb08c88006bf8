"""What the tools read of a `jorvel-drive` run."""
import json


def answers(text):
    """The JSON answers of a run, each line that is one; a line that a kill or a cut ended halfway is left out."""
    lines = []
    for line in text.splitlines():
        try:
            lines.append(json.loads(line))
        except ValueError:
            pass
    return lines
