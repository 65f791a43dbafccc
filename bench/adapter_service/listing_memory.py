#!/usr/bin/env python3
"""Peak memory of the adapter service while it answers whole-journal listings.

Fills a journal of the XML storage plug-in with SESSIONS sessions (default 30,000), then for each count of listings at once (default 1 and 16) starts the service afresh on
that journal, sends GET_ALL_SESSIONS on that many connections at once, waits for every reply and
prints the service's peak resident memory (VmHWM) before and after, with the time taken.

Run from the source tree after building sennavar and the plug-in:
    python3 bench/adapter_service/listing_memory.py [--build build] [--sessions N] [--at-once 1 16 64]
"""
import argparse
import os
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))


def arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--sessions", type=int, default=30000)
    parser.add_argument("--at-once", type=int, nargs="+", default=[1, 16])
    return parser.parse_args()


ARGS = arguments()
os.environ.setdefault("SENNAVAR", os.path.join(ARGS.build, "bin", "sennavar"))
os.environ.setdefault("OMBRITH_PLUGIN", os.path.join(ARGS.build, "bin", "Plugins", "Ombrith.so"))
sys.path.insert(0, os.path.join(SOURCE, "tests", "acceptance"))
from sennavar_harness import OMBRITH, Client, Service  # noqa: E402


def peak_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise RuntimeError("no VmHWM for %d" % pid)


def connected(svc):
    # Listings wait their turn, and the machine may be busy: a generous wait for each reply.
    c = Client(svc.port, timeout=600)
    svc.clients.append(c)
    reply = c.ask("CONNECT_DB|h|u|p|d|1|")
    assert reply.startswith(b"CONNECT_DB|") and reply != b"CONNECT_DB|0|", reply
    return c


def fill(svc, sessions):
    """Writes the session files as the plug-in writes them: through the protocol each insert
    waits for its file to reach the disk, which would take minutes."""
    os.makedirs(svc.data_dir, exist_ok=True)
    for n in range(1, sessions + 1):
        with open(os.path.join(svc.data_dir, "Session_%d.xml" % n), "wb") as f:
            f.write(b'<?xml version="1.0" encoding="Windows-1251"?><LogFile><Session><ID>%d</ID><Type>1</Type>'
                    b'<Param1>a</Param1><Param2/><Param3/><Param4/><Param5/><DateTime>01.01.2026 10:00:00'
                    b'</DateTime></Session></LogFile>' % n)


def listings_at_once(svc, n):
    clients = [connected(svc) for _ in range(n)]
    sizes = [None] * n
    start = threading.Barrier(n)

    def ask(i):
        start.wait()
        reply = clients[i].ask("GET_ALL_SESSIONS|")
        sizes[i] = len(reply) if reply and reply != b"GET_ALL_SESSIONS|0|" else None

    threads = [threading.Thread(target=ask, args=(i,)) for i in range(n)]
    began = time.monotonic()
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    took = time.monotonic() - began
    for c in clients:
        c.close()
    if None in sizes:
        raise RuntimeError("a listing was refused or not answered; see %s" % svc.log_path)
    return took, sizes[0]


def main():
    with Service(plugins={"Ombrith.so": OMBRITH}) as svc:
        fill(svc, ARGS.sessions)
        print("%d sessions in the journal" % ARGS.sessions)
        print("%-16s %12s %14s %10s %14s" % ("listings at once", "peak before", "peak after", "seconds",
                                             "reply bytes"))
        for n in ARGS.at_once:
            svc.start()
            connected(svc).close()
            before = peak_kib(svc.proc.pid)
            took, size = listings_at_once(svc, n)
            after = peak_kib(svc.proc.pid)
            print("%-16d %9.1f MB %11.1f MB %10.2f %14d" % (n, before / 1024, after / 1024, took, size))
            svc.stop()
            svc.clients.clear()


if __name__ == "__main__":
    main()
