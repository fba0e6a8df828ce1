#!/usr/bin/python3
"""Reads the analyser's windows through the accessibility bus, as a screen reader does.

read-window.py grid          the main window's client size and its grid, one "label<TAB>value" row per line
read-window.py text TITLE    waits until the window TITLE shows and prints the text of its text area
Each waits at most 20 s for what it reads and exits 1 when it does not appear.
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

MAIN_TITLE = "ЗЛВ Анализатор ВПО v1.1"
LIMIT_S = 20


def frames():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None:
            continue
        for j in range(app.get_child_count()):
            window = app.get_child_at_index(j)
            if window is not None:
                yield window


def showing(accessible):
    return accessible.get_state_set().contains(Atspi.StateType.SHOWING)


def find(accessible, role):
    if accessible.get_role() == role:
        return accessible
    for i in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(i)
        found = find(child, role) if child is not None else None
        if found is not None:
            return found
    return None


def wait_for(title, role):
    deadline = time.monotonic() + LIMIT_S
    while time.monotonic() < deadline:
        for frame in frames():
            if frame.get_name() == title and showing(frame):
                found = find(frame, role)
                if found is not None:
                    return frame, found
        time.sleep(0.2)
    sys.exit(f"read-window: no showing window \"{title}\" with a {role.value_nick} on the accessibility bus")


def main():
    if sys.argv[1:] == ["grid"]:
        frame, table = wait_for(MAIN_TITLE, Atspi.Role.TABLE)
        extents = frame.get_extents(Atspi.CoordType.WINDOW)
        print(f"size\t{extents.width}x{extents.height}")
        for row in range(table.get_n_rows()):
            cells = [table.get_accessible_at(row, column).get_name() for column in range(table.get_n_columns())]
            print("\t".join(cells))
    elif len(sys.argv) == 3 and sys.argv[1] == "text":
        _, area = wait_for(sys.argv[2], Atspi.Role.TEXT)
        print(area.get_text(0, area.get_character_count()))
    else:
        sys.exit(__doc__)


main()
