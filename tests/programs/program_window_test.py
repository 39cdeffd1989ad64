#!/usr/bin/env python3
"""Runs a built program the way a user would, on a private virtual display, and checks what the
window tests on the offscreen platform cannot see: the size the X server really gives the main
window, that a switch and Mystery answer a real mouse click, that the answer window is a
top-level window of its own where the layout puts it, and that closing the main window from
the window system ends the whole program at once and cleanly.

    program_window_test.py <program> <make_demo_library> compact|large

Needs Xvfb and xdotool; no sound card (the program plays on its silent clock) and no window
manager (so there are no frames, and the close request is sent the way a window manager would
send it). Every wait is a generous poll, because CI machines are small and busy; the one hard
time bound is how quickly the program ends once asked to close.
"""

import math
import os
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
    },
    "large": {
        "client_width": 18240,
        "client_height": 13965,
        "outer_height_at_load": None,
        "frame": (-120, 120),
        "spectrogram": (120, 120, 13935, 9735),
        "switch_1": (16320, 120, 735, 615),
        "mystery": (14760, 3840, 855, 615),
    },
}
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
    fx, fy = (to_pixels(v, dpi) for v in layout["frame"])
    x, y, w, h = (to_pixels(v, dpi) for v in layout[name])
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


def click(display_name, x, y):
    env = dict(os.environ, DISPLAY=display_name)
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"], env=env,
                   check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, timeout=30)


def wait_for_exit(process, start, bound):
    """Seconds from start until the process ended, or None if it had not within the bound."""
    try:
        process.wait(timeout=max(0.0, start + bound - time.monotonic()))
    except subprocess.TimeoutExpired:
        return None
    return time.monotonic() - start


def run(program, demo_writer, layout_name):
    layout = LAYOUTS[layout_name]
    for tool in ("Xvfb", "xdotool"):
        if shutil.which(tool) is None:
            raise Failure(f"{tool} is not installed (scripts/install-deps.sh installs it)")

    with tempfile.TemporaryDirectory(prefix="pelorin-window-") as scratch:
        workdir = os.path.join(scratch, "work")
        runtime = os.path.join(scratch, "runtime")
        os.makedirs(workdir)
        os.makedirs(runtime, mode=0o700)
        # The program's default root, C:\Brinetones\, names this folder under where it starts.
        subprocess.run([demo_writer, os.path.join(workdir, "C:", "Brinetones") + "/"], check=True,
                       stdout=subprocess.DEVNULL)

        with xwire.Xvfb() as server:
            display = xwire.Display(server.number)
            dpi = logical_dpi(display)
            env = {k: v for k, v in os.environ.items() if k not in SCALING_VARIABLES}
            env.update(DISPLAY=server.name, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime)
            # Keep away from sound servers other tests may have running on this machine (the
            # device tests start JACK under its default name), so that the program always
            # finds no device and plays on its clock, as on a machine without sound.
            env.update(JACK_DEFAULT_SERVER=f"pelorin-none-{os.getpid()}",
                       PULSE_SERVER="unix:" + os.path.join(scratch, "no-pulse"))
            log_path = os.path.join(scratch, "program.log")
            with open(log_path, "wb") as log:
                process = subprocess.Popen([program], cwd=workdir, env=env,
                                           stdin=subprocess.DEVNULL, stdout=log,
                                           stderr=subprocess.STDOUT)
            try:
                check_program(display, server.name, process, layout, dpi)
            except BaseException:
                if alive(process):
                    process.kill()
                    process.wait()
                with open(log_path, "rb") as log:
                    tail = log.read().decode(errors="replace").splitlines()[-30:]
                if tail:
                    print("last lines the program printed:\n  " + "\n  ".join(tail),
                          file=sys.stderr)
                raise
            finally:
                display.close()


def check_program(display, display_name, process, layout, dpi):
    pid = process.pid
    print(f"logical DPI {dpi:g}")

    # The main window: the program's only top-level window until Mystery is pressed.
    windows = wait_for("the main window to be shown", lambda: display.top_levels(pid), process)
    if len(windows) != 1:
        raise Failure(f"expected one window at start, found {len(windows)}: {windows}")
    main, (mx, my, mw, mh) = windows[0]

    want_width = to_pixels(layout["client_width"], dpi)
    if layout["outer_height_at_load"] is not None:
        # Bare Xvfb has no window manager, so nothing frames the window: outer height = client.
        want_height = to_pixels(layout["outer_height_at_load"], dpi)
    else:
        want_height = to_pixels(layout["client_height"], dpi)
    # The compact window's height is set again as it is shown; give that time to reach the
    # server before taking a wrong size for the final one.
    deadline = time.monotonic() + 10.0
    while True:
        geometry = display.geometry(main)
        if geometry is None:
            raise Failure("the main window went away")
        if geometry[2:] == (want_width, want_height):
            break
        if time.monotonic() > deadline or not alive(process):
            raise Failure(f"main window client area is {geometry[2]} x {geometry[3]} px, "
                          f"expected {want_width} x {want_height}")
        time.sleep(0.1)
    mx, my, mw, mh = geometry
    print(f"main window {mw} x {mh} px at {mx},{my}: as laid out")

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
    sx, sy, sw, sh = control_rect(layout, "spectrogram", dpi)
    before = display.pixels(main, sx, sy, sw, sh)

    # Switch 1: plays a recording, which the spectrogram shows as it goes.
    bx, by, bw, bh = control_rect(layout, "switch_1", dpi)
    click(display_name, mx + bx + bw // 2, my + by + bh // 2)
    def spectrogram_moved():
        now = display.pixels(main, sx, sy, sw, sh)
        return now is not None and now != before
    wait_for("the spectrogram to show the sound switch 1 plays", spectrogram_moved, process,
             timeout=REACTION_TIMEOUT)
    print("switch 1: the spectrogram shows its sound")

    # Mystery: the answer window opens as a second top-level window of the same program.
    qx, qy, qw, qh = control_rect(layout, "mystery", dpi)
    click(display_name, mx + qx + qw // 2, my + qy + qh // 2)
    others = wait_for("the answer window",
                      lambda: [w for w in display.top_levels(pid) if w[0] != main], process,
                      timeout=REACTION_TIMEOUT)
    if len(others) != 1:
        raise Failure(f"expected one answer window, found {len(others)}: {others}")
    answer, answer_geometry = others[0]
    want_answer = tuple(to_pixels(v, dpi) for v in ANSWER_WINDOW)
    if answer_geometry != want_answer:
        raise Failure(f"answer window is {answer_geometry[2]} x {answer_geometry[3]} px at "
                      f"{answer_geometry[0]},{answer_geometry[1]}, expected {want_answer[2]} x "
                      f"{want_answer[3]} at {want_answer[0]},{want_answer[1]}")
    title = display.title(answer)
    if title:
        raise Failure(f"answer window has the title {title!r}; it should have none")
    print(f"answer window {answer_geometry[2]} x {answer_geometry[3]} px at "
          f"{answer_geometry[0]},{answer_geometry[1]}, untitled: as laid out")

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


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in LAYOUTS:
        print(f"usage: {sys.argv[0]} <program> <make_demo_library> {'|'.join(LAYOUTS)}",
              file=sys.stderr)
        return 2
    try:
        run(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3])
    except (Failure, xwire.XError, subprocess.SubprocessError, OSError) as error:
        print(f"FAILED: {error}", file=sys.stderr)
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
