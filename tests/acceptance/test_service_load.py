"""sennavar with the XML storage plug-in under load: many clients inserting sessions and
events while another one keeps listing the journal."""
import os
import re
import resource
import socket
import threading
import time
import unittest
import xml.etree.ElementTree as ET

from sennavar_harness import (OMBRITH, RECORDER, Client, ServiceTest, queued_bytes, resident_mib, thread_count,
                              wait_until)

LOAD_TIMEOUT = 240
# The most listings the service builds at once (kListingsAtOnce).
LISTINGS_AT_ONCE = 4
# The sanitizer the service was built with ("off" or empty for none).
SANITIZER = os.environ.get("VQZ_SANITIZE", "off") or "off"


class LoadTest(ServiceTest):
    def run_load(self, clients, sessions_per_client, events_per_session):
        svc = self.service(plugins={"Ombrith.so": OMBRITH}).start()
        numbers = [[] for _ in range(clients)]
        errors = []
        done = threading.Event()
        listings = []

        def writer(n):
            try:
                c = svc.connect()
                reply = c.ask("CONNECT_DB|h|user|pw|d|3306|")
                assert reply.startswith(b"CONNECT_DB|") and reply != b"CONNECT_DB|0|", reply
                for s in range(sessions_per_client):
                    reply = c.ask("INS_SESSION|%d|клиент %d|%d|p3|p4|p5|13.12.2026 10:00:00|" % (n, n, s))
                    number = int(reply.split(b"|")[1])
                    assert number > 0, reply
                    numbers[n].append(number)
                    for e in range(events_per_session):
                        reply = c.ask("INS_EVENT|%d|%d|%d|событие %d|13.12.2026 10:00:01|" % (number, e, s, e))
                        assert reply == b"INS_EVENT|1|", reply
                c.close()
            except Exception as e:  # reported by the test
                errors.append("writer %d: %r" % (n, e))

        def lister():
            try:
                c = svc.connect()
                c.ask("CONNECT_DB|h|u|p|d|1|")
                while not done.is_set():
                    reply = c.ask("GET_ALL_SESSIONS|")
                    assert reply.startswith(b"GET_ALL_SESSIONS|<") and reply.endswith(b"|"), reply[:80]
                    ET.fromstring(reply[len(b"GET_ALL_SESSIONS|"):-1])
                    listings.append(reply)
            except Exception as e:
                errors.append("lister: %r" % e)

        watcher = threading.Thread(target=lister)
        watcher.start()
        threads = [threading.Thread(target=writer, args=(n,)) for n in range(clients)]
        deadline = time.monotonic() + LOAD_TIMEOUT
        for t in threads:
            t.start()
        for t in threads:
            t.join(max(0, deadline - time.monotonic()))
        done.set()
        watcher.join(60)
        self.assertFalse(any(t.is_alive() for t in threads + [watcher]), "load did not finish in time")
        self.assertEqual(errors, [])
        self.assertGreater(len(listings), 0)

        everything = sorted(n for ns in numbers for n in ns)
        self.assertEqual(len(everything), clients * sessions_per_client)
        self.assertEqual(len(set(everything)), len(everything), "a session number was handed out twice")
        files = sorted(os.listdir(svc.data_dir))
        self.assertEqual(files, sorted("Session_%d.xml" % n for n in everything))
        for name in files:
            with open(os.path.join(svc.data_dir, name), "rb") as f:
                session = ET.fromstring(f.read()).find("Session")
            events = [e for e in session if e.tag.startswith("Event_")]
            self.assertEqual([e.tag for e in events],
                             ["Event_%d" % (i + 1) for i in range(events_per_session)], name)
        c = svc.connect()
        c.ask("CONNECT_DB|h|u|p|d|1|")
        listing = ET.fromstring(c.ask("GET_ALL_SESSIONS|")[len(b"GET_ALL_SESSIONS|"):-1])
        self.assertEqual(sorted(int(e.tag[len("Session_"):]) for e in listing), everything)
        self.assertEqual(svc.stop(), 0)

    def open_files_limit_line(self, svc):
        for text in svc.log_texts():
            m = re.fullmatch(rb"TCP_IP_Server: Open files limit: (\d+)(?: \(raised from (\d+)\))?; "
                             rb"at most (\d+) clients at once\.", text)
            if m:
                return m
        self.fail("no open files limit in the log")

    def test_the_soft_limit_of_open_files_is_raised_to_the_hard_limit(self):
        svc = self.service(plugins={"Ombrith.so": OMBRITH},
                           preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_NOFILE, (200, 400))).start()
        with open("/proc/%d/limits" % svc.proc.pid) as f:
            row = next(line for line in f if line.startswith("Max open files"))
        self.assertEqual(row.split()[3:5], ["400", "400"])
        m = self.open_files_limit_line(svc)
        self.assertEqual((m.group(1), m.group(2)), (b"400", b"200"))

    def test_idle_connections_beyond_the_open_files_limit_stop_nobody(self):
        limit = 256  # soft and hard: nothing to raise
        svc = self.service(plugins={"Ombrith.so": OMBRITH},
                           preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_NOFILE, (limit, limit))).start()
        cap = int(self.open_files_limit_line(svc).group(3))
        self.assertLess(cap, limit // 2)
        writer = svc.connect()
        self.assertEqual(writer.ask("CONNECT_DB|h|u|p|d|1|"), b"CONNECT_DB|1|")
        # Far more idle connections than the service has descriptors for.
        idle = [Client(svc.port, greet=False, timeout=5) for _ in range(limit + 100)]
        answered = (b"TCP_IP_Server: Client connected.", b"TCP_IP_Server: Client refused: ")
        wait_until(lambda: sum(t.startswith(answered) for t in svc.log_texts()) == len(idle) + 1,
                   what="every connection to be served or refused")
        served, refused = [], 0
        for c in idle:
            line = c.read_line()
            if line == b"Client connected...":
                served.append(c)
            else:
                self.assertEqual(line, b"SRV_CONNECT|0|Too many clients|")
                self.assertTrue(c.at_eof())
                refused += 1
        self.assertEqual(len(served), cap - 1)
        self.assertEqual(refused, len(idle) - len(served))
        why = b"TCP_IP_Server: Client refused: %d clients are connected, the most served at once." % cap
        wait_until(lambda: svc.log_texts().count(why) == refused, what="every refusal to be logged")
        # The journal goes on, for the client that was there and for those served.
        self.assertEqual(writer.ask("INS_SESSION|1|a|b|c|d|e|t|"), b"INS_SESSION|1|")
        self.assertEqual(writer.ask("INS_EVENT|1|1|1|i|t|"), b"INS_EVENT|1|")
        for c in served:
            self.assertRegex(c.ask("CONNECT_DB|h|u|p|d|1|"), rb"^CONNECT_DB\|[1-9]\d*\|$")
            number = int(c.ask("INS_SESSION|1|a|b|c|d|e|t|").split(b"|")[1])
            self.assertGreater(number, 1)
            self.assertEqual(c.ask("INS_EVENT|%d|1|1|i|t|" % number), b"INS_EVENT|1|")
        for c in idle:
            c.close()
        self.assertEqual(len(os.listdir(svc.data_dir)), cap)
        self.assertEqual(svc.stop(), 0)

    def test_8_clients(self):
        self.run_load(clients=8, sessions_per_client=12, events_per_session=5)

    def test_64_clients(self):
        self.run_load(clients=64, sessions_per_client=3, events_per_session=3)


    def test_listings_are_served_a_few_at_a_time_and_every_one_is_answered(self):
        # Each listing of the recording plug-in takes 300 ms and notes how many were under way.
        svc = self.service(plugins={"Ombrith.so": RECORDER}, env={"VQZ_TEST_PLUGIN_DELAY_MS": "300"}).start()
        clients = [svc.connect() for _ in range(12)]
        for c in clients:
            reply = c.ask("CONNECT_DB|h|u|p|d|1|")
            self.assertTrue(reply.startswith(b"CONNECT_DB|") and reply != b"CONNECT_DB|0|", reply)
        requests = ["GET_ALL_SESSIONS|", "GET_QUERY_SESSIONS|||||||||"] * 6
        expected = [b"GET_ALL_SESSIONS|<LogFile></LogFile>|", b'GET_QUERY_SESSIONS|<LogFile id="-1"/>|'] * 6
        replies = [None] * len(clients)
        start = threading.Barrier(len(clients))

        def ask(i):
            start.wait()
            replies[i] = clients[i].ask(requests[i])

        threads = [threading.Thread(target=ask, args=(i,)) for i in range(len(clients))]
        for t in threads:
            t.start()
        for t in threads:
            t.join(LOAD_TIMEOUT)
        self.assertEqual(replies, expected)
        at_once = [int(c.rsplit(" ", 1)[1]) for c in svc.calls() if c.startswith("listings at once ")]
        self.assertEqual(len(at_once), len(clients))
        self.assertLessEqual(max(at_once), LISTINGS_AT_ONCE)

    def test_clients_that_stop_reading_their_listings_hold_up_no_other_listing(self):
        # Four clients ask for a listing of 6 MB each and never read it: the service cannot send
        # it before it gives them up (30 s and more). A fifth client's listing is answered
        # meanwhile, and the four replies given up are logged.
        svc = self.service(plugins={"Ombrith.so": RECORDER},
                           env={"VQZ_TEST_PLUGIN_DELAY_MS": "1", "VQZ_TEST_PLUGIN_LISTING_BYTES": "6000000"}).start()
        stalled = [svc.connect(receive_buffer=4096) for _ in range(LISTINGS_AT_ONCE)]
        for c in stalled:
            self.assertNotEqual(c.ask("CONNECT_DB|h|u|p|d|1|"), b"CONNECT_DB|0|")
            c.send("GET_ALL_SESSIONS|")
        listed = lambda: sum(c.startswith("listings at once ") for c in svc.calls())
        wait_until(lambda: listed() == LISTINGS_AT_ONCE, what="the four listings")
        time.sleep(0.5)  # their texts are made and their replies are being sent
        reader = svc.connect()
        reader.ask("CONNECT_DB|h|u|p|d|1|")
        reader.sock.settimeout(LOAD_TIMEOUT)
        reply = reader.ask("GET_ALL_SESSIONS|")
        self.assertTrue(reply.startswith(b"GET_ALL_SESSIONS|<LogFile><Pad>x") and reply.endswith(b"</LogFile>|"),
                        reply[:80])
        self.assertEqual(len(reply), len(b"GET_ALL_SESSIONS|<LogFile><Pad></Pad></LogFile>|") + 6000000)
        # Answered while the four were still waited for: none was given up yet.
        self.assertFalse([t for t in svc.log_texts() if b"given up" in t])
        for c in stalled:
            c.close()
        sent = len(reply) + 2  # CR LF
        given_up = re.compile(rb"TCP_IP_Server: Reply given up: peer 127\.0\.0\.1:\d+, command GET_ALL_SESSIONS, "
                              rb"(\d+) of %d bytes not sent: .+\." % sent)
        gone = lambda: [m for t in svc.log_texts() if (m := given_up.fullmatch(t))]
        wait_until(lambda: len(gone()) == LISTINGS_AT_ONCE, what="the four replies to be given up")
        self.assertTrue(all(0 < int(m.group(1)) < sent for m in gone()), svc.log_texts()[-4:])

    def test_queued_listings_that_a_reload_or_a_stop_ends_are_answered_and_logged(self):
        # The recording plug-in holds each listing until the service ends the calls under way:
        # four are inside the plug-in, eight wait for their turn when the reload or stop comes.
        for ending in ("reload", "stop"):
            with self.subTest(ending=ending):
                svc = self.service(plugins={"Ombrith.so": RECORDER},
                                   env={"VQZ_TEST_PLUGIN_HOLD_LISTINGS": "1"}).start()
                clients = [svc.connect() for _ in range(12)]
                words = [b"GET_ALL_SESSIONS", b"GET_QUERY_SESSIONS"] * 6
                for c, word in zip(clients, words):
                    self.assertNotEqual(c.ask("CONNECT_DB|h|u|p|d|1|"), b"CONNECT_DB|0|")
                    c.send(word + (b"|" if word == b"GET_ALL_SESSIONS" else b"||||||||"))
                received = lambda: sum(t.startswith(b"TCP_IP_Server: Server received command: GET_")
                                       for t in svc.log_texts())
                inside = lambda: sum(c.startswith("listings at once ") for c in svc.calls())
                wait_until(lambda: received() == len(clients) and inside() == LISTINGS_AT_ONCE,
                           what="four listings in the plug-in and eight waiting")
                if ending == "reload":
                    self.assertEqual(svc.connect().ask("SET_ADAPTER|Recorder 1.0|127.0.0.1|3306|1|"),
                                     b"SET_ADAPTER|1|")
                else:
                    self.assertEqual(svc.stop(), 0)
                for c, word in zip(clients, words):
                    self.assertEqual(c.read_line(), word + b"|0|")
                    self.assertTrue(c.at_eof())
                if ending == "reload":
                    wait_until(lambda: b"TCP_IP_Server: Server trying coming up." in svc.log_texts())
                why = (b"the service is reloading its storage plug-in (it is not stopping) and" if ending == "reload"
                       else b"the service is stopping and")
                after = b" and may ask again once the plug-in is loaded." if ending == "reload" else b"."
                notes = [b"TCP_IP_Server: %s was not served: %s ended the plug-in's call under way or the wait for "
                         b"its turn; the client got %s|0|%s" % (word, why, word, after) for word in words]
                self.assertEqual(sorted(t for t in svc.log_texts() if b" was not served: " in t), sorted(notes))
                # The eight were never passed to the plug-in.
                self.assertEqual(inside(), LISTINGS_AT_ONCE)
                svc.close()

    @unittest.skipIf(SANITIZER != "off", "the sanitizer's allocator, not the C library's, keeps what is freed")
    def test_memory_a_burst_of_clients_held_goes_back_once_they_are_gone(self):
        # 40 clients ask for a listing of 6.4 MB (3,000 sessions) and stop reading it; then 200
        # send 1 MiB of a request line that never ends. Once each burst's clients closed and
        # their threads ended, the service is back within a few MB of what it held before.
        svc = self.service(plugins={"Ombrith.so": OMBRITH})
        os.makedirs(svc.data_dir)
        for n in range(1, 3001):
            with open(os.path.join(svc.data_dir, "Session_%d.xml" % n), "wb") as f:
                f.write(b'<?xml version="1.0" encoding="Windows-1251"?><LogFile><Session><ID>%d</ID><Type>1</Type>'
                        b'<Param1>%s</Param1><Param2/><Param3/><Param4/><Param5/><DateTime>01.01.2026 10:00:00'
                        b'</DateTime></Session></LogFile>' % (n, b"a" * 2000))
        svc.start()
        pid = svc.proc.pid
        idle_threads = thread_count(pid)
        first = svc.connect()
        self.assertEqual(first.ask("CONNECT_DB|h|u|p|d|1|"), b"CONNECT_DB|1|")
        listing = len(first.ask("GET_ALL_SESSIONS|"))
        self.assertGreater(listing, 6400000)
        first.close()
        wait_until(lambda: thread_count(pid) == idle_threads, what="the first client's thread to end")
        idle = resident_mib(pid)
        bound = idle + 8
        figures = []

        def gone(clients, what):
            held = resident_mib(pid)
            for c in clients:
                c.close()
            wait_until(lambda: thread_count(pid) == idle_threads, timeout=120, what=what + " to end")
            try:  # the last threads' stacks go as the service joins them
                wait_until(lambda: resident_mib(pid) <= bound, timeout=30, what="memory")
            except AssertionError:
                pass
            figures.append((what, held, resident_mib(pid)))

        readers = [Client(svc.port, receive_buffer=4096, timeout=120) for _ in range(40)]
        for c in readers:
            self.assertNotEqual(c.ask("CONNECT_DB|h|u|p|d|1|"), b"CONNECT_DB|0|")
            c.send("GET_ALL_SESSIONS|")
        for c in readers:
            c.sock.recv(1, socket.MSG_PEEK)  # its reply is made and being sent
        gone(readers, "40 readers that stopped reading")

        writers = [Client(svc.port, timeout=120) for _ in range(200)]
        for c in writers:
            c.send_raw(b"x" * 2**20)
        wait_until(lambda: queued_bytes(os.getpid())[0] == 0 and queued_bytes(pid)[1] == 0, timeout=120,
                   what="the partial lines to be read")
        gone(writers, "200 partial lines")

        report = "; ".join("%s: %.1f MiB held, %.1f MiB once gone" % f for f in figures) + "; %.1f MiB idle" % idle
        print(report)
        self.assertGreater(figures[0][1], 40 * listing / 2**20, report)  # each reply was held whole
        self.assertGreater(figures[1][1], 200, report)
        self.assertTrue(all(after <= bound for _, _, after in figures), report)

if __name__ == "__main__":
    import unittest
    unittest.main()
