"""sennavar with the XML storage plug-in under load: many clients inserting sessions and
events while another one keeps listing the journal."""
import os
import threading
import time
import xml.etree.ElementTree as ET

from sennavar_harness import OMBRITH, ServiceTest

LOAD_TIMEOUT = 240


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

    def test_8_clients(self):
        self.run_load(clients=8, sessions_per_client=12, events_per_session=5)

    def test_64_clients(self):
        self.run_load(clients=64, sessions_per_client=3, events_per_session=3)


if __name__ == "__main__":
    import unittest
    unittest.main()
