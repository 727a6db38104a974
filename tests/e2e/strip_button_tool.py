#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the screen point in the middle of the keyboard's button whose
# accessible name is the word given (a suggestion the strip shows), as
# "X Y", read through the accessibility bus; exits 1 when no shown button has
# that name, naming on stderr the applications and buttons it saw.
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

word = sys.argv[1]


seen = []


def find_button(accessible):
    if accessible is None:
        return None
    if accessible.get_role() == Atspi.Role.PUSH_BUTTON:
        seen.append(accessible.get_name())
    if (
        accessible.get_role() == Atspi.Role.PUSH_BUTTON
        and accessible.get_name() == word
        and accessible.get_state_set().contains(Atspi.StateType.SHOWING)
    ):
        return accessible
    for index in range(accessible.get_child_count()):
        found = find_button(accessible.get_child_at_index(index))
        if found is not None:
            return found
    return None


desktop = Atspi.get_desktop(0)
for index in range(desktop.get_child_count()):
    application = desktop.get_child_at_index(index)
    seen.append(f"application {application.get_name() if application else None}")
    if application is None or "quorvane" not in (application.get_name() or "").lower():
        continue
    button = find_button(application)
    if button is not None:
        box = button.get_extents(Atspi.CoordType.SCREEN)
        print(box.x + box.width // 2, box.y + box.height // 2)
        sys.exit(0)
print("seen:", seen, file=sys.stderr)
sys.exit(1)
