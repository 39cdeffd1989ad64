#!/usr/bin/env python3
"""Start-up time of Qt programs, measured from outside: from just before the process is spawned
to the moment the X server maps its first top-level window, and on to the first pixels drawn in
that window. Run by bench/run-startup-benchmark.sh, which prepares the working folder.

    startup_probe.py <rounds> <working-folder> <name>=<program> ...

The first program named is the floor the others are compared with. Every round starts each
program once, in an order that rotates from round to round, so that a slow spell of a busy
machine or a warm cache does not favour one program; one round before the counted ones warms
the caches.

The watcher is a client of its own on the display: it asks for the root window's substructure
notifications, so the server tells it of every top-level window created and mapped, and it is
stamped with the time it reads the notification rather than the time it next looks. It gives
each new window a DAMAGE object, which reports the first drawing into the window.
"""

import os
import statistics
import struct
import sys
import time

sys.dont_write_bytecode = True  # leave no compiled files in the source tree
# The X11 client is the one the window tests of the real programs use.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "programs"))
import xwire  # noqa: E402

SHOW_TIMEOUT = 60.0
EXIT_TIMEOUT = 10.0
GOAL = 1.5
# DAMAGE requests and levels.
_DAMAGE_QUERY_VERSION = 0
_DAMAGE_CREATE = 1
_DAMAGE_REPORT_NON_EMPTY = 3


class Watcher:
    def __init__(self, display):
        self.display = display
        self.damage = display.extension("DAMAGE")
        if self.damage is not None:
            # The server ignores DAMAGE requests from a client that has not said its version.
            display.extension_request(self.damage[0], _DAMAGE_QUERY_VERSION,
                                      struct.pack("<II", 1, 1), reply=True)
        display.select_substructure()

    def launch(self, program, env):
        """(seconds to the map, seconds to the first drawing or None, pid)."""
        devnull = os.open(os.devnull, os.O_RDWR)
        try:
            start = time.perf_counter()
            pid = os.posix_spawn(program, [program], env, file_actions=[
                (os.POSIX_SPAWN_DUP2, devnull, 0), (os.POSIX_SPAWN_DUP2, devnull, 1),
                (os.POSIX_SPAWN_DUP2, devnull, 2)])
        finally:
            os.close(devnull)

        damaged = {}  # window -> when it was first drawn into
        damage_of = {}  # damage object -> window
        mapped_window, mapped_at = None, None
        deadline = start + SHOW_TIMEOUT
        while True:
            if mapped_window is not None and (self.damage is None or mapped_window in damaged):
                break
            got = self.display.next_event(deadline - time.perf_counter())
            if got is None:
                os.kill(pid, 9)
                os.waitpid(pid, 0)
                raise SystemExit(f"{program}: no window within {SHOW_TIMEOUT:g} s")
            event, seen = got
            code = event[0] & 0x7F
            if code == xwire.CREATE_NOTIFY and self.damage is not None:
                # Before the program can draw: it draws only after the map has been exposed.
                (window,) = struct.unpack_from("<I", event, 8)
                damage = self.display.new_id()
                self.display.extension_request(
                    self.damage[0], _DAMAGE_CREATE,
                    struct.pack("<IIBxxx", damage, window, _DAMAGE_REPORT_NON_EMPTY))
                damage_of[damage] = window
            elif code == xwire.MAP_NOTIFY and mapped_window is None:
                (window,) = struct.unpack_from("<I", event, 8)
                if event[12] == 0 and self.display.pid_of(window) == pid:
                    mapped_window, mapped_at = window, seen
            elif self.damage is not None and code == self.damage[1]:
                (damage,) = struct.unpack_from("<I", event, 8)
                window = damage_of.get(damage)
                if window is not None and window not in damaged:
                    damaged[window] = seen

        drawn = damaged.get(mapped_window)
        return mapped_at - start, None if drawn is None else drawn - start, pid, mapped_window

    def finish(self, pid, window):
        """Asks the program to close as a user would, and waits for it to be gone."""
        try:
            self.display.close_window(window)
        except xwire.XError:
            pass
        deadline = time.monotonic() + EXIT_TIMEOUT
        while time.monotonic() < deadline:
            done, _ = os.waitpid(pid, os.WNOHANG)
            if done:
                return
            time.sleep(0.01)
        os.kill(pid, 9)
        os.waitpid(pid, 0)

    def drain(self):
        while self.display.next_event(0.0) is not None:
            pass


def percentile(samples, q):
    ordered = sorted(samples)
    return ordered[min(len(ordered) - 1, int(q * len(ordered)))]


def main():
    if len(sys.argv) < 4:
        print(f"usage: {sys.argv[0]} <rounds> <working-folder> <name>=<program> ...",
              file=sys.stderr)
        return 2
    rounds = int(sys.argv[1])
    programs = []
    for arg in sys.argv[3:]:
        name, _, path = arg.partition("=")
        programs.append((name, os.path.abspath(path)))
    os.chdir(sys.argv[2])

    with xwire.Xvfb() as server:
        display = xwire.Display(server.number)
        env = dict(os.environ, DISPLAY=server.name, QT_QPA_PLATFORM="xcb")
        watcher = Watcher(display)
        if watcher.damage is None:
            print("the X server has no DAMAGE extension: first drawing not measured")
        mapped = {name: [] for name, _ in programs}
        drawn = {name: [] for name, _ in programs}
        for round_number in range(rounds + 1):
            shift = round_number % len(programs)
            for name, path in programs[shift:] + programs[:shift]:
                to_map, to_draw, pid, window = watcher.launch(path, env)
                watcher.finish(pid, window)
                watcher.drain()
                if round_number > 0:  # the first round only warms the caches
                    mapped[name].append(to_map * 1000)
                    if to_draw is not None:
                        drawn[name].append(to_draw * 1000)
            print(f"\rround {round_number}/{rounds}", end="", file=sys.stderr, flush=True)
        print(file=sys.stderr)
        display.close()

    floor = programs[0][0]
    print(f"start-up, {rounds} rounds, ms from spawn (ratio = median / {floor} median)")
    print(f"{'program':<24}{'mapped: median':>16}{'p95':>9}{'ratio':>8}"
          f"{'drawn: median':>18}{'p95':>9}{'ratio':>8}")
    floor_map = statistics.median(mapped[floor])
    floor_draw = statistics.median(drawn[floor]) if drawn[floor] else None
    verdict = []
    for name, _ in programs:
        m = statistics.median(mapped[name])
        line = f"{name:<24}{m:>16.1f}{percentile(mapped[name], 0.95):>9.1f}{m / floor_map:>7.2f}x"
        if drawn[name] and floor_draw:
            d = statistics.median(drawn[name])
            line += f"{d:>18.1f}{percentile(drawn[name], 0.95):>9.1f}{d / floor_draw:>7.2f}x"
        print(line)
        if name != floor:
            verdict.append(f"{name} {'within' if m / floor_map <= GOAL else 'ABOVE'} "
                           f"{GOAL:g}x of the floor to the map")
    print("goal: " + "; ".join(verdict))
    return 0


if __name__ == "__main__":
    sys.exit(main())
