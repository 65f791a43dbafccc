"""sennavar with the XML storage plug-in under faults: clients that vanish, oversized and random
input, a malformed session file, and a data folder that cannot be written."""
import os
import random
import resource
import signal
import socket
import struct

from sennavar_harness import OMBRITH, ServiceTest, wait_until

DISCONNECTED = b"TCP_IP_Server: Client disconnected."


def reset(client):
    """Closes the socket with a reset instead of an orderly end."""
    client.sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    client.sock.close()


class FaultTest(ServiceTest):
    def ombrith_service(self, **kwargs):
        return self.service(plugins={"Ombrith.so": OMBRITH}, **kwargs).start()

    def connected(self, svc):
        c = svc.connect()
        reply = c.ask("CONNECT_DB|h|u|p|d|1|")
        self.assertRegex(reply, rb"^CONNECT_DB\|[1-9]\d*\|$")
        return c

    def test_clients_that_reset_release_their_handles(self):
        svc = self.ombrith_service()
        victims = []
        for i in range(30):
            c = self.connected(svc)
            kind = i % 3
            if kind == 1:
                c.sock.sendall(b"INS_SESSION|1|half a requ")            # reset in mid-line
            elif kind == 2:
                c.sock.sendall(b"INS_SESSION|1|a|b|c|d|e|t|\r\nGET_ALL_SESSIONS|\r\n")  # reset before the replies
            victims.append(c)
        for c in victims:
            reset(c)
        wait_until(lambda: svc.log_texts().count(DISCONNECTED) == 30, what="every connection to end")
        # Every handle went back: new connections get handles 1 and 2 again, and are served.
        for handle in (1, 2):
            c = svc.connect()
            self.assertEqual(c.ask("CONNECT_DB|h|u|p|d|1|"), b"CONNECT_DB|%d|" % handle)
            self.assertEqual(c.ask("CHECK_SRV|"), b"CHECK_SRV|1|")
        self.assertTrue(svc.alive())
        self.assertEqual(svc.stop(), 0)

    def test_oversized_line_and_random_bytes_leave_the_service_serving(self):
        svc = self.ombrith_service()
        keeper = self.connected(svc)
        big = svc.connect()
        big.send_raw(b"INS_SESSION|1|" + b"x" * (2 << 20) + b"|t|\r\n")
        self.assertTrue(big.at_eof())
        rng = random.Random(20261213)
        for _ in range(8):
            noise = svc.connect()
            data = bytes(rng.randrange(256) for _ in range(20000))
            try:
                noise.sock.sendall(data + b"\r\n")
                noise.expect_silence(0.2)
            except (BrokenPipeError, ConnectionResetError, AssertionError):
                pass
            noise.close()
        wait_until(lambda: svc.log_texts().count(DISCONNECTED) == 9, what="the noisy connections to end")
        self.assertEqual(keeper.ask("INS_SESSION|1|a|b|c|d|e|t|"), b"INS_SESSION|1|")
        self.assertEqual(sorted(os.listdir(svc.data_dir)), ["Session_1.xml"])
        self.assertEqual(svc.stop(), 0)  # log_texts() checked every line's shape on the way

    def test_malformed_session_file(self):
        svc = self.ombrith_service()
        c = self.connected(svc)
        for _ in range(2):
            c.ask("INS_SESSION|1|a|b|c|d|e|t|")
        with open(os.path.join(svc.data_dir, "Session_2.xml"), "wb") as f:
            f.write(b'<?xml version="1.0"?><LogFile><Session><ID>2</ID><Type>')
        self.assertEqual(c.ask("GET_ALL_SESSIONS|"), b"GET_ALL_SESSIONS|0|")
        self.assertEqual(c.ask("GET_QUERY_SESSIONS||||||||"), b"GET_QUERY_SESSIONS||")
        self.assertEqual(c.ask("GET_SESS_INFO|2|"), b"GET_SESS_INFO|0|")
        self.assertEqual(c.ask("INS_EVENT|2|1|1|i|t|"), b"INS_EVENT|0|")
        self.assertEqual(c.ask("INS_EVENT|1|1|1|i|t|"), b"INS_EVENT|1|")
        self.assertEqual(c.ask("DELETE_SESSION|2|"), b"DELETE_SESSION|1|")
        self.assertIn(b"<Session_1>", c.ask("GET_ALL_SESSIONS|"))

    def test_data_folder_that_cannot_be_written(self):
        # A folder where no file can be created, root included.
        svc = self.service(plugins={"Ombrith.so": OMBRITH})
        os.symlink("/proc/self/fdinfo", svc.data_dir)
        svc.start()
        c = self.connected(svc)
        for line, reply in (("INS_SESSION|1|a|b|c|d|e|t|", b"INS_SESSION|0|"),
                            ("SET_OPTIONS|m|c|w|t|", b"SET_OPTIONS|0|"),
                            ("GET_OPTIONS|", b"GET_OPTIONS|NoModem|COM1|C:\\|C:\\|"),
                            ("INS_EVENT|1|1|1|i|t|", b"INS_EVENT|0|")):
            self.assertEqual(c.ask(line), reply, line)
        self.assertEqual(svc.stop(), 0)

    def test_full_disk_leaves_nothing_half_written(self):
        # Files may grow to 256 KiB only: small writes pass, a big session, event or option
        # set fails part-way.
        limit = 256 * 1024

        def limit_files():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))

        svc = self.ombrith_service(preexec_fn=limit_files)
        c = self.connected(svc)
        self.assertEqual(c.ask("INS_SESSION|1|a|b|c|d|e|t|"), b"INS_SESSION|1|")
        self.assertEqual(c.ask("SET_OPTIONS|m|c|w|t|"), b"SET_OPTIONS|1|")
        before = {}
        for name in os.listdir(svc.data_dir):
            with open(os.path.join(svc.data_dir, name), "rb") as f:
                before[name] = f.read()
        big = "й" * (300 * 1024)
        self.assertEqual(c.ask("INS_SESSION|1|%s|b|c|d|e|t|" % big), b"INS_SESSION|0|")
        self.assertEqual(c.ask("INS_EVENT|1|1|1|%s|t|" % big), b"INS_EVENT|0|")
        self.assertEqual(c.ask("SET_OPTIONS|%s|c|w|t|" % big), b"SET_OPTIONS|0|")
        after = {}
        for name in os.listdir(svc.data_dir):
            with open(os.path.join(svc.data_dir, name), "rb") as f:
                after[name] = f.read()
        self.assertEqual(after, before)  # no new file, no temporary left, nothing changed
        self.assertEqual(c.ask("GET_OPTIONS|"), b"GET_OPTIONS|m|c|w|t|")
        self.assertEqual(c.ask("INS_EVENT|1|1|1|i|t|"), b"INS_EVENT|1|")
        self.assertEqual(svc.stop(), 0)
