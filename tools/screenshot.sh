#!/usr/bin/env bash
# Takes a PNG of a Qt Widgets program's main window on a private virtual display, so that what a
# person would see can be checked on a machine with no screen.
#
#   tools/screenshot.sh <executable> <output.png> [working-dir]
#
# Needs Xvfb and python3 only: the window is found and read back by a few lines of X11 protocol
# spoken directly over the display's socket, so no window tools or image converters are needed.
#
# Environment (all optional):
#   SCREENSHOT_TIMEOUT  seconds to wait for the window to appear (default 20)
#   SCREENSHOT_SETTLE   seconds to wait after it appears, for painting to finish (default 1)
#   SCREENSHOT_SCREEN   virtual screen geometry (default 1280x1024x24)
#   SCREENSHOT_CLICK    "x,y": click there in the window (relative to its top-left corner) once it
#                       shows, before the settle wait, to catch it in action (needs xdotool)
#   SCREENSHOT_ACTIONS  steps to take once the window shows, after any click and before the
#                       settle wait, separated by ";" (needs xdotool); coordinates are relative
#                       to the window's top-left corner:
#                         click X Y [BUTTON]   click there (button 1 unless given; 3 is right)
#                         move X Y             move the pointer there
#                         keys KEY...          type keys (xdotool names) into whatever window of
#                                              the program is on top, e.g. an open menu
#                         sleep SECONDS
#                       "click 300 130 3; sleep 0.4; keys a o" opens a context menu and picks
#                       from it by its keyboard shortcuts.
#   SCREENSHOT_ALL      1: take every window the program shows (the smallest part of the screen
#                       holding them all), not only the main window
set -euo pipefail

usage() {
    echo "usage: $0 <executable> <output.png> [working-dir]" >&2
    exit 2
}

[[ $# -ge 2 && $# -le 3 ]] || usage
program=$1
output=$2
workdir=${3:-$PWD}
timeout=${SCREENSHOT_TIMEOUT:-20}
settle=${SCREENSHOT_SETTLE:-1}
screen=${SCREENSHOT_SCREEN:-1280x1024x24}

# Resolve everything before changing directory for the program.
if [[ $program != */* ]]; then
    program=$(type -P -- "$program" || true)
fi
[[ -n $program && -x $program && -f $program ]] || { echo "screenshot: not an executable: $1" >&2; exit 2; }
program=$(cd -- "$(dirname -- "$program")" && pwd)/$(basename -- "$program")
[[ -d $workdir ]] || { echo "screenshot: no such directory: $workdir" >&2; exit 2; }
output_dir=$(dirname -- "$output")
[[ -d $output_dir ]] || { echo "screenshot: no such directory for the output: $output_dir" >&2; exit 2; }
output=$(cd -- "$output_dir" && pwd)/$(basename -- "$output")
command -v Xvfb >/dev/null || { echo "screenshot: Xvfb is missing (Debian package xvfb)" >&2; exit 1; }

scratch=$(mktemp -d)
xvfb_pid=""
app_pid=""

stop() {
    local pid=$1
    [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null || return 0
    kill "$pid" 2>/dev/null || true
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.2
    done
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

cleanup() {
    stop "$app_pid"
    stop "$xvfb_pid"
    rm -rf -- "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# -displayfd lets the server pick a free display and say which once it accepts connections,
# which avoids both guessing a number and racing its start-up.
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
display=""
for _ in $(seq 1 100); do
    display=$(tr -dc '0-9' <"$scratch/display" 2>/dev/null || true)
    [[ -n $display ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
if [[ -z $display ]]; then
    echo "screenshot: Xvfb did not start:" >&2
    tail -n 20 "$scratch/xvfb.log" >&2
    exit 1
fi

(
    cd -- "$workdir"
    export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY
    exec "$program" </dev/null >"$scratch/app.log" 2>&1
) &
app_pid=$!

if [[ -n ${SCREENSHOT_CLICK:-} ]]; then
    command -v xdotool >/dev/null || { echo "screenshot: SCREENSHOT_CLICK needs xdotool" >&2; exit 1; }
    DISPLAY=":$display" timeout "$timeout" xdotool search --sync --onlyvisible --pid "$app_pid" --name "" \
        sleep 0.5 mousemove --window %1 "${SCREENSHOT_CLICK%,*}" "${SCREENSHOT_CLICK#*,}" click 1 \
        >/dev/null 2>&1 || echo "screenshot: could not click at $SCREENSHOT_CLICK" >&2
fi

if [[ -n ${SCREENSHOT_ACTIONS:-} ]]; then
    command -v xdotool >/dev/null || { echo "screenshot: SCREENSHOT_ACTIONS needs xdotool" >&2; exit 1; }
    export DISPLAY=":$display"
    window=$(timeout "$timeout" xdotool search --sync --onlyvisible --pid "$app_pid" --name "" | head -n 1)
    sleep 0.5
    IFS=';' read -r -a steps <<<"$SCREENSHOT_ACTIONS"
    for step in "${steps[@]}"; do
        read -r -a words <<<"$step"
        [[ ${#words[@]} -gt 0 ]] || continue
        [[ ${words[0]} =~ ^(click|move|keys|sleep)$ ]] || { echo "screenshot: unknown step: $step" >&2; exit 2; }
        case ${words[0]} in
            click) xdotool mousemove --window "$window" "${words[1]}" "${words[2]}" click "${words[3]:-1}" ;;
            move) xdotool mousemove --window "$window" "${words[1]}" "${words[2]}" ;;
            # Without a window manager nothing has the keyboard, so each key is sent to the
            # program's newest window (an open menu, say); Qt hands it on to whichever popup is
            # active.
            keys) for key in "${words[@]:1}"; do
                      newest=$(xdotool search --onlyvisible --pid "$app_pid" --name "" | sort -n | tail -n 1)
                      xdotool key --window "$newest" "$key"
                      sleep 0.2
                  done ;;
            sleep) sleep "${words[1]}" ;;
        esac >/dev/null 2>&1 || echo "screenshot: the step did not run: $step" >&2
    done
    unset DISPLAY
fi

status=0
python3 - "$display" "$output" "$timeout" "$settle" "$app_pid" "${SCREENSHOT_ALL:-0}" <<'PYTHON' || status=$?
import os
import socket
import struct
import sys
import time
import zlib

display, output, timeout, settle, app_pid = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4]), int(sys.argv[5])
every_window = sys.argv[6] == "1"


class X11:
    """Just enough of the X11 core protocol to list windows and read back pixels."""

    def __init__(self, number):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(f"/tmp/.X11-unix/X{number}")
        self.sock.sendall(struct.pack("<BxHHHHxx", ord("l"), 11, 0, 0, 0))
        head = self.read(8)
        body = self.read(struct.unpack_from("<H", head, 6)[0] * 4)
        if head[0] != 1:
            raise SystemExit("screenshot: the X server refused the connection: " + body.decode(errors="replace").strip())
        vendor_len, _, _, format_count, self.image_lsb_first = struct.unpack_from("<HHBBB", body, 16)
        self.image_lsb_first = self.image_lsb_first == 0
        offset = 32 + (vendor_len + 3) // 4 * 4
        self.formats = {}
        for _ in range(format_count):
            depth, bpp, pad = struct.unpack_from("<BBB", body, offset)
            self.formats[depth] = (bpp, pad)
            offset += 8
        (self.root,) = struct.unpack_from("<I", body, offset)
        self.width, self.height = struct.unpack_from("<HH", body, offset + 20)
        (root_visual,) = struct.unpack_from("<I", body, offset + 32)
        self.depth = body[offset + 38]
        depth_count = body[offset + 39]
        offset += 40
        self.masks = None
        for _ in range(depth_count):
            _, visual_count = struct.unpack_from("<BxH", body, offset)
            offset += 8
            for _ in range(visual_count):
                visual, _, _, _, red, green, blue = struct.unpack_from("<IBBHIII", body, offset)
                if visual == root_visual:
                    self.masks = (red, green, blue)
                offset += 24

    def read(self, n):
        data = bytearray()
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise SystemExit("screenshot: the X server closed the connection")
            data += chunk
        return bytes(data)

    def request(self, opcode, data_byte, payload):
        self.sock.sendall(struct.pack("<BBH", opcode, data_byte, 1 + len(payload) // 4) + payload)
        while True:
            head = self.read(32)
            if head[0] == 0:
                return None  # an error: the window went away between asking and reading
            if head[0] == 1:
                return head + self.read(struct.unpack_from("<I", head, 4)[0] * 4)
            # anything else is an event, which nothing here asked for; skip it

    def children(self, window):
        reply = self.request(15, 0, struct.pack("<I", window))
        if reply is None:
            return []
        (count,) = struct.unpack_from("<H", reply, 16)
        return list(struct.unpack_from(f"<{count}I", reply, 32))

    def viewable(self, window):
        reply = self.request(3, 0, struct.pack("<I", window))
        return reply is not None and reply[26] == 2

    def geometry(self, window):
        reply = self.request(14, 0, struct.pack("<I", window))
        return None if reply is None else struct.unpack_from("<hhHH", reply, 12)

    def title(self, window):
        reply = self.request(20, 0, struct.pack("<IIIII", window, 39, 0, 0, 256))  # WM_NAME, any type
        if reply is None:
            return ""
        (length,) = struct.unpack_from("<I", reply, 16)
        return reply[32:32 + length].decode("utf-8", errors="replace")

    def rgb(self, x, y, w, h):
        """Rows of packed RGB bytes read from the root window, so anything on top is included."""
        reply = self.request(73, 2, struct.pack("<IhhHHI", self.root, x, y, w, h, 0xFFFFFFFF))
        if reply is None:
            raise SystemExit("screenshot: the X server would not hand over the pixels")
        depth = reply[1]
        data = reply[32:]
        bpp, pad = self.formats[depth]
        stride = (w * bpp + pad - 1) // pad * pad // 8
        rows = []
        fast = bpp == 32 and self.image_lsb_first and self.masks == (0xFF0000, 0xFF00, 0xFF)
        for row in range(h):
            line = data[row * stride:row * stride + w * bpp // 8]
            out = bytearray(w * 3)
            if fast:
                out[0::3] = line[2::4]
                out[1::3] = line[1::4]
                out[2::3] = line[0::4]
            else:
                out = self.slow_row(line, w, bpp)
            rows.append(bytes(out))
        return rows

    def slow_row(self, line, w, bpp):
        order = "little" if self.image_lsb_first else "big"
        step = bpp // 8
        out = bytearray()
        for i in range(w):
            value = int.from_bytes(line[i * step:(i + 1) * step], order)
            for mask in self.masks:
                shift = (mask & -mask).bit_length() - 1
                top = mask >> shift
                out.append(((value & mask) >> shift) * 255 // top)
        return out


def write_png(path, width, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + row for row in rows)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, len(rows), 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    tmp = path + ".part"
    with open(tmp, "wb") as f:
        f.write(png)
    os.replace(tmp, path)


def alive(pid):
    # The program is the shell's child, not ours: a zombie would still answer kill(0), so look
    # at its state instead.
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def top_level(x):
    """The largest viewable window directly under the root: with no window manager, that is
    the program's main window."""
    best = None
    for window in x.children(x.root):
        if not x.viewable(window):
            continue
        geometry = x.geometry(window)
        if geometry is None or geometry[2] <= 1 or geometry[3] <= 1:
            continue
        if best is None or geometry[2] * geometry[3] > best[1][2] * best[1][3]:
            best = (window, geometry)
    return best


x = X11(display)
deadline = time.monotonic() + timeout
found = None
while found is None:
    found = top_level(x)
    if found is not None:
        break
    if not alive(app_pid):
        sys.exit("screenshot: the program exited before showing a window")
    if time.monotonic() > deadline:
        sys.exit(f"screenshot: no window appeared within {timeout:g} s")
    time.sleep(0.1)

time.sleep(settle)
if not alive(app_pid):
    sys.exit("screenshot: the program exited right after showing its window")
# Look again: the window may have been resized or replaced while it settled.
found = top_level(x) or found
window, (wx, wy, ww, wh) = found
if every_window:
    for other in x.children(x.root):
        geometry = x.geometry(other) if x.viewable(other) else None
        if geometry is None or geometry[2] <= 1 or geometry[3] <= 1:
            continue
        ox, oy, ow, oh = geometry
        right, bottom = max(wx + ww, ox + ow), max(wy + wh, oy + oh)
        wx, wy = min(wx, ox), min(wy, oy)
        ww, wh = right - wx, bottom - wy
left, top = max(0, wx), max(0, wy)
right, bottom = min(x.width, wx + ww), min(x.height, wy + wh)
if right <= left or bottom <= top:
    sys.exit("screenshot: the window lies entirely off the screen")
write_png(output, right - left, x.rgb(left, top, right - left, bottom - top))
print(f"screenshot: {output} ({right - left}x{bottom - top}, window \"{x.title(window)}\")")
PYTHON

if [[ $status -ne 0 ]]; then
    if [[ -s $scratch/app.log ]]; then
        echo "screenshot: last lines the program printed:" >&2
        tail -n 20 "$scratch/app.log" >&2
    fi
    exit 1
fi
