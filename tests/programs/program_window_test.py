#!/usr/bin/env python3
"""Runs a built program the way a user would, on a private virtual display, and checks what the
window tests on the offscreen platform cannot see: the size the X server really gives the main
window, that a switch and Mystery answer a real mouse click, that the answer window is a
top-level window of its own where the layout puts it, the hints the two windows give a window
manager, and that closing the main window from the window system ends the whole program at once
and cleanly.

    program_window_test.py <program> <make_demo_library> compact|large
    program_window_test.py --installed <cmake> <build-dir> <desktop-entry-id> compact|large

The first form runs the program from the build tree on a demo library of its own, with no window
manager (so there are no frames, and the close request is sent the way a window manager would
send it). The second installs the build to a temporary prefix and starts the program as the menu
does, with the desktop entry's command in its working folder, under openbox: there it checks
that the installed demo library captions the switches, where the frames put the windows, and
that the windows behave as an ordinary board without a taskbar button and an answer window with
one when other windows are activated.

Needs Xvfb and xdotool, and openbox for the second form; no sound card (the program plays on its
silent clock). Every wait is a generous poll, because CI machines are small and busy; the one
hard time bound is how quickly the program ends once asked to close.
"""

import math
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # leave no compiled files in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xwire  # noqa: E402

TWIPS_PER_INCH = 1440.0
WINDOW_TIMEOUT = 60.0
REACTION_TIMEOUT = 30.0
EXIT_BOUND = 1.0

# Copied from app/CompactLayout.cpp, app/LargeLayout.cpp and quiz/AnswerLayout.h, in twips. The
# program's controls sit inside a frame whose own position is in the client area.
LAYOUTS = {
    "compact": {
        "client_width": 15615,
        "client_height": None,  # set at load so that the outer height is outer_height_at_load
        "outer_height_at_load": 7500,
        "frame": (-120, 0),
        "spectrogram": (120, 240, 9255, 3615),
        "switch_1": (11040, 240, 735, 615),
        "mystery": (9720, 3600, 855, 615),
        "answer_wait": (9720, 3120, 375, 315),
    },
    "large": {
        "client_width": 18240,
        "client_height": 13965,
        "outer_height_at_load": None,
        "frame": (-120, 120),
        "spectrogram": (120, 120, 13935, 9735),
        "switch_1": (16320, 120, 735, 615),
        "mystery": (14760, 3840, 855, 615),
        "answer_wait": (14760, 3360, 375, 315),
    },
}
SWITCH_SIZE = (735, 615)


def switch_rect(layout_name, k):
    """Switch k (0 to 29) in twips: nine rows to a column, as both layouts arrange them."""
    row, col = k % 9, k // 9
    if layout_name == "compact":
        x, y = 11040 + 1080 * col, 240 + 720 * row
    elif col == 0:
        x, y = 16320, 120 + 720 * row
    else:
        x, y = (14520, 15600, 16680)[col - 1], 6840 + 720 * row
    return (x, y) + SWITCH_SIZE


ANSWER_WINDOW = (5055, 345, 4680, 1800)

# Anything in the caller's environment that would rescale the windows.
SCALING_VARIABLES = ("QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI",
                     "QT_ENABLE_HIGHDPI_SCALING", "QT_USE_PHYSICAL_DPI",
                     "QT_AUTO_SCREEN_SCALE_FACTOR",
                     "QT_SCALE_FACTOR_ROUNDING_POLICY", "WAYLAND_DISPLAY")


class Failure(Exception):
    pass


def to_pixels(twips, dpi):
    # Rounds half away from zero, as the program's std::lround does; Python's round() would not.
    value = twips * dpi / TWIPS_PER_INCH
    return int(math.copysign(math.floor(abs(value) + 0.5), value))


def logical_dpi(display):
    """The DPI Qt's xcb platform lays windows out at: the desktop's Xft.dpi setting when there is
    one, else 96. The screen's physical size does not count."""
    resources = display.property(display.root, xwire.ATOM_RESOURCE_MANAGER, xwire.ATOM_STRING,
                                 65536)
    if resources is not None:
        for line in resources[1].decode(errors="replace").splitlines():
            key, _, value = line.partition(":")
            if key.strip() == "Xft.dpi":
                try:
                    return float(value.strip())
                except ValueError:
                    pass
    return 96.0


def control_rect(layout, name, dpi):
    """A control's rectangle in the main window's client area, in pixels, with each figure
    rounded on its own as the program rounds it."""
    return twips_in_frame(layout, layout[name], dpi)


def twips_in_frame(layout, rect, dpi):
    fx, fy = (to_pixels(v, dpi) for v in layout["frame"])
    x, y, w, h = (to_pixels(v, dpi) for v in rect)
    return fx + x, fy + y, w, h


def alive(process):
    return process.poll() is None


def wait_for(what, check, process, timeout=WINDOW_TIMEOUT, interval=0.05):
    deadline = time.monotonic() + timeout
    while True:
        result = check()
        if result:
            return result
        if process is not None and not alive(process):
            raise Failure(f"the program ended (status {process.returncode}) while waiting "
                          f"for {what}")
        if time.monotonic() > deadline:
            raise Failure(f"gave up after {timeout:g} s waiting for {what}")
        time.sleep(interval)


def xdotool(display_name, *arguments):
    env = dict(os.environ, DISPLAY=display_name)
    subprocess.run(["xdotool", *arguments], env=env, check=True, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, timeout=30)


def click(display_name, x, y):
    xdotool(display_name, "mousemove", "--sync", str(x), str(y), "click", "1")


def wait_for_exit(process, start, bound):
    """Seconds from start until the process ended, or None if it had not within the bound."""
    try:
        process.wait(timeout=max(0.0, start + bound - time.monotonic()))
    except subprocess.TimeoutExpired:
        return None
    return time.monotonic() - start


def program_environment(server, scratch):
    runtime = os.path.join(scratch, "runtime")
    os.makedirs(runtime, mode=0o700)
    env = {k: v for k, v in os.environ.items() if k not in SCALING_VARIABLES}
    env.update(DISPLAY=server.name, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime)
    # Keep away from sound servers other tests may have running on this machine (the device
    # tests start JACK under its default name), so that the program always finds no device and
    # plays on its clock, as on a machine without sound.
    env.update(JACK_DEFAULT_SERVER=f"pelorin-none-{os.getpid()}",
               PULSE_SERVER="unix:" + os.path.join(scratch, "no-pulse"))
    return env


def run_program(command, workdir, env, scratch, check):
    """Starts the program, runs check(process) on it, and shows what it printed on failure."""
    log_path = os.path.join(scratch, "program.log")
    with open(log_path, "wb") as log:
        process = subprocess.Popen(command, cwd=workdir, env=env, stdin=subprocess.DEVNULL,
                                   stdout=log, stderr=subprocess.STDOUT)
    try:
        check(process)
    except BaseException:
        if alive(process):
            process.kill()
            process.wait()
        with open(log_path, "rb") as log:
            tail = log.read().decode(errors="replace").splitlines()[-30:]
        if tail:
            print("last lines the program printed:\n  " + "\n  ".join(tail), file=sys.stderr)
        raise


def need(*tools):
    for tool in tools:
        if shutil.which(tool) is None:
            raise Failure(f"{tool} is not installed (scripts/install-deps.sh installs it)")


def run(program, demo_writer, layout_name):
    need("Xvfb", "xdotool")
    with tempfile.TemporaryDirectory(prefix="pelorin-window-") as scratch:
        workdir = os.path.join(scratch, "work")
        os.makedirs(workdir)
        # The program's default root, C:\Brinetones\, names this folder under where it starts.
        subprocess.run([demo_writer, os.path.join(workdir, "C:", "Brinetones") + "/"], check=True,
                       stdout=subprocess.DEVNULL)

        with xwire.Xvfb() as server:
            display = xwire.Display(server.number)
            try:
                env = program_environment(server, scratch)
                run_program([program], workdir, env, scratch, lambda process: check_program(
                    Session(display, server.name, process, layout_name, None)))
            finally:
                display.close()


def read_desktop_entry(path):
    """The keys of a desktop entry's [Desktop Entry] group."""
    entry, group = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line.startswith("["):
                group = line
            elif group == "[Desktop Entry]" and "=" in line and not line.startswith("#"):
                key, _, value = line.partition("=")
                entry[key.strip()] = value.strip()
    return entry


def install(cmake, build_dir, prefix):
    result = subprocess.run([cmake, "--install", build_dir, "--prefix", prefix],
                            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT)
    if result.returncode != 0:
        raise Failure("cmake --install failed:\n" + result.stdout.decode(errors="replace")[-3000:])


def run_installed(cmake, build_dir, entry_id, layout_name):
    need("Xvfb", "xdotool", "openbox")
    with tempfile.TemporaryDirectory(prefix="pelorin-installed-") as scratch:
        prefix = os.path.join(scratch, "prefix")
        install(cmake, build_dir, prefix)
        entry_path = os.path.join(prefix, "share", "applications", entry_id + ".desktop")
        if not os.path.isfile(entry_path):
            raise Failure(f"no desktop entry at {entry_path}")
        entry = read_desktop_entry(entry_path)
        # The command and the working folder are all a menu uses; no field codes are expected,
        # only a % written twice.
        command = [word.replace("%%", "%") for word in shlex.split(entry.get("Exec", ""))]
        workdir = entry.get("Path", "")
        if not command or not command[0].startswith(prefix + os.sep):
            raise Failure(f"the entry's command {entry.get('Exec')!r} is not the installed "
                          f"program under {prefix}")
        if not workdir.startswith(prefix + os.sep) or not os.path.isdir(workdir):
            raise Failure(f"the entry's working folder {workdir!r} is not a folder under {prefix}")
        icons = os.path.join(prefix, "share", "icons", "hicolor")
        for size in ("16x16", "48x48", "256x256"):
            icon = os.path.join(icons, size, "apps", entry.get("Icon", "?") + ".png")
            if not os.path.isfile(icon):
                raise Failure(f"the entry's icon {entry.get('Icon')!r} is not installed as {icon}")
        print(f"installed: {entry_id}.desktop starts {command[0]} in {workdir}")

        with xwire.Xvfb() as server:
            display = xwire.Display(server.number)
            home = os.path.join(scratch, "home")
            os.makedirs(home)
            try:
                with xwire.Openbox(display, server.name, home):
                    env = program_environment(server, scratch)
                    run_program(command, workdir, env, scratch, lambda process: check_program(
                        Session(display, server.name, process, layout_name, entry)))
            finally:
                display.close()


class Session:
    """One run of the program: the display, the process and what the checks need to know."""

    def __init__(self, display, display_name, process, layout_name, entry):
        self.display = display
        self.display_name = display_name
        self.process = process
        self.layout_name = layout_name
        self.layout = LAYOUTS[layout_name]
        # Started from an installed desktop entry, under a window manager.
        self.entry = entry
        self.managed = entry is not None
        self.dpi = logical_dpi(display)

    def windows(self):
        """The program's shown top-level windows: (window, its client geometry)."""
        if not self.managed:
            return self.display.top_levels(self.process.pid)
        found = []
        for window in self.display.clients(self.process.pid):
            geometry = self.display.geometry(window)
            if geometry is not None:
                found.append((window, geometry))
        return found

    def on_screen(self, window):
        """Where the window's client area is on the screen, and its size."""
        if not self.managed:
            return self.display.geometry(window)
        position = self.display.root_position(window)
        geometry = self.display.geometry(window)
        if position is None or geometry is None:
            return None
        return position + geometry[2:]

    def frame_height(self, window):
        """Title bar and borders together, as the window manager says it framed the window."""
        extents = self.display.cardinals(window, "_NET_FRAME_EXTENTS")
        return extents[2] + extents[3] if len(extents) == 4 else 0


def check_program(run):
    display, process, layout, dpi = run.display, run.process, run.layout, run.dpi
    print(f"logical DPI {dpi:g}" + (", under openbox" if run.managed else ""))

    # The main window: the program's only top-level window until Mystery is pressed.
    windows = wait_for("the main window to be shown", run.windows, process)
    if len(windows) != 1:
        raise Failure(f"expected one window at start, found {len(windows)}: {windows}")
    main = windows[0][0]

    want_width = to_pixels(layout["client_width"], dpi)
    if layout["outer_height_at_load"] is not None:
        want_outer = to_pixels(layout["outer_height_at_load"], dpi)
    else:
        want_outer = None
        want_height = to_pixels(layout["client_height"], dpi)
    # The compact window's height is set again as it is shown and once more when a window
    # manager frames it; give that time to reach the server before taking a wrong size for the
    # final one. Bare Xvfb frames nothing: there the outer height is the client height.
    deadline = time.monotonic() + 10.0
    while True:
        geometry = display.geometry(main)
        if geometry is None:
            raise Failure("the main window went away")
        frame = run.frame_height(main)
        if want_outer is not None:
            want_height = want_outer - frame
        if geometry[2:] == (want_width, want_height) and (not run.managed or frame > 0):
            break
        if time.monotonic() > deadline or not alive(process):
            raise Failure(f"main window client area is {geometry[2]} x {geometry[3]} px in a "
                          f"frame {frame} px high, expected {want_width} x {want_height}")
        time.sleep(0.1)
    mx, my, mw, mh = run.on_screen(main)
    print(f"main window {mw} x {mh} px at {mx},{my}" +
          (f", framed to {mh + frame} px high" if run.managed else "") + ": as laid out")
    check_main_window_hints(run, main)

    # Wait until the first paint is over, so that a change later is the click's doing. Qt
    # draws the whole window at once, so once anything shows and holds still, so does the
    # spectrogram. A window not yet drawn is all one colour.
    def painted_and_still():
        first = display.pixels(main, 0, 0, mw, mh)
        time.sleep(0.3)
        second = display.pixels(main, 0, 0, mw, mh)
        return (first is not None and first == second
                and second != second[:4] * (len(second) // 4))
    wait_for("the main window to be painted", painted_and_still, process)
    if run.managed:
        check_captions(run, main)
    sx, sy, sw, sh = control_rect(layout, "spectrogram", dpi)
    before = display.pixels(main, sx, sy, sw, sh)

    # Switch 1: plays a recording, which the spectrogram shows as it goes.
    bx, by, bw, bh = control_rect(layout, "switch_1", dpi)
    click(run.display_name, mx + bx + bw // 2, my + by + bh // 2)
    def spectrogram_moved():
        now = display.pixels(main, sx, sy, sw, sh)
        return now is not None and now != before
    wait_for("the spectrogram to show the sound switch 1 plays", spectrogram_moved, process,
             timeout=REACTION_TIMEOUT)
    print("switch 1: the spectrogram shows its sound")

    if run.managed:
        # A wait of 0 keeps the answer window up, however long the checks below take.
        ax, ay, aw, ah = control_rect(layout, "answer_wait", dpi)
        click(run.display_name, mx + ax + aw // 4, my + ay + ah // 2)
        xdotool(run.display_name, "key", "--delay", "20", "End", "BackSpace", "BackSpace", "0")

    # Mystery: the answer window opens as a second top-level window of the same program.
    qx, qy, qw, qh = control_rect(layout, "mystery", dpi)
    click(run.display_name, mx + qx + qw // 2, my + qy + qh // 2)
    others = wait_for("the answer window",
                      lambda: [w for w in run.windows() if w[0] != main], process,
                      timeout=REACTION_TIMEOUT)
    if len(others) != 1:
        raise Failure(f"expected one answer window, found {len(others)}: {others}")
    answer = others[0][0]
    want_answer = tuple(to_pixels(v, dpi) for v in ANSWER_WINDOW)
    answer_geometry = wait_for("the answer window to be placed",
                               lambda: run.on_screen(answer) == want_answer and want_answer,
                               process, timeout=5.0) if run.managed else run.on_screen(answer)
    if answer_geometry != want_answer:
        raise Failure(f"answer window is {answer_geometry[2]} x {answer_geometry[3]} px at "
                      f"{answer_geometry[0]},{answer_geometry[1]}, expected {want_answer[2]} x "
                      f"{want_answer[3]} at {want_answer[0]},{want_answer[1]}")
    check_answer_window_hints(run, answer)
    print(f"answer window {answer_geometry[2]} x {answer_geometry[3]} px at "
          f"{answer_geometry[0]},{answer_geometry[1]}, untitled: as laid out")

    if run.managed:
        check_taskbar_and_stacking(run, main, answer)

    # Close the main window as a window manager does when the user clicks its close button.
    asked = time.monotonic()
    display.close_window(main)
    took = wait_for_exit(process, asked, EXIT_BOUND)
    if took is None:
        late = wait_for_exit(process, asked, 30.0)
        if late is None:
            raise Failure("the program was still running 30 s after its main window was closed")
        raise Failure(f"the program took {late:.2f} s to end after its main window was closed; "
                      f"it must end within {EXIT_BOUND:g} s")
    if process.returncode != 0:
        raise Failure(f"the program ended with status {process.returncode} after its main "
                      f"window was closed; expected 0")
    print(f"closing the main window ended the program in {took:.3f} s with status 0")


# _MOTIF_WM_HINTS: which fields count, the window manager functions and the decorations asked for.
MOTIF_FUNCTIONS, MOTIF_DECORATIONS = 1, 2
MOTIF_FUNC_MINIMIZE, MOTIF_FUNC_MAXIMIZE = 1 << 3, 1 << 4
MOTIF_DECOR_MINIMIZE, MOTIF_DECOR_MAXIMIZE = 1 << 5, 1 << 6
# WM_NORMAL_HINTS flags.
SIZE_HINTS_MIN, SIZE_HINTS_MAX = 1 << 4, 1 << 5


def window_kind(display, window):
    """(window types, transient-for) as the window asks a window manager to treat it."""
    types = [display.atom(name) for name in ("_NET_WM_WINDOW_TYPE_NORMAL",)]
    asked = display.atoms(window, "_NET_WM_WINDOW_TYPE")
    transient = display.cardinals(window, "WM_TRANSIENT_FOR", 33)  # WINDOW
    return asked == types, transient


def min_max_buttons(display, window):
    """Whether the window asks for minimise and maximise buttons (no Motif hints: it does)."""
    hints = display.cardinals(window, "_MOTIF_WM_HINTS", display.atom("_MOTIF_WM_HINTS"))
    if len(hints) < 3:
        return True, True
    flags, functions, decorations = hints[:3]
    minimise = not (flags & MOTIF_FUNCTIONS and not functions & MOTIF_FUNC_MINIMIZE) and not (
        flags & MOTIF_DECORATIONS and not decorations & MOTIF_DECOR_MINIMIZE)
    maximise = not (flags & MOTIF_FUNCTIONS and not functions & MOTIF_FUNC_MAXIMIZE) and not (
        flags & MOTIF_DECORATIONS and not decorations & MOTIF_DECOR_MAXIMIZE)
    return minimise, maximise


def check_main_window_hints(run, main):
    """An ordinary window of fixed size, without minimise and maximise buttons, that asks to be
    left off the taskbar; not a utility window tied to another."""
    display = run.display
    normal, transient = window_kind(display, main)
    if not normal or transient:
        raise Failure(f"the main window should be an ordinary window of its own; its type is "
                      f"{display.atoms(main, '_NET_WM_WINDOW_TYPE')}, transient for {transient}")
    if display.atom("_NET_WM_STATE_SKIP_TASKBAR") not in display.atoms(main, "_NET_WM_STATE"):
        raise Failure("the main window does not ask to be left off the taskbar")
    if min_max_buttons(display, main) != (False, False):
        raise Failure("the main window asks for minimise or maximise buttons")
    hints = display.cardinals(main, "WM_NORMAL_HINTS", display.atom("WM_SIZE_HINTS"))
    size = display.geometry(main)[2:]
    if (len(hints) < 9 or hints[0] & (SIZE_HINTS_MIN | SIZE_HINTS_MAX) != SIZE_HINTS_MIN |
            SIZE_HINTS_MAX or tuple(hints[5:7]) != size or tuple(hints[7:9]) != size):
        raise Failure(f"the main window's size is not fixed at {size}: size hints {hints[:9]}")
    wm_class = display.text(main, "WM_CLASS")
    if run.entry is not None:
        want = run.entry.get("StartupWMClass")
        if not wm_class or wm_class.split("\0")[1] != want:
            raise Failure(f"the window class {wm_class!r} is not the entry's StartupWMClass "
                          f"{want!r}")
    print("main window: ordinary, fixed size, no minimise or maximise button, off the taskbar, "
          f"class {wm_class.split(chr(0))[1]!r}")


def check_answer_window_hints(run, answer):
    """An ordinary window of its own with a taskbar entry and both titles empty; under a window
    manager, framed with title bar and borders."""
    display = run.display
    titles = {name: display.text(answer, name) for name in ("WM_NAME", "_NET_WM_NAME")}
    if any(titles.values()):
        raise Failure(f"the answer window has titles {titles}; both should be empty")
    normal, transient = window_kind(display, answer)
    if not normal or transient:
        raise Failure(f"the answer window should be an ordinary window of its own; its type is "
                      f"{display.atoms(answer, '_NET_WM_WINDOW_TYPE')}, transient for {transient}")
    if display.atom("_NET_WM_STATE_SKIP_TASKBAR") in display.atoms(answer, "_NET_WM_STATE"):
        raise Failure("the answer window asks to be left off the taskbar")
    if min_max_buttons(display, answer) != (True, True):
        raise Failure("the answer window lacks its minimise or maximise button")
    if run.managed:
        if display.parent(answer) == display.root or run.frame_height(answer) <= 0:
            raise Failure("the window manager did not frame the answer window")
        print(f"answer window framed, its title bar showing "
              f"{display.text(answer, '_NET_WM_VISIBLE_NAME')!r} for its empty title")


def check_captions(run, main):
    """Every switch shows a caption: some row inside its button holds more than one colour.
    A button without one is a plain face, each row of a single colour."""
    bare = []
    for k in range(30):
        x, y, w, h = twips_in_frame(run.layout, switch_rect(run.layout_name, k), run.dpi)
        inset = 4
        raw = run.display.pixels(main, x + inset, y + inset, w - 2 * inset, h - 2 * inset)
        if raw is None:
            raise Failure("could not read the switches' pixels")
        stride = (w - 2 * inset) * 4
        rows = [raw[i:i + stride] for i in range(0, len(raw), stride)]
        if not any(len({row[j:j + 4] for j in range(0, len(row), 4)}) > 1 for row in rows):
            bare.append(k + 1)
    if bare:
        raise Failure(f"switches {bare} show no caption: the demo library was not found")
    print("all 30 switches show captions from the installed demo library")


def stacked_above(display, upper, lower):
    order = display.stacking()
    return upper in order and lower in order and order.index(upper) > order.index(lower)


def check_taskbar_and_stacking(run, main, answer):
    """What a user of the window manager sees: the window manager keeps the main window off the
    taskbar and lists the answer window; activating any window raises it, and neither of the
    program's windows is hidden or kept above the others when another window is active. (Openbox
    treats even a utility window this way; window managers that keep palettes above or hide them
    are kept from doing so by the hints check_main_window_hints reads.)"""
    display, process = run.display, run.process
    skip = display.atom("_NET_WM_STATE_SKIP_TASKBAR")
    if skip not in display.atoms(main, "_NET_WM_STATE"):
        raise Failure("the window manager did not take the main window off the taskbar")
    if skip in display.atoms(answer, "_NET_WM_STATE"):
        raise Failure("the window manager took the answer window off the taskbar")

    display.activate(main)
    wait_for("the main window to come to the front when activated",
             lambda: stacked_above(display, main, answer), process, timeout=REACTION_TIMEOUT)
    other = display.create_window(600, 500, 200, 150, "another program")
    wait_for("the window manager to manage another program's window",
             lambda: other in display.stacking(), process, timeout=REACTION_TIMEOUT)
    display.activate(other)
    wait_for("another program's window to come to the front",
             lambda: display.stacking()[-1:] == [other], process, timeout=REACTION_TIMEOUT)
    time.sleep(0.5)  # give a window manager that hides inactive palettes time to do so
    for name, window in (("main", main), ("answer", answer)):
        if display.map_state(window) != xwire.MAP_STATE_VIEWABLE:
            raise Failure(f"the {name} window was hidden when another program's window became "
                          f"active")
    display.activate(answer)
    wait_for("the answer window to come in front of the main window when activated",
             lambda: stacked_above(display, answer, main), process, timeout=REACTION_TIMEOUT)
    print("activation: each window comes to the front in turn, the main window stays shown "
          "and is not kept above the answer window")


def main():
    arguments = sys.argv[1:]
    try:
        if len(arguments) == 3 and arguments[2] in LAYOUTS:
            run(os.path.abspath(arguments[0]), os.path.abspath(arguments[1]), arguments[2])
        elif len(arguments) == 5 and arguments[0] == "--installed" and arguments[4] in LAYOUTS:
            run_installed(arguments[1], os.path.abspath(arguments[2]), arguments[3], arguments[4])
        else:
            print(__doc__.split("\n\n")[1], file=sys.stderr)
            return 2
    except (Failure, xwire.XError, subprocess.SubprocessError, OSError) as error:
        print(f"FAILED: {error}", file=sys.stderr)
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
