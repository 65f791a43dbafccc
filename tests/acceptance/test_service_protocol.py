"""The command dispatcher of sennavar against the recording test plug-in: request grammar,
field conversion, reply forms, log lines, the plug-in scan and SET_ADAPTER."""
import os
import threading
import unittest

from sennavar_harness import NO_PLUGIN_LIBRARY, RECORDER, UNREACHABLE_DEPENDENCY_PLUGIN, ServiceTest, wait_until

RECV = b"TCP_IP_Server: Server received command: "


def ini_text(svc):
    with open(os.path.join(svc.home, "Adapter.ini"), "rb") as f:
        return f.read().decode("cp1251")


class DispatcherTest(ServiceTest):
    def recorder_service(self, env=None, settings=None, plugins=None):
        return self.service(plugins=plugins or {"Ombrith.so": RECORDER}, settings=settings, env=env).start()

    def test_request_grammar(self):
        svc = self.recorder_service()
        c = svc.connect()
        for line in ("CHECK_SRV|", "CHECK_SRV", "CHECK_SRV|x|y|"):
            self.assertEqual(c.ask(line), b"CHECK_SRV|1|", line)
        self.assertEqual(c.ask("SRV_CONNECT|"), b"SRV_CONNECT|1|")
        # Unknown names, lower case and a blank before the bar get no reply; nor does an empty
        # line, which is not logged either. The connection stays open.
        for line in ("check_srv|", "CHECK_SRV |", "NO_SUCH|1|", ""):
            c.send(line)
            self.assertTrue(c.expect_silence(), line)
        self.assertEqual(c.ask("CHECK_SRV|after|"), b"CHECK_SRV|1|")
        self.assertEqual(c.ask("SRV_DISCONNECT|"), b"SRV_DISCONNECT|1|")
        self.assertTrue(c.at_eof())
        texts = svc.log_texts()
        for line in (b"check_srv|", b"CHECK_SRV |", b"NO_SUCH|1|"):
            self.assertIn(RECV + line, texts)
        self.assertNotIn(RECV, texts)
        self.assertNotIn(RECV.rstrip(), texts)

    def test_integer_fields_that_do_not_convert(self):
        svc = self.recorder_service()
        c = svc.connect()
        self.assertEqual(c.ask("CONNECT_DB|h|u|p|d|1|"), b"CONNECT_DB|1|")
        self.assertEqual(c.ask("INS_SESSION|1|a|b|c|d|e|t|"), b"INS_SESSION|1|")
        for line, reply in (("DELETE_SESSION|abc|", b"DELETE_SESSION|0|"), ("GET_SESS_INFO|", b"GET_SESS_INFO|0|"),
                            ("GET_SESS_INFO|99999999999|", b"GET_SESS_INFO|0|"),
                            ("INS_EVENT|1|2|3|info|t|", b"INS_EVENT|1|")):
            self.assertEqual(c.ask(line), reply, line)
        # INS_SESSION and INS_EVENT end the connection without a reply; its handle is released,
        # and the log says which command, field and peer, before the connection's end.
        for line, field in (("INS_SESSION|abc|a|b|c|d|e|t|", b'field 2 (session type) "abc"'),
                            ("INS_EVENT|1|x|3|info|t|", b'field 3 (event type) "x"'),
                            ("INS_EVENT|1|2||info|t|", b'field 4 (code) ""')):
            with self.subTest(line=line):
                d = svc.connect()
                peer = ("%s:%d" % d.sock.getsockname()).encode()
                self.assertEqual(d.ask("CONNECT_DB|h|u|p|d|1|"), b"CONNECT_DB|2|")
                d.send(line)
                self.assertTrue(d.at_eof())
                self.assertEqual(d.buf, b"")
                wait_until(lambda: svc.calls()[-1] == "_Disconnect 2")
                wait_until(lambda: svc.log_texts()[-1] == b"TCP_IP_Server: Client disconnected.")
                texts = svc.log_texts()
                self.assertEqual(texts[-3:-1], [
                    RECV + line.encode(),
                    b"TCP_IP_Server: " + line.split("|")[0].encode() + b" ends the connection without a reply: " +
                    field + b" is no 32-bit integer; peer " + peer + b"."])
        self.assertEqual(c.ask("CHECK_SRV|"), b"CHECK_SRV|1|")

    def test_a_field_holding_nul_or_cr_refuses_the_request_whether_the_command_reads_it_or_not(self):
        svc = self.recorder_service()
        c = svc.connect()
        self.assertEqual(c.ask("CONNECT_DB|h|u|p|d|1|"), b"CONNECT_DB|1|")
        self.assertEqual(c.ask("INS_SESSION|1|a|b|c|d|e|t|"), b"INS_SESSION|1|")
        calls = svc.calls()
        refused = b"TCP_IP_Server: %s refused: field %d %s holds %s; nothing was passed on."
        for line, logged in (
                (b"INS_EVENT|1|2|0|x|t|\0extra|", refused % (b"INS_EVENT", 7, b"(not read by INS_EVENT)", b"a NUL byte")),
                (b"INS_EVENT|1|2|0|x\0|t|", refused % (b"INS_EVENT", 5, b"(info)", b"a NUL byte")),
                (b"INS_EVENT|1|2|0|x\ry|t|", refused % (b"INS_EVENT", 5, b"(info)", b"a CR")),
                (b"GET_ALL_SESSIONS|\0|", refused % (b"GET_ALL_SESSIONS", 2, b"(not read by GET_ALL_SESSIONS)",
                                                      b"a NUL byte")),
                (b"CHECK_SRV|x|\0|", refused % (b"CHECK_SRV", 3, b"(not read by CHECK_SRV)", b"a NUL byte"))):
            with self.subTest(line=line):
                self.assertEqual(c.ask(line), line.split(b"|")[0] + b"|0|")
                self.assertEqual(svc.log_texts()[-1], logged)
        # Nothing reached the plug-in, and the connection goes on.
        self.assertEqual(svc.calls(), calls)
        self.assertEqual(c.ask("INS_EVENT|1|2|0|x|t|extra|"), b"INS_EVENT|1|")

    def test_replies_of_the_plugin_calls(self):
        svc = self.recorder_service()
        c = svc.connect()
        self.assertEqual(c.ask("GET_DLL_INFO|"), b"GET_DLL_INFO|Recorder 1.0|")
        self.assertEqual(c.ask("CONNECT_DB|host|user|s3cret|db|1|"), b"CONNECT_DB|1|")
        self.assertEqual(c.ask("INS_SESSION|1|a|b|c|d|e|t|"), b"INS_SESSION|1|")
        # The plug-in's line break never reaches the wire.
        self.assertEqual(c.ask("GET_SESS_INFO|1|"), b"GET_SESS_INFO|<Session_1><ID>1</ID></Session_1>|")
        self.assertEqual(c.ask("GET_SESS_INFO|2|"), b"GET_SESS_INFO||")
        self.assertEqual(c.ask("GET_QUERY_SESSIONS|1||||||||"), b'GET_QUERY_SESSIONS|<LogFile id="-1"/>|')
        self.assertEqual(c.ask("GET_QUERY_SESSIONS|1|||||||12|"), b'GET_QUERY_SESSIONS|<LogFile id="12"/>|')
        self.assertEqual(c.ask("GET_OPTIONS|"), b"GET_OPTIONS|NoModem|COM1|C:\\|C:\\|")
        self.assertEqual(c.ask("SET_OPTIONS|m|c|w|t|"), b"SET_OPTIONS|1|")
        # A failure that escapes the plug-in gives the failure reply; the connection goes on.
        self.assertEqual(c.ask("DELETE_ALL_SESSION|"), b"DELETE_ALL_SESSION|0|")
        self.assertEqual(c.ask("DELETE_SESSION|1|"), b"DELETE_SESSION|1|")
        self.assertEqual(c.ask("DISCONNECT_DB|"), b"DISCONNECT_DB|1|")
        self.assertEqual(c.ask("INS_SESSION|1|a|b|c|d|e|t|"), b"INS_SESSION|0|")
        texts = svc.log_texts()
        self.assertIn(RECV + b"CONNECT_DB|host|user|***|db|1|", texts)
        self.assertFalse(any(b"s3cret" in t for t in texts))
        self.assertIn(b"TCP_IP_Server: Command proceeded with : ObjectID = 1 DLLentry: 1", texts)
        self.assertIn(b'TCP_IP_Server: Command proceeded with result: <LogFile id="12"/>', texts)
        self.assertIn(b"TCP_IP_Server: Command proceeded with : ObjectID = 11", texts)
        self.assertIn(b"TCP_IP_Server: Command proceeded with DLL result = NoModem|COM1|C:\\|C:\\|", texts)

    def test_plugin_scan_counts_the_names_it_sends_and_logs_each_entry_left_out_once(self):
        svc = self.recorder_service(env={"VQZ_TEST_PLUGIN_NAME": "Rec|or=der[1]\x01"},
                                    plugins={"Ombrith.so": RECORDER, "Second.SO": RECORDER, "Bare.so": NO_PLUGIN_LIBRARY})
        os.mkdir(os.path.join(svc.plugins_dir, "folder.so"))
        for name, data in (("junk.so", b"not a library"), (".hidden.so", b""), ("readme.txt", b""),
                           ("a=b.so", b"")):
            with open(os.path.join(svc.plugins_dir, name), "wb") as f:
                f.write(data)
        c = svc.connect()
        reply = b"GET_BASE_PLUGINS|2|Recorder1\x01|Recorder1\x01|"
        self.assertEqual(c.ask("GET_BASE_PLUGINS|"), reply)
        self.assertIn("[DB]\r\nRecorder1\x01=Second.SO\r\n", ini_text(svc))
        # Scans at once on several connections each use a module handle of their own.
        replies = []

        def scan():
            d = svc.connect()
            for _ in range(10):
                replies.append(d.ask("GET_BASE_PLUGINS|"))

        threads = [threading.Thread(target=scan) for _ in range(4)]
        for t in threads:
            t.start()
        for t in threads:
            t.join(60)
        self.assertEqual(replies, [reply] * 40)
        self.assertEqual(c.ask("GET_DLL_INFO|"), b"GET_DLL_INFO|Rec|or=der[1]\x01|")
        texts = svc.log_texts()
        self.assertIn(b"TCP_IP_Server: Try for getting Info from : Ombrith.so", texts)
        # Each entry left out is logged once with its reason, however often the scan runs.
        left_out = sorted(t for t in texts if t.startswith(b"TCP_IP_Server: GET_BASE_PLUGINS leaves out "))
        self.assertEqual(len(left_out), 4, left_out)
        for line, why in zip(left_out, [rb'Bare\.so: it exports no "_GetDllInfo", so it gives no display name',
                                        rb"a=b\.so: its file name cannot stand in Adapter\.ini",
                                        rb"folder\.so: it does not load: .*/Plugins/folder\.so: .+",
                                        rb"junk\.so: it does not load: .*/Plugins/junk\.so: .+"]):
            self.assertRegex(line, rb"\ATCP_IP_Server: GET_BASE_PLUGINS leaves out " + why + rb"\Z")

    def test_set_adapter_without_reload_changes_two_settings_only(self):
        svc = self.recorder_service()
        c = svc.connect()
        self.assertEqual(c.ask("GET_ADAPTER|"), b"GET_ADAPTER|VAV Avevud 1.0|127.0.0.1|3306|")
        self.assertEqual(c.ask("SET_ADAPTER|Other|10.0.0.9|5555|0|"), b"SET_ADAPTER|1|")
        self.assertEqual(c.ask("GET_ADAPTER|"), b"GET_ADAPTER|VAV Avevud 1.0|10.0.0.9|5555|")
        # The address and port take effect at the next start.
        self.assertEqual(c.ask("CONNECT_DB|h|u|p|d|1|"), b"CONNECT_DB|1|")
        self.assertEqual(svc.calls()[-1], "_Init 127.0.0.1|u|p|MyBase|3306 -> 1")
        self.assertEqual(ini_text(svc), "[Adapter]\r\nIP DB=10.0.0.9\r\nPort DB=5555\r\n")
        self.assertIn(b"TCP_IP_Server: Changing Adapter options. New Applying by command: SET_ADAPTER|Other|10.0.0.9|5555|0|",
                      svc.log_texts())

    def test_set_adapter_reload_answers_then_closes_everyone_and_serves_the_new_plugin(self):
        settings = "[Adapter]\r\nName DB=First\r\n[DB]\r\nFirst=First.so\r\nRecorder 1.0=Second.so\r\n"
        svc = self.recorder_service(settings=settings, plugins={"First.so": RECORDER, "Second.so": RECORDER})
        other = svc.connect()
        self.assertEqual(other.ask("CONNECT_DB|h|u|p|d|1|"), b"CONNECT_DB|1|")
        idle = svc.connect()
        c = svc.connect()
        self.assertEqual(c.ask("CONNECT_DB|h|u|p|d|1|"), b"CONNECT_DB|2|")
        self.assertEqual(c.ask("SET_ADAPTER|Recorder 1.0|10.0.0.1|1234||"), b"SET_ADAPTER|1|")
        for client in (c, other, idle):
            self.assertTrue(client.at_eof())
        wait_until(lambda: b"TCP_IP_Server: Server trying coming up." in svc.log_texts())
        n = svc.connect()
        self.assertEqual(n.ask("GET_ADAPTER|"), b"GET_ADAPTER|Recorder 1.0|10.0.0.1|1234|")
        self.assertEqual(n.ask("CONNECT_DB|h|u|p|d|1|"), b"CONNECT_DB|1|")
        # Both handles went back to the first plug-in before it was unloaded; the second one's
        # table starts empty.
        calls = svc.calls()
        self.assertEqual(sorted(calls[:-1]), sorted(["_Init 127.0.0.1|u|p|MyBase|3306 -> 1",
                                                     "_Init 127.0.0.1|u|p|MyBase|3306 -> 2",
                                                     "_Disconnect 1", "_Disconnect 2", "_Disconnect 0",
                                                     "_Disconnect 0"]))
        self.assertEqual(calls[-1], "_Init 127.0.0.1|u|p|MyBase|3306 -> 1")
        texts = svc.log_texts()
        i = texts.index(b"TCP_IP_Server: Changing Adapter Database. New Applying : Second.so")
        self.assertEqual(texts[i - 3:i].count(b"TCP_IP_Server: Client disconnected."), 3)
        self.assertEqual(texts[i + 1], b"TCP_IP_Server: Server trying coming up.")
        self.assertEqual(svc.stop(), 0)

    def test_a_switch_that_cannot_be_made_is_refused_and_the_plugin_goes_on_serving(self):
        settings = ("[DB]\r\nGone=Missing.so\r\nText=Text.so\r\nBare=Bare.so\r\nNeedy=Needy.so\r\n"
                    "x\rname=Ombrith.so\r\nOther 2.0=Other.so\r\n")
        svc = self.recorder_service(settings=settings, plugins={
            "Ombrith.so": RECORDER, "Other.so": RECORDER, "Bare.so": NO_PLUGIN_LIBRARY,
            "Needy.so": UNREACHABLE_DEPENDENCY_PLUGIN})
        with open(os.path.join(svc.plugins_dir, "Text.so"), "wb") as f:
            f.write(b"no library\n" * 20)
        other = svc.connect()
        self.assertEqual(other.ask("CONNECT_DB|h|u|p|d|1|"), b"CONNECT_DB|1|")
        c = svc.connect()
        cases = [  # the display name asked for, why the switch cannot be made
            ("Gone", rb"/Plugins/Missing\.so: cannot open shared object file: No such file or directory"),
            ("Text", rb"/Plugins/Text\.so: invalid ELF header"),
            ("Bare", rb'/Plugins/Bare\.so: exports no "_Init", so it is no storage plug-in'),
            ("Needy", rb"libvqz_test_dependency\.so: cannot open shared object file: No such file or directory"),
            # A NUL or a CR is refused in every request field, before the switch is judged.
            ("x\rname", rb"\ATCP_IP_Server: SET_ADAPTER refused: field 2 \(plug-in name\) holds a CR; nothing "
                        rb"was passed on\.\Z"),
            ("x\0name", rb"\ATCP_IP_Server: SET_ADAPTER refused: field 2 \(plug-in name\) holds a NUL byte; nothing "
                        rb"was passed on\.\Z"),
            # A name no plug-in carries: section DB gives it no file and the default file's
            # plug-in carries another name; or section DB gives a file whose plug-in does.
            ("Nope 1.0", rb'the plug-in of the name "Nope 1\.0" would be Ombrith\.so \(section DB names no file for '
                         rb'it in Adapter\.ini\), which carries "Recorder 1\.0"; GET_BASE_PLUGINS records the file of '
                         rb'each name a plug-in in Plugins carries'),
            ("Other 2.0", rb'the plug-in of the name "Other 2\.0" would be Other\.so \(section DB of Adapter\.ini\), '
                          rb'which carries "Recorder 1\.0"; GET_BASE_PLUGINS records .*'),
        ]
        for name, why in cases:
            with self.subTest(name=name):
                self.assertEqual(c.ask("SET_ADAPTER|%s|10.0.0.1|1234|1|" % name), b"SET_ADAPTER|0|")
                refusal = svc.log_texts()[-1]
                if not why.startswith(rb"\A"):
                    why = rb"\ATCP_IP_Server: Changing Adapter Database refused: .*" + why + \
                        rb"; Ombrith\.so goes on serving\.\Z"
                self.assertRegex(refusal, why)
                # Nothing was changed, nobody was disconnected, and both connections are served.
                self.assertEqual(ini_text(svc), settings)
                self.assertEqual(c.ask("GET_ADAPTER|"), b"GET_ADAPTER|VAV Avevud 1.0|127.0.0.1|3306|")
                self.assertEqual(other.ask("INS_SESSION|1|a|b|c|d|e|t|")[:12], b"INS_SESSION|")
                self.assertNotEqual(other.ask("INS_SESSION|1|a|b|c|d|e|t|"), b"INS_SESSION|0|")
        self.assertEqual(svc.calls(), ["_Init 127.0.0.1|u|p|MyBase|3306 -> 1"])
        self.assertTrue(svc.listening())

    def test_settings_holding_cr_or_nul_are_refused_and_nothing_is_written(self):
        svc = self.recorder_service()
        c = svc.connect()
        self.assertEqual(c.ask("SET_ADAPTER|Other|10.0.0.9|5555|0|"), b"SET_ADAPTER|1|")
        before = ini_text(svc)
        nul = b"TCP_IP_Server: SET_ADAPTER refused: field %d (%s) holds a NUL byte; nothing was passed on."
        cr = b"TCP_IP_Server: SET_ADAPTER refused: field 3 (database address) holds a CR; nothing was passed on."
        for line, logged in [("SET_ADAPTER|Other|a\rb|5555|0|", cr),
                             ("SET_ADAPTER|Other|a\0b|5555|0|", nul % (3, b"database address")),
                             ("SET_ADAPTER|Other|10.0.0.9|55\x0055|0|", nul % (4, b"database port")),
                             ("SET_ADAPTER|Recorder 1.0|\0|5555|1|", nul % (3, b"database address"))]:
            with self.subTest(line=line):
                self.assertEqual(c.ask(line), b"SET_ADAPTER|0|")
                self.assertEqual(svc.log_texts()[-1], logged)
                self.assertEqual(ini_text(svc), before)
                self.assertEqual(c.ask("GET_ADAPTER|"), b"GET_ADAPTER|VAV Avevud 1.0|10.0.0.9|5555|")


if __name__ == "__main__":
    unittest.main()
