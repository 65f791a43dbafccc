"""The service shell, log, plug-in binding and listener of sennavar, against the recording
test plug-in installed as the default plug-in file."""
import os
import re
import shutil
import signal
import socket
import subprocess
import threading
import unittest

from sennavar_harness import (NO_PLUGIN_LIBRARY, RECORDER, SENNAVAR, UNREACHABLE_DEPENDENCY_PLUGIN, Service,
                              ServiceTest, wait_until)

P = "TCP_IP_Server: "
START_LINES = [b"Starting VQZ Adapter Service v1.0", b"Starting TCP IP.",
               b"TCP_IP_Server:  Initialization plug-in of database.",
               b"TCP_IP_Server: Try to load library: Ombrith.so"]
STOP_LINES = [b"Final shut-off", b"TCP_IP_Server: Service stopped.", b"Service be stopped"]
# Logged once the plug-in is loaded, before the listener starts.
LIMIT_LINE = re.compile(rb"TCP_IP_Server: Open files limit: \d+( \(raised from \d+\))?; at most \d+ clients at once\.")


def after_start(test, texts):
    """The log lines after the start lines and the open files limit, which are checked."""
    test.assertEqual(texts[:4], START_LINES)
    test.assertRegex(texts[4], LIMIT_LINE)
    return texts[5:]


class ShellTest(ServiceTest):
    def recorder_service(self, **kwargs):
        return self.service(plugins={"Ombrith.so": RECORDER}, **kwargs)

    def test_greeting_and_log_lines_in_order_for_start_connect_disconnect_stop(self):
        # A closed terminal (SIGHUP) stops the service as a stop request does.
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal=sig):
                svc = self.recorder_service().start()
                self.assertFalse(os.path.exists(os.path.join(svc.home, "Adapter.ini")))
                c = svc.connect()  # reads and checks the greeting
                self.assertEqual(c.ask("CHECK_SRV|"), b"CHECK_SRV|1|")
                c.close()
                wait_until(lambda: b"TCP_IP_Server: Client disconnected." in svc.log_texts())
                self.assertEqual(svc.stop(sig), 0)
                self.assertEqual(after_start(self, svc.log_texts()), [
                    b"TCP_IP_Server: Client connected.",
                    b"TCP_IP_Server: Server received command: CHECK_SRV|",
                    b"TCP_IP_Server: Client disconnected."] + STOP_LINES)

    def test_settings_file_missing_gives_every_default_to_the_plugin(self):
        svc = self.recorder_service().start()
        c = svc.connect()
        self.assertEqual(c.ask("CONNECT_DB|db.example|user|pw|OtherBase|9999|"), b"CONNECT_DB|1|")
        self.assertEqual(svc.calls(), ["_Init 127.0.0.1|user|pw|MyBase|3306 -> 1"])

    def test_settings_name_the_plugin_file_and_database_address(self):
        settings = ("[Adapter]\r\nIP DB=10.1.2.3\r\nPort DB=5432\r\nName DB=Rec\r\n"
                    "[DB]\r\nRec=Recorder.so\r\n")
        svc = self.service(plugins={"Recorder.so": RECORDER}, settings=settings).start()
        self.assertIn(P.encode() + b"Try to load library: Recorder.so", svc.log_texts())
        c = svc.connect()
        self.assertEqual(c.ask("CONNECT_DB|x|u|p|d|1|"), b"CONNECT_DB|1|")
        self.assertEqual(svc.calls(), ["_Init 10.1.2.3|u|p|MyBase|5432 -> 1"])

    def ended(self, svc):
        """The exit code and stderr of a service that ends by itself."""
        code = svc.proc.wait(timeout=20)
        err = svc.proc.stderr.read()
        svc.proc.stderr.close()
        svc.proc = None
        return code, err

    def test_no_loadable_plugin_is_said_on_stderr_and_ends_the_service_with_a_failure(self):
        not_elf = b"this is no shared library\n" * 20
        cases = [  # what is installed as the plug-in file, the settings, the loader's reason
            ("no file", None, None, rb"/Plugins/Ombrith\.so: cannot open shared object file: No such file or directory"),
            ("no file for the name", None, "[Adapter]\r\nName DB=Nobody\r\n",
             rb"/Plugins/Ombrith\.so: cannot open shared object file: No such file or directory"),
            ("no shared library", not_elf, None, rb"/Plugins/Ombrith\.so: invalid ELF header"),
            ("no exports", NO_PLUGIN_LIBRARY, None,
             rb'/Plugins/Ombrith\.so: exports no "_Init", so it is no storage plug-in'),
            ("its library missing", UNREACHABLE_DEPENDENCY_PLUGIN, None,
             rb"libvqz_test_dependency\.so: cannot open shared object file: No such file or directory"),
        ]
        for what, installed, settings, reason in cases:
            with self.subTest(what):
                svc = self.service(plugins={"Other.so": RECORDER}, settings=settings)
                if installed is not None:
                    target = os.path.join(svc.plugins_dir, "Ombrith.so")
                    if isinstance(installed, bytes):
                        with open(target, "wb") as f:
                            f.write(installed)
                    else:
                        shutil.copy(installed, target)
                svc.start(expect_listening=False)
                code, err = self.ended(svc)
                self.assertEqual(code, 1)
                self.assertRegex(err, rb"\Asennavar: Cannot load the storage plug-in: .*" + reason + rb"\n\Z")
                texts = svc.log_texts()
                self.assertEqual(texts[:5], START_LINES + [b"TCP_IP_Server: Unable to load service DLL.Ombrith.so"])
                self.assertEqual(texts[5], b"TCP_IP_Server: " + err[len(b"sennavar: "):-1])
                self.assertEqual(texts[6:], [b"Service not started."])

    def test_help_goes_to_stdout_and_a_bad_command_line_says_what_is_wrong(self):
        svc = self.recorder_service()
        run = lambda *args: subprocess.run([SENNAVAR, *args], env=svc.env, capture_output=True, timeout=30)
        for args in (["--help"], ["--port", "1", "--help"]):
            done = run(*args)
            self.assertEqual((done.returncode, done.stderr), (0, b""), args)
            self.assertTrue(done.stdout.startswith(b"usage: sennavar [--port N] [--home DIR]\n"), done.stdout)
        for args, why in ((["--port", "99999"], b"the port 99999 is out of range 1-65535"),
                          (["--port", "0"], b"the port 0 is out of range 1-65535"),
                          (["--port", "x1"], b"the port x1 is not a number"),
                          (["--port"], b"--port needs a value"),
                          (["--colour"], b"unknown option --colour")):
            with self.subTest(args=args):
                done = run("--home", svc.home, *args)
                self.assertEqual((done.returncode, done.stdout), (2, b""))
                lines = done.stderr.splitlines()
                self.assertEqual(lines[0], b"sennavar: " + why)
                self.assertEqual(lines[1], b"usage: sennavar [--port N] [--home DIR]")
        # Nothing was started: no log was written.
        self.assertFalse(os.path.exists(svc.log_path))

    def test_port_taken_is_said_on_stderr_logged_and_ends_the_service_with_a_failure(self):
        with socket.socket() as holder:
            holder.bind(("127.0.0.1", 0))
            holder.listen()
            port = holder.getsockname()[1]
            svc = self.recorder_service(port=port).start(expect_listening=False)
            code, err = self.ended(svc)
            self.assertNotEqual(code, 0)
            why = b"Could not bind socket on port %d: Address already in use" % port
            self.assertEqual(err, b"sennavar: " + why + b"\n")
            self.assertEqual(after_start(self, svc.log_texts()), [b"TCP_IP_Server: " + why, b"Service not started."])

    def test_a_second_service_refused_its_port_writes_no_stop_lines_into_the_shared_log(self):
        svc = self.recorder_service().start()
        c = svc.connect()
        logged = len(svc.log_texts())
        second = subprocess.run([SENNAVAR, "--port", str(svc.port), "--home", svc.home], env=svc.env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=20)
        self.assertEqual(second.returncode, 1)
        why = b"Could not bind socket on port %d: Address already in use" % svc.port
        self.assertEqual(second.stderr, b"sennavar: " + why + b"\n")
        self.assertEqual(after_start(self, svc.log_texts()[logged:]), [b"TCP_IP_Server: " + why, b"Service not started."])
        # The first one serves on.
        self.assertEqual(c.ask("CHECK_SRV|"), b"CHECK_SRV|1|")
        self.assertTrue(svc.listening())

    def test_disconnect_is_called_exactly_once_per_closed_connection(self):
        svc = self.recorder_service().start()
        plain = svc.connect()                       # never connects to the storage
        kept = svc.connect()
        self.assertEqual(kept.ask("CONNECT_DB|h|u|p|d|1|"), b"CONNECT_DB|1|")
        released = svc.connect()
        self.assertEqual(released.ask("CONNECT_DB|h|u|p|d|1|"), b"CONNECT_DB|2|")
        self.assertEqual(released.ask("DISCONNECT_DB|"), b"DISCONNECT_DB|1|")
        twice = svc.connect()
        self.assertEqual(twice.ask("CONNECT_DB|h|u|p|d|1|"), b"CONNECT_DB|2|")
        # A second CONNECT_DB lets the first handle go before it takes a new one.
        self.assertEqual(twice.ask("CONNECT_DB|h|u|p|d|1|"), b"CONNECT_DB|2|")
        ended = svc.connect()
        self.assertEqual(ended.ask("CONNECT_DB|h|u|p|d|1|"), b"CONNECT_DB|3|")
        self.assertEqual(ended.ask("SRV_DISCONNECT|"), b"SRV_DISCONNECT|1|")
        self.assertTrue(ended.at_eof())
        for c in (plain, kept, released, twice):
            c.close()
        wait_until(lambda: svc.log_texts().count(b"TCP_IP_Server: Client disconnected.") == 5)
        calls = svc.calls()
        released_handles = [int(c.split()[1]) for c in calls if c.startswith("_Disconnect")]
        # Every handle taken is released once; the three connections without a handle at
        # their end release 0.
        self.assertEqual(sorted(released_handles), [0, 0, 1, 2, 2, 2, 3])
        self.assertEqual(released_handles.count(0), 2)
        self.assertEqual(svc.stop(), 0)
        self.assertEqual(len(svc.calls()), len(calls))

    def test_stop_with_clients_connected_ends_each_connection_then_the_log(self):
        svc = self.recorder_service(env={"VQZ_TEST_PLUGIN_DELAY_MS": "700"}).start()
        clients = [svc.connect() for _ in range(5)]
        for c in clients[:4]:
            self.assertEqual(c.ask("CONNECT_DB|h|u|p|d|1|")[:11], b"CONNECT_DB|")
        # One client is in the middle of a slow request when the stop arrives: it gets its
        # reply before its connection ends.
        busy = clients[4]
        self.assertEqual(busy.ask("CONNECT_DB|h|u|p|d|1|"), b"CONNECT_DB|5|")
        busy.send("GET_ALL_SESSIONS|")
        wait_until(lambda: b"TCP_IP_Server: Server received command: GET_ALL_SESSIONS|" in svc.log_texts())
        self.assertEqual(svc.stop(), 0)
        self.assertEqual(busy.read_line(), b"GET_ALL_SESSIONS|<LogFile></LogFile>|")
        for c in clients:
            self.assertTrue(c.at_eof())
        # After "Final shut-off" only the five connections' ends come before the last two lines.
        texts = svc.log_texts()
        tail = texts[texts.index(b"Final shut-off"):]
        self.assertEqual(tail, [b"Final shut-off"] + [b"TCP_IP_Server: Client disconnected."] * 5 + STOP_LINES[1:])
        self.assertEqual(sorted(c for c in svc.calls() if c.startswith("_Disconnect")),
                         sorted("_Disconnect %d" % h for h in range(1, 6)))

    def test_burst_of_lines_from_several_connections_gives_complete_unmixed_log_lines(self):
        svc = self.recorder_service().start()
        errors = []

        def client(n):
            try:
                c = svc.connect()
                for i in range(150):
                    c.send("CHECK_SRV|%d-%d|%s|" % (n, i, "x" * 500))
                for i in range(150):
                    assert c.read_line() == b"CHECK_SRV|1|"
                c.close()
            except Exception as e:  # reported below
                errors.append(e)

        threads = [threading.Thread(target=client, args=(n,)) for n in range(8)]
        for t in threads:
            t.start()
        for t in threads:
            t.join(60)
        self.assertEqual(errors, [])
        self.assertEqual(svc.stop(), 0)
        seen = {}
        for text in svc.log_texts():
            m = re.fullmatch(rb"TCP_IP_Server: Server received command: CHECK_SRV\|(\d+)-(\d+)\|x{500}\|", text)
            if m:
                key = (int(m.group(1)), int(m.group(2)))
                self.assertNotIn(key, seen)
                seen[key] = True
                # one connection's lines stay in their order
                self.assertTrue(key[1] == 0 or (key[0], key[1] - 1) in seen)
            else:
                self.assertNotIn(b"CHECK_SRV", text)
        self.assertEqual(len(seen), 8 * 150)

    def test_logged_request_cannot_forge_a_line_and_an_overlong_line_ends_its_connection(self):
        svc = self.recorder_service().start()
        c = svc.connect()
        c.send(b"CHECK_SRV|a\rb\x0001.01.2026 00:00:00:  Service be stopped|")
        self.assertEqual(c.read_line(), b"CHECK_SRV|0|")  # a CR and a NUL in a field refuse it
        long_client = svc.connect()
        long_client.send_raw(b"CHECK_SRV|" + b"x" * (2 << 20) + b"\r\n")
        self.assertTrue(long_client.at_eof())
        self.assertEqual(c.ask("CHECK_SRV|"), b"CHECK_SRV|1|")  # the service goes on
        self.assertEqual(svc.stop(), 0)
        texts = svc.log_texts()
        self.assertIn(b"TCP_IP_Server: Server received command: CHECK_SRV|a\\x0Db\\x0001.01.2026 00:00:00:  "
                      b"Service be stopped|", texts)
        self.assertEqual(texts.count(b"Service be stopped"), 1)
        self.assertIn(b"TCP_IP_Server: Request line longer than 1048576 bytes; connection closed.", texts)

    def test_pause_and_continue_are_logged_and_serving_goes_on(self):
        svc = self.recorder_service().start()
        c = svc.connect()
        svc.signal(signal.SIGUSR1)
        wait_until(lambda: b"Service be stopped" in svc.log_texts())
        self.assertEqual(c.ask("CHECK_SRV|"), b"CHECK_SRV|1|")
        svc.connect().close()
        svc.signal(signal.SIGUSR2)
        wait_until(lambda: b"Service continue work" in svc.log_texts())
        self.assertEqual(svc.stop(), 0)
        texts = svc.log_texts()
        self.assertEqual(texts.index(b"Service be stopped") + 1,
                         texts.index(b"TCP_IP_Server: Server received command: CHECK_SRV|"))


if __name__ == "__main__":
    unittest.main()
