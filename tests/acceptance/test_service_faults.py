"""sennavar with the XML storage plug-in under faults: clients that vanish, stall or send more
than they read, oversized and random input, hostile session files, a settings file and a data
folder that cannot be written."""
import errno
import os
import random
import re
import resource
import signal
import socket
import struct
import time
import xml.etree.ElementTree as ElementTree

from sennavar_harness import NOT_HELD_UP, OMBRITH, ServiceTest, wait_until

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
        self.assertEqual(c.ask("GET_QUERY_SESSIONS||||||||"), b"GET_QUERY_SESSIONS|0|")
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
        # Each refusal is in the log with the storage's reason: the function, the file and the
        # system's error text.
        folder = svc.data_dir.encode()
        storage = [t for t in svc.log_texts() if t.startswith(b"TCP_IP_Server: Storage: ")]
        denied = b"(%s)" % b"|".join(re.escape(os.strerror(e).encode())
                                     for e in (errno.ENOENT, errno.EACCES, errno.EPERM, errno.EROFS))
        self.assertEqual(len(storage), 3, storage)
        self.assertRegex(storage[0], rb"^TCP_IP_Server: Storage: _Insert_Session refused: cannot create a temporary "
                                     rb"file for " + re.escape(folder) + rb"/Session_1\.xml: " + denied + rb"$")
        self.assertRegex(storage[1], rb"^TCP_IP_Server: Storage: _SetOptions refused: Unable to write to " +
                                     re.escape(folder) + rb"/VQZCoreOpt\.ini: .*: " + denied + rb"$")
        self.assertEqual(storage[2], b"TCP_IP_Server: Storage: _Insert_Event refused: there is no file " + folder +
                         b"/Session_1.xml")

    def test_a_fresh_account_gets_its_data_folder_made_whole(self):
        # No application-data folder yet, nor its parents.
        svc = self.service(plugins={"Ombrith.so": OMBRITH})
        svc.env["XDG_DATA_HOME"] = os.path.join(svc.root, "fresh", ".local", "share")
        svc.start()
        c = self.connected(svc)
        self.assertEqual(c.ask("INS_SESSION|1|a|b|c|d|e|t|"), b"INS_SESSION|1|")
        self.assertEqual(c.ask("INS_EVENT|1|1|1|i|t|"), b"INS_EVENT|1|")
        self.assertEqual(os.listdir(os.path.join(svc.env["XDG_DATA_HOME"], "VQZ XMLBase")), ["Session_1.xml"])
        self.assertFalse(any(b"Storage" in t for t in svc.log_texts()))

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
        # Options are short (their text must fit GET_OPTIONS's reply): the file they are written
        # into holds the rest, a comment the rewrite keeps.
        with open(os.path.join(svc.data_dir, "VQZCoreOpt.ini"), "ab") as f:
            f.write(b"; " + b"k" * (limit - 4096) + b"\r\n")
        before = {}
        for name in os.listdir(svc.data_dir):
            with open(os.path.join(svc.data_dir, name), "rb") as f:
                before[name] = f.read()
        big = "й" * (300 * 1024)
        self.assertEqual(c.ask("INS_SESSION|1|%s|b|c|d|e|t|" % big), b"INS_SESSION|0|")
        self.assertEqual(c.ask("INS_EVENT|1|1|1|%s|t|" % big), b"INS_EVENT|0|")
        self.assertEqual(c.ask("SET_OPTIONS|%s|c|w|t|" % ("o" * 8000)), b"SET_OPTIONS|0|")
        after = {}
        for name in os.listdir(svc.data_dir):
            with open(os.path.join(svc.data_dir, name), "rb") as f:
                after[name] = f.read()
        self.assertEqual(after, before)  # no new file, no temporary left, nothing changed
        self.assertEqual(c.ask("GET_OPTIONS|"), b"GET_OPTIONS|m|c|w|t|")
        self.assertEqual(c.ask("INS_EVENT|1|1|1|i|t|"), b"INS_EVENT|1|")
        self.assertEqual(svc.stop(), 0)

    def write_big_sessions(self, svc, count=8, size=600 * 1024):
        """Session files whose listing is far larger than any socket buffer."""
        os.makedirs(svc.data_dir, exist_ok=True)
        for n in range(1, count + 1):
            with open(os.path.join(svc.data_dir, "Session_%d.xml" % n), "wb") as f:
                f.write(b'<?xml version="1.0"?><LogFile><Session><ID>%d</ID><Type>1</Type><Param1>' % n +
                        b"p" * size + b"</Param1></Session></LogFile>")

    def stalled_client(self, svc):
        """A client that asks for the big listing and never reads it."""
        c = self.connected(svc)
        c.sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        c.send("GET_ALL_SESSIONS|")
        # The reply has begun to arrive; far larger than the buffers, its send now waits.
        c.sock.recv(1, socket.MSG_PEEK)
        return c

    def test_a_client_that_stops_reading_holds_up_neither_stop_nor_reload(self):
        svc = self.service(plugins={"Ombrith.so": OMBRITH})
        self.write_big_sessions(svc)
        svc.start()
        self.stalled_client(svc)
        # The reload closes every connection and listens again within a few seconds.
        started = time.monotonic()
        reload = self.connected(svc)
        self.assertEqual(reload.ask("SET_ADAPTER|VAV Avevud 1.0|127.0.0.1|3306|1|"), b"SET_ADAPTER|1|")
        wait_until(lambda: b"TCP_IP_Server: Server trying coming up." in svc.log_texts(), timeout=60)
        self.assertLess(time.monotonic() - started, NOT_HELD_UP)
        self.assertEqual(svc.connect().ask("CHECK_SRV|"), b"CHECK_SRV|1|")
        # And so does the stop.
        self.stalled_client(svc)
        started = time.monotonic()
        self.assertEqual(svc.stop(), 0)
        self.assertLess(time.monotonic() - started, NOT_HELD_UP)

    def test_replies_written_before_a_close_reach_a_client_that_sent_more(self):
        svc = self.service(plugins={"Ombrith.so": OMBRITH})
        self.write_big_sessions(svc)
        svc.start()
        received = b"TCP_IP_Server: Server received command: "
        listing_asked = received + b"GET_ALL_SESSIONS|"
        for ending in ("SRV_DISCONNECT|", "INS_SESSION|x|", "X" * (2 << 20), "stop"):
            c = self.connected(svc)
            c.sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 256 * 1024)
            asked = svc.log_texts().count(listing_asked)
            # The listing, then what ends the connection, then more that is never read: the
            # service closes with requests still unread, which must not cost the client a reply
            # written before.
            c.send_raw(b"GET_ALL_SESSIONS|\r\nCHECK_SRV|\r\n" + ending.encode() + b"\r\n" +
                       b"GET_OPTIONS|\r\n" * 20000)
            if ending == "stop":
                # The stop comes once the listing has begun; how far the service got by then
                # depends on the buffers between, so what it served is read from its log after.
                wait_until(lambda: svc.log_texts().count(listing_asked) > asked)
                c.sock.recv(1, socket.MSG_PEEK)
                svc.signal(signal.SIGTERM)
            listing = c.read_line()
            self.assertTrue(listing.startswith(b"GET_ALL_SESSIONS|<?xml"), ending[:20])
            self.assertTrue(listing.endswith(b"</Session_8></LogFile>|"), ending[:20])
            replies = []
            while (line := c.read_line()) is not None:
                replies.append(line)
            if ending == "stop":
                self.assertEqual(svc.proc.wait(timeout=30), 0)
                texts = svc.log_texts()
                after = texts[[i for i, t in enumerate(texts) if t == listing_asked][asked] + 1:]
                # Every request the service took after the listing was answered whole before the
                # end (the unknown "stop" gets no reply), none was given up, and the stop ended
                # the connection in order.
                served = [t[len(received):] for t in after if t.startswith(received)]
                self.assertEqual([r.split(b"|")[0] for r in replies],
                                 [s.split(b"|")[0] for s in served if s != b"stop"])
                self.assertIn(b"TCP_IP_Server: Service stopped.", after)
                self.assertFalse([t for t in after if b"Reply given up" in t])
            else:
                expected = [b"CHECK_SRV|1|"] + ([b"SRV_DISCONNECT|1|"] if ending == "SRV_DISCONNECT|" else [])
                self.assertEqual(replies, expected, ending[:20])

    def test_floods_of_big_requests_and_big_results_grow_the_log_a_few_kilobytes_each(self):
        svc = self.service(plugins={"Ombrith.so": OMBRITH})
        self.write_big_sessions(svc)  # a listing of about 5 MB
        svc.start()
        c = self.connected(svc)
        before = os.path.getsize(svc.log_path)
        requests = [b"NO_SUCH_COMMAND|" + b"x" * (65 * 1024), b"CHECK_SRV|" + b"\x01" * (65 * 1024),
                    b"CONNECT_DB|h|u|" + b"p" * (65 * 1024) + b"|d|1|"] * 100
        for line in requests:
            c.send(line)
            if not line.startswith(b"NO_SUCH"):
                self.assertRegex(c.read_line(), rb"^(CHECK_SRV\|1|CONNECT_DB\|1)\|$")
        for _ in range(5):
            requests.append(b"GET_QUERY_SESSIONS||||||||")
            reply = c.ask("GET_QUERY_SESSIONS||||||||")
            self.assertTrue(reply.startswith(b"GET_QUERY_SESSIONS|<"), reply[:100])
        self.assertEqual(c.ask("CHECK_SRV|"), b"CHECK_SRV|1|")  # every request before was served
        grown = os.path.getsize(svc.log_path) - before
        self.assertLess(grown, 4096 * len(requests))
        # A request is echoed up to 1 KiB, then its length.
        echo = (b"TCP_IP_Server: Server received command: NO_SUCH_COMMAND|" + b"x" * (1024 - 16) +
                b" ... (cut; %d bytes in all)" % (65 * 1024 + 16))
        self.assertEqual(svc.log_texts().count(echo), 100)

    def test_texts_that_do_not_fit_their_buffer_are_refused_with_the_cause_logged(self):
        svc = self.service(plugins={"Ombrith.so": OMBRITH})
        self.write_big_sessions(svc, count=12)  # sessions of 600 KB, a listing of 7.2 MB
        svc.start()
        c = self.connected(svc)
        # A session of 500 events with a short Info fits the session's buffer of 100,000 bytes.
        number = int(c.ask("INS_SESSION|1|79161234567|3333|main.obj|p4|p5|13.12.2026 10:00:00|").split(b"|")[1])
        for _ in range(500):
            self.assertEqual(c.ask("INS_EVENT|%d|2|15|DTMF 1|13.12.2026 10:00:01|" % number), b"INS_EVENT|1|")
        self.assertTrue(c.ask("GET_SESS_INFO|%d|" % number).endswith(b"</Event_500></Session></LogFile>|"))
        for line in ("GET_SESS_INFO|1|", "GET_ALL_SESSIONS|", "GET_QUERY_SESSIONS||||||||"):
            self.assertEqual(c.ask(line), line.split("|")[0].encode() + b"|0|")
        texts = svc.log_texts()
        for size in (100000, 7000000, 7000000):
            cause = b"TCP_IP_Server: Command proceeded with error: the result does not fit its buffer of %d bytes" % size
            self.assertIn(cause, texts)
            texts = texts[texts.index(cause) + 1:]
        storage = [t for t in svc.log_texts() if t.startswith(b"TCP_IP_Server: Storage: ")]
        # A session text is refused from what its file shows, before the file is read whole.
        storage = [re.sub(rb"at least (\d+ bytes does[^;]*);.*", rb"\1", t) for t in storage]
        self.assertEqual([re.sub(rb"\d+ bytes does", b"N bytes does", t) for t in storage], [
            b"TCP_IP_Server: Storage: %s refused: its text of N bytes does not fit the caller's buffer of %d bytes"
            % (name, size) for name, size in ((b"_Get_SessionsInfo", 100000), (b"_Get_All_Sessions", 7000000),
                                              (b"_Get_Query_Sessions", 7000000))])

    def test_hostile_session_files_are_answered_and_the_service_stays_up(self):
        svc = self.ombrith_service()
        c = self.connected(svc)
        self.assertEqual(c.ask("INS_SESSION|1|a\x98b|b|c|d|e|t|".encode("latin-1")), b"INS_SESSION|1|")
        depth = 300000  # far deeper than a thread's stack could follow one frame per level
        with open(os.path.join(svc.data_dir, "Session_7.xml"), "wb") as f:
            f.write(b'<?xml version="1.0" encoding="Windows-1251"?><LogFile><Session><ID>' + b"<a>" * depth + b"7" + b"</a>" * depth +
                    b"</ID><Type>1</Type></Session></LogFile>")
        os.mkfifo(os.path.join(svc.data_dir, "Session_77.xml"))
        os.symlink("/dev/zero", os.path.join(svc.data_dir, "Session_78.xml"))
        with open(os.path.join(svc.data_dir, "Session_79.xml"), "wb") as f:
            f.truncate(1 << 30)  # sparse: a whole read would need a gigabyte
        listing = c.ask("GET_ALL_SESSIONS|")
        self.assertIn(b"<Session_1>", listing)
        self.assertIn(b"<Session_7><ID>7</ID><Type>1</Type></Session_7>", listing)
        self.assertEqual(c.ask("GET_QUERY_SESSIONS||||||||"), listing.replace(b"GET_ALL_SESSIONS", b"GET_QUERY_SESSIONS"))
        self.assertEqual(c.ask("INS_EVENT|7|1|1|i|t|"), b"INS_EVENT|1|")
        for n in (77, 78, 79):
            self.assertEqual(c.ask("GET_SESS_INFO|%d|" % n), b"GET_SESS_INFO|0|", n)
            self.assertEqual(c.ask("INS_EVENT|%d|1|1|i|t|" % n), b"INS_EVENT|0|", n)
        # A stray number past the 32-bit range or the largest one taken stop no new session.
        for name in ("Backup_99999999999.xml", "Session_2147483647.xml"):
            open(os.path.join(svc.data_dir, name), "wb").close()
        other = self.connected(svc)
        self.assertEqual(other.ask("INS_SESSION|1|a|b|c|d|e|t|"), b"INS_SESSION|2|")
        # 0x98, which Windows-1251 leaves undefined, was dropped: common readers take the file.
        root = ElementTree.parse(os.path.join(svc.data_dir, "Session_1.xml")).getroot()
        self.assertEqual(root.find("Session/Param1").text, "ab")
        self.assertTrue(svc.alive())
        started = time.monotonic()
        self.assertEqual(svc.stop(), 0)
        self.assertLess(time.monotonic() - started, NOT_HELD_UP)

    def test_a_failing_command_is_logged_and_answered_and_the_connection_goes_on(self):
        svc = self.ombrith_service()
        os.mkdir(os.path.join(svc.home, "Adapter.ini"))  # no settings file can be written there
        c = self.connected(svc)
        self.assertEqual(c.ask("SET_ADAPTER|VAV Avevud 1.0|10.0.0.1|1|0|"), b"SET_ADAPTER|0|")
        self.assertEqual(c.ask("CHECK_SRV|"), b"CHECK_SRV|1|")
        self.assertTrue(any(t.startswith(b"TCP_IP_Server: Command proceeded with error: Unable to write to ")
                            and t.endswith(b"Adapter.ini") for t in svc.log_texts()))
