"""Just enough of the X11 core protocol, spoken over the display's Unix socket, to find a
program's windows, read their geometry, properties and pixels, watch them being mapped, ask them
to close, and speak to a window manager as a pager would. Also starts the virtual display and,
for the tests that need one, a window manager on it.

Plain python3 and nothing else: the machines that run the window tests and the start-up
benchmark have Xvfb but no X client libraries for python. Replies, errors and events are told
apart by sequence number, so an event that arrives while waiting for a reply is kept for
next_event() rather than lost, and an error answers only the request that caused it.
"""

import os
import select
import socket
import struct
import subprocess
import tempfile
import time

# Core protocol opcodes used here.
_CREATE_WINDOW = 1
_CHANGE_WINDOW_ATTRIBUTES = 2
_GET_WINDOW_ATTRIBUTES = 3
_MAP_WINDOW = 8
_GET_GEOMETRY = 14
_QUERY_TREE = 15
_INTERN_ATOM = 16
_CHANGE_PROPERTY = 18
_GET_PROPERTY = 20
_SEND_EVENT = 25
_TRANSLATE_COORDINATES = 40
_GET_INPUT_FOCUS = 43
_GET_IMAGE = 73
_QUERY_EXTENSION = 98

# Event codes and masks.
CREATE_NOTIFY = 16
MAP_NOTIFY = 19
CLIENT_MESSAGE = 33
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
SUBSTRUCTURE_REDIRECT_MASK = 1 << 20
_CW_EVENT_MASK = 1 << 11

ATOM_ATOM = 4
ATOM_CARDINAL = 6
ATOM_RESOURCE_MANAGER = 23
ATOM_STRING = 31
ATOM_WM_NAME = 39
MAP_STATE_VIEWABLE = 2


class XError(Exception):
    pass


class Display:
    def __init__(self, number):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(f"/tmp/.X11-unix/X{number}")
        self._buffer = bytearray()
        self._consumed = 0  # bytes taken from the front of the buffer since the start
        self._arrivals = []  # (end of a read, counted like _consumed; when it was read)
        self._events = []
        self._last_id = 0
        self._sequence = 0
        self.sock.sendall(struct.pack("<BxHHHHxx", ord("l"), 11, 0, 0, 0))
        head = self._read(8)
        body = self._read(struct.unpack_from("<H", head, 6)[0] * 4)
        if head[0] != 1:
            reason = body.decode(errors="replace").strip()
            raise XError("the X server refused the connection: " + reason)
        (self._id_base, self._id_mask) = struct.unpack_from("<II", body, 4)
        vendor_len, _, _, format_count = struct.unpack_from("<HHBB", body, 16)
        offset = 32 + (vendor_len + 3) // 4 * 4 + 8 * format_count
        (self.root,) = struct.unpack_from("<I", body, offset)
        self._atoms = {}

    def close(self):
        self.sock.close()

    # --- the wire ------------------------------------------------------------------------

    def _fill(self, timeout):
        """Reads whatever the server has sent; False when nothing came within the timeout."""
        if timeout is not None:
            ready, _, _ = select.select([self.sock], [], [], max(0.0, timeout))
            if not ready:
                return False
        chunk = self.sock.recv(65536)
        if not chunk:
            raise XError("the X server closed the connection")
        self._buffer += chunk
        self._arrivals.append((self._consumed + len(self._buffer), time.perf_counter()))
        return True

    def _read(self, n):
        while len(self._buffer) < n:
            self._fill(None)
        data = bytes(self._buffer[:n])
        del self._buffer[:n]
        self._consumed += n
        return data

    def _packet(self):
        """The next reply, error or event, with the time (perf_counter) it came off the socket:
        that of the read that brought its first byte, however long it then waited in the buffer."""
        if not self._buffer:
            self._fill(None)
        while self._arrivals[0][0] <= self._consumed:
            self._arrivals.pop(0)
        seen = self._arrivals[0][1]
        head = self._read(32)
        if head[0] == 1:
            return head + self._read(struct.unpack_from("<I", head, 4)[0] * 4), seen
        return head, seen

    def _send(self, opcode, data_byte, payload):
        assert len(payload) % 4 == 0
        self.sock.sendall(struct.pack("<BBH", opcode, data_byte, 1 + len(payload) // 4) + payload)
        self._sequence = (self._sequence + 1) & 0xFFFF
        return self._sequence

    def _await(self, sequence):
        """The reply to the request with this sequence number; XError if it failed."""
        while True:
            packet, seen = self._packet()
            kind = packet[0]
            if kind in (0, 1) and struct.unpack_from("<H", packet, 2)[0] == sequence:
                if kind == 0:
                    raise XError(f"X error {packet[1]} for request {packet[10]}")
                return packet
            if kind == 0:
                continue  # an error for an earlier request whose outcome nobody asked about
            if kind != 1:
                self._events.append((packet, seen))

    def _request(self, opcode, data_byte, payload):
        return self._await(self._send(opcode, data_byte, payload))

    def sync(self):
        """Waits until the server has handled every request sent so far."""
        self._request(_GET_INPUT_FOCUS, 0, b"")

    # --- requests ------------------------------------------------------------------------

    def atom(self, name):
        if name not in self._atoms:
            raw = name.encode()
            payload = struct.pack("<HH", len(raw), 0) + raw + b"\0" * (-len(raw) % 4)
            reply = self._request(_INTERN_ATOM, 0, payload)
            self._atoms[name] = struct.unpack_from("<I", reply, 8)[0]
        return self._atoms[name]

    def children(self, window):
        try:
            reply = self._request(_QUERY_TREE, 0, struct.pack("<I", window))
        except XError:
            return []
        (count,) = struct.unpack_from("<H", reply, 16)
        return list(struct.unpack_from(f"<{count}I", reply, 32))

    def parent(self, window):
        """The window's parent (a window manager's frame, or the root), or None when it is gone."""
        try:
            reply = self._request(_QUERY_TREE, 0, struct.pack("<I", window))
        except XError:
            return None
        return struct.unpack_from("<I", reply, 12)[0]

    def root_position(self, window):
        """Where the window's top-left corner is on the screen, frames or not."""
        try:
            reply = self._request(_TRANSLATE_COORDINATES, 0,
                                  struct.pack("<IIhh", window, self.root, 0, 0))
        except XError:
            return None
        return struct.unpack_from("<hh", reply, 12)

    def map_state(self, window):
        """0 unmapped, 1 unviewable, 2 viewable; None when the window is gone."""
        try:
            return self._request(_GET_WINDOW_ATTRIBUTES, 0, struct.pack("<I", window))[26]
        except XError:
            return None

    def override_redirect(self, window):
        try:
            return self._request(_GET_WINDOW_ATTRIBUTES, 0, struct.pack("<I", window))[27] != 0
        except XError:
            return False

    def geometry(self, window):
        """(x, y, width, height) relative to the parent, or None when the window is gone."""
        try:
            reply = self._request(_GET_GEOMETRY, 0, struct.pack("<I", window))
        except XError:
            return None
        return struct.unpack_from("<hhHH", reply, 12)

    def property(self, window, name_atom, type_atom=0, longs=256):
        """(format, bytes) of a window property, or None when it is not set."""
        try:
            reply = self._request(_GET_PROPERTY, 0,
                                  struct.pack("<IIIII", window, name_atom, type_atom, 0, longs))
        except XError:
            return None
        fmt = reply[1]
        if fmt == 0:
            return None
        (items,) = struct.unpack_from("<I", reply, 16)
        return fmt, reply[32:32 + items * fmt // 8]

    def cardinals(self, window, name, type_atom=ATOM_CARDINAL):
        """A property of 32-bit values (CARDINAL, ATOM, WINDOW) as a list; [] when not set."""
        value = self.property(window, self.atom(name), type_atom)
        if value is None or value[0] != 32:
            return []
        return list(struct.unpack_from(f"<{len(value[1]) // 4}I", value[1]))

    def atoms(self, window, name):
        return self.cardinals(window, name, ATOM_ATOM)

    def text(self, window, name):
        """A text property as str, "" when empty, None when not set at all."""
        value = self.property(window, self.atom(name) if isinstance(name, str) else name)
        return None if value is None else value[1].decode("utf-8", errors="replace")

    def pid_of(self, window):
        value = self.property(window, self.atom("_NET_WM_PID"), ATOM_CARDINAL, 1)
        if value is None or value[0] != 32 or len(value[1]) < 4:
            return None
        return struct.unpack_from("<I", value[1])[0]

    def title(self, window):
        value = self.property(window, ATOM_WM_NAME)
        return "" if value is None else value[1].decode("utf-8", errors="replace")

    def top_levels(self, pid=None):
        """Viewable windows directly under the root (with no window manager, every program's
        top-level windows), optionally only those of one process: [(window, geometry)]."""
        found = []
        for window in self.children(self.root):
            if self.map_state(window) != MAP_STATE_VIEWABLE:
                continue
            if pid is not None and self.pid_of(window) != pid:
                continue
            geometry = self.geometry(window)
            if geometry is not None:
                found.append((window, geometry))
        return found

    def clients(self, pid=None):
        """The windows a window manager manages (its _NET_CLIENT_LIST), optionally only those
        of one process, that are shown: [window]."""
        found = []
        for window in self.cardinals(self.root, "_NET_CLIENT_LIST", 33):  # WINDOW
            if pid is not None and self.pid_of(window) != pid:
                continue
            if self.map_state(window) == MAP_STATE_VIEWABLE:
                found.append(window)
        return found

    def stacking(self):
        """The managed windows from the bottom of the stack to the top."""
        return self.cardinals(self.root, "_NET_CLIENT_LIST_STACKING", 33)  # WINDOW

    def activate(self, window):
        """Asks the window manager to activate (raise and focus) the window, as a pager or
        taskbar does when the user picks it."""
        self.send_to_root(window, "_NET_ACTIVE_WINDOW", [2, 0, 0, 0, 0])  # 2: from a pager

    def send_to_root(self, window, message, data):
        """An EWMH request about the window, sent to the window manager through the root."""
        event = struct.pack("<BBHII", CLIENT_MESSAGE, 32, 0, window, self.atom(message))
        event += struct.pack("<5I", *data)
        mask = SUBSTRUCTURE_REDIRECT_MASK | SUBSTRUCTURE_NOTIFY_MASK
        self._send(_SEND_EVENT, 0, struct.pack("<II", self.root, mask) + event)
        self.sync()

    def create_window(self, x, y, width, height, name):
        """A plain top-level window of this connection, mapped: another program's window."""
        window = self.new_id()
        # Depth and visual copied from the parent; no attributes.
        self._send(_CREATE_WINDOW, 0, struct.pack("<IIhhHHHHII", window, self.root, x, y, width,
                                                  height, 0, 1, 0, 0))
        raw = name.encode()
        self._send(_CHANGE_PROPERTY, 0,
                   struct.pack("<IIIBxxxI", window, ATOM_WM_NAME, ATOM_STRING, 8, len(raw))
                   + raw + b"\0" * (-len(raw) % 4))
        self._send(_MAP_WINDOW, 0, struct.pack("<I", window))
        self.sync()
        return window

    def select_substructure(self, window=None):
        """Asks to be told of every child of the window created, mapped, unmapped or destroyed."""
        window = self.root if window is None else window
        self._send(_CHANGE_WINDOW_ATTRIBUTES, 0,
                   struct.pack("<III", window, _CW_EVENT_MASK, SUBSTRUCTURE_NOTIFY_MASK))
        self.sync()

    def close_window(self, window):
        """What a window manager sends when the user clicks a window's close button: a
        WM_DELETE_WINDOW message under WM_PROTOCOLS, delivered to the window's own client."""
        protocols, delete = self.atom("WM_PROTOCOLS"), self.atom("WM_DELETE_WINDOW")
        event = struct.pack("<BBHII", CLIENT_MESSAGE, 32, 0, window, protocols)
        event += struct.pack("<IIIII", delete, 0, 0, 0, 0)  # data: the protocol, CurrentTime
        self._send(_SEND_EVENT, 0, struct.pack("<II", window, 0) + event)
        self.sync()

    def pixels(self, window, x, y, width, height):
        """Raw ZPixmap bytes of a rectangle of a window; compare them, do not interpret them."""
        try:
            reply = self._request(_GET_IMAGE, 2,
                                  struct.pack("<IhhHHI", window, x, y, width, height, 0xFFFFFFFF))
        except XError:
            return None
        return reply[32:]

    def new_id(self):
        """A fresh resource id for this connection."""
        self._last_id += 1
        step = self._id_mask & -self._id_mask
        return self._id_base | (self._last_id * step & self._id_mask)

    def extension(self, name):
        """(major opcode, first event code) of an extension, or None if the server lacks it."""
        raw = name.encode()
        payload = struct.pack("<HH", len(raw), 0) + raw + b"\0" * (-len(raw) % 4)
        reply = self._request(_QUERY_EXTENSION, 0, payload)
        return (reply[9], reply[10]) if reply[8] else None

    def extension_request(self, major, minor, payload, reply=False):
        sequence = self._send(major, minor, payload)
        return self._await(sequence) if reply else None

    # --- events --------------------------------------------------------------------------

    def next_event(self, timeout):
        """(event bytes, perf_counter when it was read) or None when none came in time."""
        deadline = time.perf_counter() + timeout
        while not self._events:
            if len(self._buffer) >= 32:
                packet, seen = self._packet()
                if packet[0] not in (0, 1):
                    self._events.append((packet, seen))
                continue
            if not self._fill(deadline - time.perf_counter()):
                return None
        return self._events.pop(0)


class _Server:
    """A program the tests start and must not leave running; its output goes to a log kept for
    the error raised when it fails to start."""

    def _failed(self, what):
        self.stop()
        self._log.seek(0)
        log = self._log.read().decode(errors="replace")
        return XError(f"{what} did not start: " + log[-2000:])

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.stop()


class Xvfb(_Server):
    """A private virtual display; -displayfd lets the server pick a free number and say which
    once it accepts connections, so nothing guesses a number or races the start-up."""

    def __init__(self, screen="1280x1024x24", timeout=30.0):
        self._log = tempfile.TemporaryFile()
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp"],
            pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=self._log,
            stderr=subprocess.STDOUT)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + timeout
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
            chunk = os.read(read_end, 64) if ready else b""
            if not chunk:
                os.close(read_end)
                raise self._failed("Xvfb")
            number += chunk
        os.close(read_end)
        self.number = int(number.strip())
        self.name = f":{self.number}"



class Openbox(_Server):
    """Openbox, a window manager from Debian that follows the EWMH closely, on a display of ours,
    with a home of its own so that no one's configuration changes what it does. Ready once it
    announces itself on the root window."""

    def __init__(self, display, display_name, home, timeout=30.0):
        self._log = tempfile.TemporaryFile()
        env = dict(os.environ, DISPLAY=display_name, HOME=home,
                   XDG_CONFIG_HOME=os.path.join(home, ".config"))
        self.process = subprocess.Popen(["openbox"], env=env, stdin=subprocess.DEVNULL,
                                        stdout=self._log, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + timeout
        while not display.cardinals(display.root, "_NET_SUPPORTING_WM_CHECK", 33):  # WINDOW
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise self._failed("openbox")
            time.sleep(0.05)

