#!/usr/bin/env python3
"""How quiet the program is when nothing happens: wake-ups per second of the whole process (every
thread's context switches, voluntary and not) and CPU over a stretch of idle time, beside an empty
Qt window on the same display (the window system's own wake-ups), and whether the sound server
still has a running stream of ours. Run by bench/run-desktop-benchmarks.sh with PULSE_SERVER set.

    idle_probe.py <build-dir> <seconds>

The program is started on the demo library, one switch is pressed and played to its end (so the
device has been opened and used), and then it is left alone for two seconds before the count.
"""

import os
import subprocess
import sys
import tempfile
import time

GOAL_BEYOND_FLOOR = 5.0


def switches_and_cpu(pid):
    switches = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as status:
                for line in status:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        switches += int(line.split()[1])
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    ticks = int(fields[11]) + int(fields[12])  # utime, stime
    return switches, ticks / os.sysconf("SC_CLK_TCK")


def count(pid, seconds):
    s0, c0 = switches_and_cpu(pid)
    time.sleep(seconds)
    s1, c1 = switches_and_cpu(pid)
    return (s1 - s0) / seconds, 100.0 * (c1 - c0) / seconds


def our_streams():
    out = subprocess.run(["pactl", "list", "sink-inputs"], capture_output=True, text=True).stdout
    streams = []
    for block in out.split("Sink Input #")[1:]:
        corked = "Corked: yes" in block
        name = next((l.split("=", 1)[1].strip().strip('"') for l in block.splitlines()
                     if "application.name" in l), "?")
        streams.append((name, corked))
    return streams


def main():
    build, seconds = sys.argv[1], float(sys.argv[2])
    work = tempfile.mkdtemp()
    subprocess.run([f"{build}/tools/make_demo_library", f"{work}/C:/Brinetones"], check=True,
                   stdout=subprocess.DEVNULL)
    display = subprocess.Popen(["Xvfb", ":77", "-screen", "0", "1600x1200x24", "-nolisten", "tcp"],
                               stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    env = dict(os.environ, DISPLAY=":77", QT_QPA_PLATFORM="xcb")
    program = subprocess.Popen([os.path.abspath(f"{build}/app/Pelorin_Saltmere")], cwd=work,
                               env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    floor = subprocess.Popen([os.path.abspath(f"{build}/bench/bench_startup_floor")], env=env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(3.0)
        # Play a short sound to its end, so the device has been used, then leave it alone.
        window = subprocess.run(["xdotool", "search", "--sync", "--pid", str(program.pid)],
                                env=env, capture_output=True, text=True).stdout.split()
        if window:
            # The first switch of the compact layout, at 96 dpi (twips / 15).
            subprocess.run(["xdotool", "mousemove", "--window", window[-1], "760", "36",
                            "click", "1"], env=env)
        time.sleep(6.0)
        print(f"streams on the server while idle: {our_streams() or 'none'}")
        ours, our_cpu = count(program.pid, seconds)
        base, base_cpu = count(floor.pid, seconds)
        print(f"idle {seconds:.0f} s: program {ours:.1f} wake-ups/s, {our_cpu:.2f}% CPU; "
              f"empty Qt window {base:.1f} wake-ups/s, {base_cpu:.2f}% CPU; "
              f"beyond the window: {ours - base:.1f}/s (goal <= {GOAL_BEYOND_FLOOR:.0f})")
    finally:
        for process in (program, floor, display):
            process.terminate()
            process.wait()


if __name__ == "__main__":
    main()
