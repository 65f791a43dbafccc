"""Runs the built sennavar on a free port with a home folder, registry folder and data folder of
its own in a temporary folder, and talks to it over 127.0.0.1 only."""
import os
import re
import shutil
import signal
import socket
import subprocess
import tempfile
import time
import unittest

SENNAVAR = os.environ.get("SENNAVAR", "")
RECORDER = os.environ.get("RECORDER_PLUGIN", "")
OMBRITH = os.environ.get("OMBRITH_PLUGIN", "")
# A shared library without the plug-in's exports, and a plug-in whose own library is missing.
NO_PLUGIN_LIBRARY = os.environ.get("NO_PLUGIN_LIBRARY", "")
UNREACHABLE_DEPENDENCY_PLUGIN = os.environ.get("UNREACHABLE_DEPENDENCY_PLUGIN", "")
# Every wait on the service is bounded, so that a hung service fails its test instead of hanging
# the run. The bound is a net for a hang, not a judgement of speed: the sanitizer builds run the
# service many times slower, and a loaded machine slower still.
TIMEOUT = 120.0
# What a test judges as "not held up" (a stop or a reload beside a peer that stopped reading)
# stays well below the 100 s or so that such a peer's reply would hold the service, and far above
# the second or two that load makes of a stop.
NOT_HELD_UP = 60.0
LOG_LINE = re.compile(rb"\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d:  (.*)")


def free_port():
    """A port that was free a moment ago: another process may take it before the service binds
    it, which Service.start makes up for."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def tcp_sockets(pid):
    """The rows of /proc/net/tcp and /proc/net/tcp6 of the TCP sockets that process pid holds,
    each split into its columns."""
    sockets = set()
    try:
        names = os.listdir("/proc/%d/fd" % pid)
    except FileNotFoundError:
        return []
    for name in names:
        try:
            target = os.readlink("/proc/%d/fd/%s" % (pid, name))
        except OSError:
            continue
        if target.startswith("socket:["):
            sockets.add(target[len("socket:["):-1])
    held = []
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        try:
            with open(table) as f:
                rows = f.read().splitlines()[1:]
        except FileNotFoundError:
            continue
        held += [cols for cols in map(str.split, rows) if cols[9] in sockets]
    return held


def listening_ports(pid):
    """The ports on which process pid holds a listening TCP socket, read from /proc: no
    connection is made and nothing is logged, and a listener of another process on the same
    port is not mistaken for it."""
    return {int(cols[1].rsplit(":", 1)[1], 16) for cols in tcp_sockets(pid) if cols[3] == "0A"}


def queued_bytes(pid):
    """The bytes that process pid's TCP sockets hold in the kernel: (sent but not yet taken by
    the peer's system, received but not yet read by pid)."""
    queues = [[int(n, 16) for n in cols[4].split(":")] for cols in tcp_sockets(pid)]
    return sum(q[0] for q in queues), sum(q[1] for q in queues)


def resident_mib(pid):
    """The resident memory of process pid, in MiB."""
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    raise AssertionError("no VmRSS for process %d" % pid)


def thread_count(pid):
    return len(os.listdir("/proc/%d/task" % pid))


def wait_until(predicate, timeout=TIMEOUT, what="condition"):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if predicate():
            return
        time.sleep(0.02)
    raise AssertionError("timed out waiting for " + what)


class Client:
    """One protocol connection; every read is bounded in time."""

    def __init__(self, port, greet=True, timeout=TIMEOUT, receive_buffer=None):
        if receive_buffer is None:
            self.sock = socket.create_connection(("127.0.0.1", port), timeout=timeout)
        else:
            # A small receive window, set before the connection is made: a peer that stops
            # reading soon holds up whatever the service sends it.
            self.sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, receive_buffer)
            self.sock.settimeout(timeout)
            self.sock.connect(("127.0.0.1", port))
        # Grows in place and is searched only where new bytes arrived, so a reply of megabytes
        # costs the reader little time: a slow reader would make the service give it up.
        self.buf = bytearray()
        if greet:
            greeting = self.read_line()
            assert greeting == b"Client connected...", greeting

    def send(self, line):
        if isinstance(line, str):
            line = line.encode("cp1251")
        self.sock.sendall(line + b"\r\n")

    def send_raw(self, data):
        """Sends bytes as they are; a service that already closed the connection is no error."""
        try:
            self.sock.sendall(data)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def read_line(self):
        """The next line without CR LF; None at end-of-file."""
        searched = 0
        while (end := self.buf.find(b"\r\n", searched)) < 0:
            searched = max(0, len(self.buf) - 1)
            chunk = self.sock.recv(1 << 20)
            if not chunk:
                return None
            self.buf += chunk
        line = bytes(self.buf[:end])
        del self.buf[:end + 2]
        return line

    def ask(self, line):
        self.send(line)
        return self.read_line()

    def expect_silence(self, seconds=0.3):
        """True when nothing arrives for a while (and the connection stays open)."""
        self.sock.settimeout(seconds)
        try:
            data = self.sock.recv(1)
            if data:
                self.buf += data
                return False
            raise AssertionError("connection closed")
        except socket.timeout:
            return True
        finally:
            self.sock.settimeout(TIMEOUT)

    def at_eof(self):
        """True when the service closed the connection."""
        try:
            while True:
                chunk = self.sock.recv(4096)
                if not chunk:
                    return True
                self.buf += chunk
        except (ConnectionResetError, BrokenPipeError):
            return True

    def close(self):
        self.sock.close()


class Service:
    """A sennavar process with its own home; plugins maps file names in Plugins/ to the built
    library to copy there; settings is the text of Adapter.ini (None: no file)."""

    def __init__(self, plugins=None, settings=None, port=None, env=None, preexec_fn=None):
        self.tmp = tempfile.TemporaryDirectory(prefix="sennavar-")
        self.root = self.tmp.name
        self.home = os.path.join(self.root, "home")
        self.plugins_dir = os.path.join(self.home, "Plugins")
        os.makedirs(self.plugins_dir)
        os.makedirs(os.path.join(self.root, "data"))
        for name, source in (plugins or {}).items():
            shutil.copy(source, os.path.join(self.plugins_dir, name))
        if settings is not None:
            with open(os.path.join(self.home, "Adapter.ini"), "wb") as f:
                f.write(settings.encode("cp1251"))
        self.port_given = port is not None
        self.port = port or free_port()
        self.recorded_calls = os.path.join(self.root, "calls.txt")
        self.env = dict(os.environ)
        self.env.update({
            "VQZ_REGISTRY_DIR": os.path.join(self.root, "registry"),
            "XDG_DATA_HOME": os.path.join(self.root, "data"),
            "XDG_CONFIG_HOME": os.path.join(self.root, "config"),
            "HOME": self.root,
            "VQZ_TEST_PLUGIN_LOG": self.recorded_calls,
        })
        self.env.update(env or {})
        self.proc = None
        self.preexec_fn = preexec_fn
        self.clients = []

    @property
    def log_path(self):
        return os.path.join(self.home, "Logs", "VorazAru.log")

    @property
    def data_dir(self):
        return os.path.join(self.root, "data", "VQZ XMLBase")

    def start(self, expect_listening=True):
        for attempt in range(5):
            self.proc = subprocess.Popen([SENNAVAR, "--port", str(self.port), "--home", self.home],
                                         env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                         preexec_fn=self.preexec_fn)
            if not expect_listening:
                wait_until(lambda: any(t.startswith(b"TCP_IP_Server: Unable") or b"bind" in t
                                       for t in self.log_texts()), what="the start to fail")
                return self
            wait_until(lambda: self.listening() or not self.alive(), what="the service to listen")
            if self.listening():
                return self
            code = self.proc.wait()
            err = self.proc.stderr.read()
            self.proc.stderr.close()
            self.proc = None
            if self.port_given or b"Could not bind socket on port" not in err:
                raise AssertionError("the service ended with code %d before it listened: %r" % (code, err))
            # Another process took the port after free_port() gave it up: a new start on another
            # port, with the failed start's log removed.
            os.remove(self.log_path)
            self.port = free_port()
        raise AssertionError("no free port could be listened on")

    def listening(self):
        """True when this service listens on its port."""
        return self.alive() and self.port in listening_ports(self.proc.pid)

    def listening_ports(self):
        """Every port this service listens on."""
        return listening_ports(self.proc.pid) if self.alive() else set()

    def signal(self, sig):
        self.proc.send_signal(sig)

    def stop(self, sig=None):
        """Stops with the signal (SIGTERM unless told); returns the exit code."""
        if self.proc is None:
            return None
        sig = sig or signal.SIGTERM
        self.proc.send_signal(sig)
        try:
            code = self.proc.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            raise AssertionError("the service did not stop on signal %d" % sig)
        err = self.proc.stderr.read()
        self.proc.stderr.close()
        self.proc = None
        if err:
            print(err.decode("utf-8", "replace"))
        return code

    def alive(self):
        return self.proc is not None and self.proc.poll() is None

    def log_texts(self):
        """The texts of the log lines, each without its date and time."""
        try:
            with open(self.log_path, "rb") as f:
                raw = f.read()
        except FileNotFoundError:
            return []
        if self.alive():
            # A line the running service is writing may show in part; it is read whole next time.
            raw = raw[:raw.rfind(b"\r\n") + 2] if b"\r\n" in raw else b""
        assert raw == b"" or raw.endswith(b"\r\n"), "log ends in the middle of a line"
        texts = []
        for line in raw.split(b"\r\n")[:-1]:
            m = LOG_LINE.fullmatch(line)
            assert m, line
            texts.append(m.group(1))
        return texts

    def calls(self):
        try:
            with open(self.recorded_calls) as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []

    def connect(self, greet=True, receive_buffer=None):
        client = Client(self.port, greet, receive_buffer=receive_buffer)
        self.clients.append(client)
        return client

    def close(self):
        for client in self.clients:
            client.close()
        try:
            if self.alive():
                code = self.stop()
                assert code == 0, "sennavar ended with exit code %s" % code
        finally:
            self.tmp.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class ServiceTest(unittest.TestCase):
    """Base of the black-box tests: a service started per test and stopped after it."""

    def service(self, **kwargs):
        svc = Service(**kwargs)
        self.addCleanup(svc.close)
        return svc
