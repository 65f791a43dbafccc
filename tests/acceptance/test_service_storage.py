"""sennavar with the built XML storage plug-in: the storage commands end to end."""
import errno
import fcntl
import os
import shutil
import signal
import struct
import tempfile
import time
import xml.etree.ElementTree as ET

from sennavar_harness import OMBRITH, ServiceTest, wait_until

SESSION_FIELDS = ["ID", "Type", "Param1", "Param2", "Param3", "Param4", "Param5", "DateTime"]
EVENT_FIELDS = ["EvnID", "SessID", "EvnType", "Code", "Info", "DateTime"]


def payload(reply, command):
    prefix = command.encode() + b"|"
    assert reply.startswith(prefix) and reply.endswith(b"|"), reply
    return reply[len(prefix):-1]


def parse(xml_bytes):
    """The XML text of a payload; its declaration names Windows-1251."""
    return ET.fromstring(xml_bytes)


F_OFD_SETLK = 37  # Linux, open-file-description locks (as the plug-in takes them)


def hold_lock(path):
    """An open descriptor of the file holding its write lock, as another process's would."""
    fd = os.open(path, os.O_RDWR)
    fcntl.fcntl(fd, F_OFD_SETLK, struct.pack("hhxxxxqqixxxx", fcntl.F_WRLCK, os.SEEK_SET, 0, 0, 0))
    return fd


class StorageServiceTest(ServiceTest):
    def ombrith_service(self, **kwargs):
        return self.service(plugins={"Ombrith.so": OMBRITH}, **kwargs).start()

    def xml_files(self, svc):
        return sorted(os.listdir(svc.data_dir)) if os.path.isdir(svc.data_dir) else []

    def test_files_and_folders_the_service_makes_follow_its_umask(self):
        # As under the unit's UMask=0077: the journal, the options, the log and the registry
        # stand-in are the service user's alone.
        svc = self.service(plugins={"Ombrith.so": OMBRITH}, preexec_fn=lambda: os.umask(0o077))
        os.rmdir(os.path.join(svc.root, "data"))  # made by the service, with the folder inside
        svc.start()
        c = svc.connect()
        self.assertEqual(c.ask("CONNECT_DB|h|u|p|d|1|"), b"CONNECT_DB|1|")
        self.assertEqual(c.ask("INS_SESSION|1|a|b|c|d|e|t|"), b"INS_SESSION|1|")
        self.assertEqual(c.ask("INS_EVENT|1|1|1|i|t|"), b"INS_EVENT|1|")
        self.assertEqual(c.ask("SET_OPTIONS|m|c|w|t|"), b"SET_OPTIONS|1|")
        made = {os.path.join(svc.root, "data"): 0o700, svc.data_dir: 0o700,
                os.path.join(svc.data_dir, "Session_1.xml"): 0o600,
                os.path.join(svc.data_dir, "VQZCoreOpt.ini"): 0o600, svc.log_path: 0o600,
                os.path.join(svc.root, "registry", "current_user.ini"): 0o600}
        self.assertEqual({p: oct(os.stat(p).st_mode & 0o7777) for p in made}, {p: oct(m) for p, m in made.items()})

    def test_a_paused_service_only_logs_the_pause_and_serves_and_stores_as_before(self):
        # SIGUSR1 and SIGUSR2 log a pause and its end; nothing else changes, and a repeated
        # signal logs nothing.
        svc = self.ombrith_service()
        svc.signal(signal.SIGUSR1)
        wait_until(lambda: b"Service be stopped" in svc.log_texts())
        svc.signal(signal.SIGUSR1)
        c = svc.connect()
        requests = [("CHECK_SRV|", b"CHECK_SRV|1|"), ("CONNECT_DB|h|u|p|d|1|", b"CONNECT_DB|1|"),
                    ("INS_SESSION|1|a|b|c|d|e|t|", b"INS_SESSION|1|"), ("INS_EVENT|1|2|3|i|t|", b"INS_EVENT|1|")]
        for line, reply in requests:
            self.assertEqual(c.ask(line), reply, line)
        self.assertEqual(self.xml_files(svc), ["Session_1.xml"])
        c.close()
        wait_until(lambda: b"TCP_IP_Server: Client disconnected." in svc.log_texts())
        svc.signal(signal.SIGUSR2)
        wait_until(lambda: b"Service continue work" in svc.log_texts())
        svc.signal(signal.SIGUSR2)
        self.assertEqual(svc.stop(), 0)
        texts = svc.log_texts()
        received = [b"TCP_IP_Server: Server received command: " + line.replace("|p|", "|***|").encode()
                    for line, _ in requests]
        self.assertEqual(texts[texts.index(b"Service be stopped"):],
                         [b"Service be stopped", b"TCP_IP_Server: Client connected."] + received +
                         [b"TCP_IP_Server: Client disconnected.", b"Service continue work", b"Final shut-off",
                          b"TCP_IP_Server: Service stopped.", b"Service be stopped"])

    def test_storage_commands_before_connect_db(self):
        svc = self.ombrith_service()
        c = svc.connect()
        cases = [("INS_SESSION|1|a|b|c|d|e|t|", b"INS_SESSION|0|"),
                 ("INS_EVENT|1|1|1|i|t|", b"INS_EVENT|0|"),
                 ("GET_SESS_INFO|1|", b"GET_SESS_INFO||"),
                 ("DELETE_ALL_SESSION|", b"DELETE_ALL_SESSION|0|"),
                 ("DELETE_SESSION|1|", b"DELETE_SESSION|0|"),
                 ("GET_ALL_SESSIONS|", b"GET_ALL_SESSIONS||"),
                 ("GET_QUERY_SESSIONS||||||||", b"GET_QUERY_SESSIONS||"),
                 ("GET_OPTIONS|", b"GET_OPTIONS|"),
                 ("SET_OPTIONS|m|c|w|t|", b"SET_OPTIONS|0|"),
                 ("DISCONNECT_DB|", b"DISCONNECT_DB|1|"),
                 ("GET_DLL_INFO|", b"GET_DLL_INFO|VAV Avevud 1.0|")]
        for line, reply in cases:
            self.assertEqual(c.ask(line), reply, line)
        self.assertEqual(self.xml_files(svc), [])
        # DISCONNECT_DB left the connection without a handle: the storage stays closed.
        self.assertEqual(c.ask("INS_SESSION|1|a|b|c|d|e|t|"), b"INS_SESSION|0|")

    def test_round_trip_of_sessions_and_events_with_windows_1251_text(self):
        svc = self.ombrith_service()
        c = svc.connect()
        self.assertEqual(c.ask("CONNECT_DB|db|user|pw|base|3306|"), b"CONNECT_DB|1|")
        self.assertEqual(c.ask("INS_SESSION|7|Привет|мир|&<>|p4||13.12.2026 10:00:00|"), b"INS_SESSION|1|")
        self.assertEqual(c.ask("INS_SESSION|12|Другой|x|y|z|w|14.12.2026 11:00:00|"), b"INS_SESSION|2|")
        self.assertEqual(c.ask("INS_EVENT|1|3|4|Инфо события|13.12.2026 10:00:01|"), b"INS_EVENT|1|")
        self.assertEqual(c.ask("INS_EVENT|1|5|-6|ещё|13.12.2026 10:00:02|"), b"INS_EVENT|1|")
        self.assertEqual(c.ask("INS_EVENT|99|1|1|i|t|"), b"INS_EVENT|0|")
        self.assertEqual(self.xml_files(svc), ["Session_1.xml", "Session_2.xml"])
        with open(os.path.join(svc.data_dir, "Session_1.xml"), "rb") as f:
            self.assertIn("Привет".encode("cp1251"), f.read())

        session = parse(payload(c.ask("GET_SESS_INFO|1|"), "GET_SESS_INFO")).find("Session")
        children = list(session)
        self.assertEqual([e.tag for e in children[:8]], SESSION_FIELDS)
        self.assertEqual([e.text or "" for e in children[:8]],
                         ["1", "7", "Привет", "мир", "&<>", "p4", "", "13.12.2026 10:00:00"])
        self.assertEqual([e.tag for e in children[8:]], ["Event_1", "Event_2"])
        self.assertEqual([[f.text for f in e] for e in children[8:]],
                         [["1", "1", "3", "4", "Инфо события", "13.12.2026 10:00:01"],
                          ["2", "1", "5", "-6", "ещё", "13.12.2026 10:00:02"]])
        self.assertEqual([f.tag for f in children[8]], EVENT_FIELDS)
        self.assertEqual(c.ask("GET_SESS_INFO|3|"), b"GET_SESS_INFO||")

        listing = parse(payload(c.ask("GET_ALL_SESSIONS|"), "GET_ALL_SESSIONS"))
        self.assertEqual(sorted(e.tag for e in listing), ["Session_1", "Session_2"])
        for e in listing:
            self.assertEqual([f.tag for f in e], SESSION_FIELDS)  # events left out

        for query, expected in (("GET_QUERY_SESSIONS||||||||", ["Session_1", "Session_2"]),
                                ("GET_QUERY_SESSIONS|7|При|||||||", ["Session_1"]),
                                ("GET_QUERY_SESSIONS|1|||||||", ["Session_2"]),  # "1" is in "12"
                                ("GET_QUERY_SESSIONS||при|||||||", []),
                                ("GET_QUERY_SESSIONS|||||||14.12|1|", ["Session_2"])):
            result = parse(payload(c.ask(query), "GET_QUERY_SESSIONS"))
            self.assertEqual(sorted(e.tag for e in result), expected, query)

        self.assertEqual(c.ask("DELETE_SESSION|2|"), b"DELETE_SESSION|1|")
        self.assertEqual(c.ask("DELETE_SESSION|2|"), b"DELETE_SESSION|0|")
        self.assertEqual(c.ask("DELETE_ALL_SESSION|"), b"DELETE_ALL_SESSION|1|")
        self.assertEqual(len(parse(payload(c.ask("GET_ALL_SESSIONS|"), "GET_ALL_SESSIONS"))), 0)
        self.assertEqual(self.xml_files(svc), [])

    def test_options_defaults_and_round_trip(self):
        svc = self.ombrith_service()
        c = svc.connect()
        self.assertEqual(c.ask("CONNECT_DB|h|u|p|d|1|"), b"CONNECT_DB|1|")
        self.assertEqual(c.ask("GET_OPTIONS|"), b"GET_OPTIONS|NoModem|COM1|C:\\|C:\\|")
        self.assertEqual(c.ask("SET_OPTIONS|Модем 2|COM3|D:\\Волны|/tmp/x|"), b"SET_OPTIONS|1|")
        d = svc.connect()
        self.assertEqual(d.ask("CONNECT_DB|h|u|p|d|1|"), b"CONNECT_DB|2|")
        self.assertEqual(d.ask("GET_OPTIONS|"), "GET_OPTIONS|Модем 2|COM3|D:\\Волны|/tmp/x|".encode("cp1251"))
        texts = svc.log_texts()
        self.assertIn(b"TCP_IP_Server: Command proceeded with : ObjectID = 21", texts)
        self.assertIn(b"TCP_IP_Server: Command proceeded with DLL result = NoModem|COM1|C:\\|C:\\|", texts)

    def test_plugin_scan_and_reload_with_the_xml_plugin(self):
        svc = self.ombrith_service()
        with open(os.path.join(svc.plugins_dir, "Fake.so"), "w") as f:
            f.write("no plug-in\n")
        c = svc.connect()
        self.assertEqual(c.ask("GET_BASE_PLUGINS|"), b"GET_BASE_PLUGINS|1|VAV Avevud 1.0|")
        self.assertIn(b"TCP_IP_Server: GET_BASE_PLUGINS leaves out Fake.so: it does not load: " +
                      os.path.join(svc.plugins_dir, "Fake.so").encode() + b": file too short", svc.log_texts())
        with open(os.path.join(svc.home, "Adapter.ini"), "rb") as f:
            self.assertEqual(f.read(), b"[DB]\r\nVAV Avevud 1.0=Ombrith.so\r\n")
        # A switch to a name no plug-in carries changes nothing and is logged.
        self.assertEqual(c.ask("SET_ADAPTER|Nope 1.0|127.0.0.1|3306|1|"), b"SET_ADAPTER|0|")
        self.assertRegex(svc.log_texts()[-1], rb'Changing Adapter Database refused: the plug-in of the name "Nope 1\.0" '
                                              rb'would be Ombrith\.so \(.*\), which carries "VAV Avevud 1\.0"')
        with open(os.path.join(svc.home, "Adapter.ini"), "rb") as f:
            self.assertEqual(f.read(), b"[DB]\r\nVAV Avevud 1.0=Ombrith.so\r\n")
        self.assertEqual(c.ask("GET_ADAPTER|"), b"GET_ADAPTER|VAV Avevud 1.0|127.0.0.1|3306|")
        self.assertEqual(c.ask("CONNECT_DB|h|u|p|d|1|"), b"CONNECT_DB|1|")
        self.assertEqual(c.ask("INS_SESSION|1|a|b|c|d|e|t|"), b"INS_SESSION|1|")
        other = svc.connect()
        self.assertEqual(other.ask("CONNECT_DB|h|u|p|d|1|"), b"CONNECT_DB|2|")
        self.assertEqual(c.ask("SET_ADAPTER|VAV Avevud 1.0|127.0.0.1|3306|1|"), b"SET_ADAPTER|1|")
        self.assertTrue(c.at_eof())
        self.assertTrue(other.at_eof())
        wait_until(lambda: b"TCP_IP_Server: Server trying coming up." in svc.log_texts())
        n = svc.connect()
        # Both handles were released before the unload: the reloaded plug-in hands out 1 again.
        self.assertEqual(n.ask("CONNECT_DB|h|u|p|d|1|"), b"CONNECT_DB|1|")
        self.assertEqual(n.ask("INS_SESSION|1|a|b|c|d|e|t|"), b"INS_SESSION|2|")
        self.assertEqual(n.ask("GET_ADAPTER|"), b"GET_ADAPTER|VAV Avevud 1.0|127.0.0.1|3306|")
        self.assertEqual(svc.stop(), 0)

    def test_a_lock_held_elsewhere_is_awaited_for_a_bounded_time_and_never_by_a_stop(self):
        svc = self.ombrith_service()
        c = svc.connect()
        self.assertEqual(c.ask("CONNECT_DB|h|u|p|d|1|"), b"CONNECT_DB|1|")
        self.assertEqual(c.ask("INS_SESSION|1|a|b|c|d|e|t|"), b"INS_SESSION|1|")
        fd = hold_lock(os.path.join(svc.data_dir, "Session_1.xml"))
        try:
            start = time.monotonic()
            self.assertEqual(c.ask("INS_EVENT|1|1|1|i|t|"), b"INS_EVENT|0|")
            # At least the bound; that it ended at all is the reply (a read waits 20 s at most).
            waited = time.monotonic() - start
            self.assertGreater(waited, 2.5)
            self.assertTrue(any(b"Session_1.xml is locked by another process" in t for t in svc.log_texts()),
                            svc.log_texts())
            # A stop while a request waits for the lock ends it at once.
            waiter = svc.connect()
            self.assertEqual(waiter.ask("CONNECT_DB|h|u|p|d|1|"), b"CONNECT_DB|2|")
            waiter.send("GET_SESS_INFO|1|")
            wait_until(lambda: b"TCP_IP_Server: Server received command: GET_SESS_INFO|1|" in svc.log_texts())
            self.assertEqual(svc.stop(), 0)
            # The stop ended the wait, not the bound (how long the stop took depends on the load).
            texts = svc.log_texts()
            self.assertTrue(any(b"was given up: the host is ending the calls under way" in t for t in texts), texts)
            self.assertFalse([t for t in texts if b"_Get_SessionsInfo" in t and b"is locked by another process" in t])
        finally:
            os.close(fd)

    def test_a_listing_cut_short_by_a_reload_or_a_stop_answers_its_failure_and_the_log_says_why(self):
        svc = self.ombrith_service()
        c = svc.connect()
        self.assertEqual(c.ask("CONNECT_DB|h|u|p|d|1|"), b"CONNECT_DB|1|")
        self.assertEqual(c.ask("INS_SESSION|1|a|b|c|d|e|t|"), b"INS_SESSION|1|")
        c.close()
        fd = hold_lock(os.path.join(svc.data_dir, "Session_1.xml"))
        try:
            for ending, why in (("reload", b"the service is reloading its storage plug-in (it is not stopping) and"),
                                ("stop", b"the service is stopping and")):
                with self.subTest(ending=ending):
                    waiter = svc.connect()
                    self.assertNotEqual(waiter.ask("CONNECT_DB|h|u|p|d|1|"), b"CONNECT_DB|0|")
                    waiter.send("GET_QUERY_SESSIONS||||||||")
                    wait_until(lambda: b"TCP_IP_Server: Server received command: GET_QUERY_SESSIONS||||||||" in
                               svc.log_texts())
                    time.sleep(0.3)  # waiting for the lock
                    if ending == "reload":
                        self.assertEqual(svc.connect().ask("SET_ADAPTER|VAV Avevud 1.0|127.0.0.1|3306|1|"),
                                         b"SET_ADAPTER|1|")
                    else:
                        self.assertEqual(svc.stop(), 0)
                    # Not an empty listing, which would read as "nothing matched".
                    self.assertEqual(waiter.read_line(), b"GET_QUERY_SESSIONS|0|")
                    self.assertTrue(waiter.at_eof())
                    if ending == "reload":
                        wait_until(lambda: b"TCP_IP_Server: Server trying coming up." in svc.log_texts())
                    self.assertIn(b"TCP_IP_Server: GET_QUERY_SESSIONS was not served: " + why + b" ended the plug-in's "
                                  b"call under way or the wait for its turn; the client got GET_QUERY_SESSIONS|0|" +
                                  (b" and may ask again once the plug-in is loaded." if ending == "reload" else b"."),
                                  svc.log_texts())
        finally:
            os.close(fd)

    def test_a_request_whose_field_holds_a_nul_byte_is_refused_and_nothing_is_stored(self):
        svc = self.ombrith_service()
        c = svc.connect()
        self.assertEqual(c.ask("CONNECT_DB|h|u|p|d|1|"), b"CONNECT_DB|1|")
        self.assertEqual(c.ask("SET_OPTIONS|USR|COM3|D:\\Wav|D:\\Tmp|"), b"SET_OPTIONS|1|")
        self.assertEqual(c.ask("INS_SESSION|1|a|b|c|d|e|t|"), b"INS_SESSION|1|")
        cases = [  # request, its field refused and that field's name
            (b"SET_OPTIONS|\0tail|\0tail|\0tail|\0tail|", 2, b"modem"),
            (b"SET_OPTIONS|USR|COM3|D:\\Wav|D:\\Tmp\0x|", 5, b"temporary folder"),
            (b"GET_QUERY_SESSIONS|\0zz||||||||", 2, b"type"),
            (b"GET_QUERY_SESSIONS|||||||zz\0|", 8, b"date-time"),
            (b"INS_SESSION|1|a\0bc|b|c|d|e|t|", 3, b"param1"),
            (b"INS_EVENT|1|1|1|i\x1b\0x|t|", 5, b"info"),
            (b"CONNECT_DB|h|u|p\0w|d|1|", 4, b"password"),
            (b"SET_ADAPTER|VAV Avevud 1.0|1.2.3.4|55\x0055|0|", 4, b"database port"),
        ]
        for line, field, name in cases:
            with self.subTest(line=line):
                word = line.split(b"|")[0]
                self.assertEqual(c.ask(line), word + b"|0|")
                self.assertEqual(svc.log_texts()[-1], b"TCP_IP_Server: %s refused: field %d (%s) holds a NUL byte; "
                                 b"nothing was passed on." % (word, field, name))
        # Nothing changed: the options as set, one session without events, the settings as they were.
        self.assertEqual(c.ask("GET_OPTIONS|"), b"GET_OPTIONS|USR|COM3|D:\\Wav|D:\\Tmp|")
        self.assertEqual(self.xml_files(svc), ["Session_1.xml", "VQZCoreOpt.ini"])
        self.assertNotIn(b"<Event", c.ask("GET_SESS_INFO|1|"))
        self.assertEqual(c.ask("GET_ADAPTER|"), b"GET_ADAPTER|VAV Avevud 1.0|127.0.0.1|3306|")
        self.assertEqual(c.ask("GET_QUERY_SESSIONS|zz|||||||"),
                         b'GET_QUERY_SESSIONS|<?xml version="1.0" encoding="Windows-1251"?><LogFile/>|')


    def test_temporaries_that_killed_settings_writes_left_are_removed(self):
        svc = self.service(plugins={"Ombrith.so": OMBRITH})
        os.makedirs(svc.data_dir)
        left = [os.path.join(svc.home, "Adapter.ini.tmpK1ll3d"), os.path.join(svc.data_dir, "VQZCoreOpt.ini.tmpK1ll3d")]
        others = [os.path.join(svc.home, "Other.ini.tmpK1ll3d"), os.path.join(svc.data_dir, "Session_1.xml.tmp")]
        for path in left + others:
            with open(path, "wb") as f:
                f.write(b"[half")
        svc.start()
        self.assertFalse(os.path.exists(left[0]))  # at the start
        c = svc.connect()
        self.assertEqual(c.ask("CONNECT_DB|h|u|p|d|1|"), b"CONNECT_DB|1|")
        self.assertEqual(c.ask("SET_OPTIONS|USR|COM3|w|t|"), b"SET_OPTIONS|1|")
        self.assertFalse(os.path.exists(left[1]))  # with the next write of the options
        self.assertTrue(all(os.path.exists(p) for p in others))

    def test_a_refused_storage_instance_is_logged_with_its_reason_once_until_one_is_opened(self):
        # The registry stand-in's folder lies under a plain file: the plug-in cannot open it.
        blocker = os.path.join(tempfile.mkdtemp(prefix="sennavar-registry-"), "blocker")
        self.addCleanup(shutil.rmtree, os.path.dirname(blocker))

        def block():
            if os.path.isdir(blocker):
                shutil.rmtree(blocker)
            with open(blocker, "wb"):
                pass

        block()
        svc = self.ombrith_service(env={"VQZ_REGISTRY_DIR": os.path.join(blocker, "registry")})
        c = svc.connect()

        def refusals():
            return [t for t in svc.log_texts() if b"_Init refused" in t or b"CONNECT_DB refused" in t]

        for _ in range(3):
            self.assertEqual(c.ask("CONNECT_DB|h|u|p|d|1|"), b"CONNECT_DB|0|")
        # The hive file and the system's reason are named.
        hive = os.path.join(blocker, "registry", "current_user.ini").encode()
        reason = (b"TCP_IP_Server: Storage: _Init refused: cannot open the registry key Software\\VQZ Calvarel: "
                  b"Unable to write to " + hive + b": cannot create a temporary file for " + hive + b": " +
                  os.strerror(errno.ENOTDIR).encode())
        once = [reason, b"TCP_IP_Server: CONNECT_DB refused; the same refusal is not logged again until a storage "
                        b"instance is opened."]
        self.assertEqual(refusals(), once)
        os.remove(blocker)
        os.mkdir(blocker)
        self.assertEqual(c.ask("CONNECT_DB|h|u|p|d|1|"), b"CONNECT_DB|1|")
        block()
        for _ in range(2):
            self.assertEqual(c.ask("CONNECT_DB|h|u|p|d|1|"), b"CONNECT_DB|0|")
        self.assertEqual(refusals(), once * 2)


if __name__ == "__main__":
    import unittest
    unittest.main()
