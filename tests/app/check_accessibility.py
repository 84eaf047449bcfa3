#!/usr/bin/python3
"""Drives the real desktop program from outside, over the accessibility bus
(AT-SPI), as a screen reader or a test robot would, and checks what a user
must be shown:

- with three pictures of different sizes and one broken file on the command
  line, the broken file's name is shown, and the status line still counts
  what was skipped once the message is closed;
- Home, then Down, move the current row, and the panel's source width and
  height follow it each time;
- Delete shows the next row in the panel; Ctrl+Z brings the deleted row back;
- a box toggled as a screen reader toggles it (Turn) changes the picture:
  the Edit menu offers to undo it;
- the option dialogs' controls have names; the ROM options dialog refuses
  an empty password with a message a screen reader can read; Escape closes
  each dialog;
- every control of the window has a name (or a label that names it);
- the menu bar has File and Edit;
- the summary's figures are labels, not fields one can tab to;
- Clear list on an edited list asks first; after it the panel shows no
  figures, and the empty list says what to do;
- closing the window with an unsaved list asks first.

Usage: check_accessibility.py CARTFOLIO EXAMPLES_DIR
Run it inside an X server (Xvfb) and a D-Bus session of its own
(check_accessibility.sh does both). Exits 0 when everything holds.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

TIMEOUT = 20.0  # seconds any one thing may take to show

# X keysyms and the Control modifier bit, for the keys pressed.
HOME, DOWN, DELETE, ESCAPE = 0xFF50, 0xFF54, 0xFFFF, 0xFF1B
KEY_Z, KEY_Q = 0x7A, 0x71
CONTROL_MASK = 1 << 2


class CheckFailed(Exception):
    pass


class ProgramEnded(Exception):
    pass


def wait_for(what, find, timeout=TIMEOUT):
    """Polls `find` until it gives something other than None or False."""
    end = time.monotonic() + timeout
    while True:
        try:
            found = find()
        except ProgramEnded:
            raise
        except Exception:  # an object that went away meanwhile: look again
            found = None
        if found:
            return found
        if time.monotonic() > end:
            raise CheckFailed("not shown within %.0f s: %s" % (timeout, what))
        time.sleep(0.1)


def descendants(accessible, depth=0):
    """The accessible and everything below it, skipping the list's cells."""
    if accessible is None or depth > 12:
        return
    yield accessible
    if accessible.getRoleName() in ("tree", "table", "tree table"):
        return
    for child in accessible:
        yield from descendants(child, depth + 1)


def text_of(accessible):
    try:
        return accessible.queryText().getText(0, -1)
    except NotImplementedError:
        return ""


def find(root, role, name=None):
    """The first accessible below `root` with the role (or one of the
    roles, given a tuple) and the name."""
    roles = role if isinstance(role, tuple) else (role,)
    for accessible in descendants(root):
        if accessible.getRoleName() in roles and (name is None or accessible.name == name):
            return accessible
    return None


def press(button):
    action = button.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() in ("press", "click", "activate"):
            action.doAction(i)
            return
    raise CheckFailed("%s cannot be pressed" % button.name)


def toggle(box):
    """What a screen reader does to a box to tick: its toggle action."""
    action = box.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() == "toggle":
            action.doAction(i)
            return
    raise CheckFailed("%s cannot be toggled" % box.name)


def key(keysym, control=False):
    registry = pyatspi.Registry
    if control:
        registry.generateKeyboardEvent(CONTROL_MASK, None, pyatspi.KEY_LOCKMODIFIERS)
    registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)
    if control:
        registry.generateKeyboardEvent(CONTROL_MASK, None, pyatspi.KEY_UNLOCKMODIFIERS)


class Window:
    """The program's accessible objects, looked up afresh when asked for."""

    def __init__(self, app):
        self.app = app

    def frame(self):
        for window in self.app:
            if window is not None and window.getRoleName() == "frame" and "Cartfolio" in window.name:
                return window
        return None

    def dialogs(self):
        return [w for w in self.app if w is not None and w.getRoleName() in ("alert", "dialog")]

    def dialog_saying(self, words):
        for dialog in self.dialogs():
            for accessible in descendants(dialog):
                if words in (accessible.name or "") or words in text_of(accessible):
                    return dialog
        return None

    def figure(self, name):
        # The summary's figures are labels: read, not typed in.
        return text_of(find(self.frame(), "label", name))

    def source_size(self):
        return self.figure("Source width"), self.figure("Source height")

    def focus_list(self):
        # A click on the list below its rows gives it the keyboard, as a
        # user's would (there is no window manager to give the window the
        # focus back after a message).
        tree = find(self.frame(), "tree", "Pictures")
        box = tree.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        pyatspi.Registry.generateMouseEvent(box.x + box.width // 3, box.y + box.height - 12, "b1c")
        wait_for("the list to have the focus", lambda: tree.getState().contains(pyatspi.STATE_FOCUSED))

    def status(self):
        return text_of(find(self.frame(), "text", "Status"))

    def undo_item(self):
        edit = next(menu for menu in find(self.frame(), "menu bar") if menu.name == "Edit")
        return edit[0][0].name

    def unnamed_controls(self, window=None):
        """Controls that do not say what they are: no name of their own and
        no label naming them."""
        controls = ("push button", "check box", "spin button", "text", "combo box", "image", "tree", "menu item",
                    "filler", "frame", "label")
        unnamed = []
        for accessible in descendants(window or self.frame()):
            role = accessible.getRoleName()
            if role not in controls or accessible.name:
                continue
            if role == "label" and not text_of(accessible):
                continue  # nothing but space
            labelled = any(relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
                           for relation in accessible.getRelationSet())
            if not labelled:
                unnamed.append("%s in %s" % (role, accessible.parent.name or accessible.parent.getRoleName()))
        return unnamed

    def rows(self):
        return find(self.frame(), "tree", "Pictures").queryTable().nRows


def find_dialog(window, title):
    return next((dialog for dialog in window.dialogs() if dialog.name == title), None)


def check(program, examples):
    work = tempfile.mkdtemp(prefix="cartfolio-a11y-")
    try:
        pictures = []
        for name in ("photo.jpg", "drawing.png", "palette.bmp"):
            shutil.copy(os.path.join(examples, name), work)
            pictures.append(os.path.join(work, name))
        sizes = [("640", "480"), ("480", "320"), ("320", "200")]
        # A JPEG cut short: it starts as one and goes nowhere.
        broken = os.path.join(work, "broken.jpg")
        with open(os.path.join(examples, "photo.jpg"), "rb") as whole, open(broken, "wb") as cut:
            cut.write(whole.read(300))
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1", QT_QPA_PLATFORM="xcb",
                   LANG="C.UTF-8", LC_ALL="C.UTF-8", LANGUAGE="", XDG_CONFIG_HOME=os.path.join(work, "config"),
                   XDG_RUNTIME_DIR=work)
        env.pop("QT_SCALE_FACTOR", None)
        for attempt in range(3):
            log = open(os.path.join(work, "stderr-%d.txt" % attempt), "w+")
            program_run = subprocess.Popen([program] + pictures + [broken], env=env, cwd=work, stderr=log)
            program_run.log = log
            try:
                run_checks(program_run)
                return
            except ProgramEnded as ended:
                # The X server is shared with nothing, but a display left by
                # an earlier server can refuse the very first connection.
                print("the program ended at once (%s); starting it again" % ended)
            finally:
                if program_run.poll() is None:
                    program_run.kill()
                    program_run.wait()
        raise CheckFailed("the program did not start")
    finally:
        shutil.rmtree(work, ignore_errors=True)


def run_checks(program_run):
    def find_app():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "Cartfolio":
                return app
        return None

    def find_app_while_running():
        if program_run.poll() is not None:
            program_run.log.seek(0)
            raise ProgramEnded(" ".join(program_run.log.read().split("\n")[0:1]))
        return find_app()

    window = Window(wait_for("the program on the accessibility bus", find_app_while_running))

    notice = wait_for("a message naming broken.jpg", lambda: window.dialog_saying("broken.jpg"))
    print("ok - the broken file is named: %r" % next(
        a.name for a in descendants(notice) if "broken.jpg" in (a.name or "")).replace("\n", " | "))
    press(wait_for("its OK button", lambda: find(notice, "push button", "OK")))
    wait_for("the message to close", lambda: not window.dialogs())
    wait_for("three rows in the list", lambda: window.rows() == 3)
    status = wait_for("the status line to count what was skipped",
                      lambda: window.status().startswith("3 of 4 pictures added; 1 skipped") and window.status())
    print("ok - the status line says: %s" % status)
    unnamed = window.unnamed_controls()
    if unnamed:
        raise CheckFailed("controls without a name: %s" % ", ".join(unnamed))
    print("ok - every control has a name")

    window.focus_list()
    key(HOME)
    wait_for("the first picture's size in the panel", lambda: window.source_size() == ("640", "480"))
    print("ok - Home: the panel shows 640x480")
    for name in ("Source width", "Source height", "Target bit depth"):
        figure = find(window.frame(), ("label", "text"), name)
        if figure.getRoleName() != "label" or figure.getState().contains(pyatspi.STATE_FOCUSABLE):
            raise CheckFailed("%s is a %s one can tab to, not a label" % (name, figure.getRoleName()))
    print("ok - the figures are labels, no Tab stops")
    key(DOWN)
    wait_for("the second picture's size in the panel", lambda: window.source_size() == ("480", "320"))
    print("ok - Down: the panel shows 480x320")

    key(DELETE)
    wait_for("two rows after Delete", lambda: window.rows() == 2)
    wait_for("the next picture's size in the panel", lambda: window.source_size() == ("320", "200"))
    print("ok - Delete: the panel shows the next row, 320x200")
    key(KEY_Z, control=True)
    wait_for("three rows after Ctrl+Z", lambda: window.rows() == 3)
    wait_for("the row back in the panel", lambda: window.source_size() == ("480", "320"))
    print("ok - Ctrl+Z: the deleted row is back, 480x320")

    toggle(find(window.frame(), "check box", "Turn"))
    wait_for("the Edit menu to offer to undo the turn", lambda: window.undo_item() == "Undo turn")
    print("ok - Turn toggled as a screen reader toggles it changes the picture: %s" % window.undo_item())

    press(find(window.frame(), "push button", "Defaults..."))
    defaults = wait_for("the default settings", lambda: find_dialog(window, "Default JPEG settings"))
    unnamed = window.unnamed_controls(defaults)
    if unnamed:
        raise CheckFailed("controls of the default settings without a name: %s" % ", ".join(unnamed))
    key(ESCAPE)
    wait_for("Escape to close the default settings", lambda: not window.dialogs())
    print("ok - every control of the default settings has a name; Escape closes them")

    press(find(window.frame(), "push button", "ROM setup..."))
    rom = wait_for("the ROM options", lambda: find_dialog(window, "ROM options"))
    unnamed = window.unnamed_controls(rom)
    if unnamed:
        raise CheckFailed("controls of the ROM options without a name: %s" % ", ".join(unnamed))
    switch = find(rom, "check box", "On (enter the password below)")
    if not switch.getState().contains(pyatspi.STATE_CHECKED):
        toggle(switch)
    find(rom, "text", "Password").queryEditableText().setTextContents("")
    press(find(rom, "push button", "OK"))
    said = wait_for("the empty password refused in the dialog",
                    lambda: text_of(find(find_dialog(window, "ROM options"), "label", "Message")))
    if said != "Enter a password, or switch it off.":
        raise CheckFailed("the ROM options say %r" % said)
    key(ESCAPE)
    wait_for("Escape to close the ROM options", lambda: not window.dialogs())
    print("ok - the ROM options refuse an empty password, saying: %s; Escape closes them" % said)

    menu_bar = find(window.frame(), "menu bar")
    menus = [item.name for item in menu_bar]
    if "File" not in menus or "Edit" not in menus:
        raise CheckFailed("the menu bar holds %s" % menus)
    print("ok - the menu bar has %s" % ", ".join(menus))

    press(find(window.frame(), "push button", "Clear list"))
    question = wait_for("a question before clearing", lambda: window.dialog_saying("before clearing"))
    print("ok - Clear list on an edited list asks first")
    press(find(question, "push button", "Discard"))
    wait_for("an empty list", lambda: window.rows() == 0)
    wait_for("no figures in the panel", lambda: all(
        window.figure(name) == "" for name in ("Source width", "Source height", "Source bit depth",
                                               "Target width", "Target height", "Target bit depth")))
    print("ok - after Clear the panel shows no figures")
    hint = wait_for("the empty list to say what to do",
                    lambda: find(window.frame(), "tree", "Pictures").description)
    if hint != "Drop pictures here, or use Add files...":
        raise CheckFailed("the empty list says %r" % hint)
    print("ok - the empty list says: %s" % hint)

    window.focus_list()  # the window had given the keyboard to the question
    key(KEY_Q, control=True)
    question = wait_for("a question before closing", lambda: window.dialog_saying("before closing"))
    if program_run.poll() is not None:
        raise CheckFailed("the program ended before asking")
    print("ok - closing with an unsaved list asks first")
    press(find(question, "push button", "Discard"))
    code = wait_for("the program to end", lambda: program_run.poll() is not None and [program_run.returncode])
    if code != [0]:
        raise CheckFailed("the program ended with %s" % code)
    print("ok - Discard: the program ends")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    started = time.monotonic()
    try:
        check(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]))
    except CheckFailed as failure:
        print("FAILED: %s" % failure)
        return 1
    print("all shown, in %.1f s" % (time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
