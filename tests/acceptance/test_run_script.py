"""./run.sh as a newcomer meets it, in a clean environment: a copy of the script and of its
helpers in scripts/ runs with stubs in front of PATH for the package tools, sudo, id and cmake,
which record every call, so that nothing is installed or built. Where the programs are started,
the built sennavar and storage plug-in are copied into the copy's build folder, and Flowsmith is a
stub that records its start and what the service answered it."""
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import unittest

SENNAVAR = os.environ.get("SENNAVAR", "")
OMBRITH = os.environ.get("OMBRITH_PLUGIN", "")

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
# What the stubs do: dpkg-query says a package is installed unless $STUB_MISSING names it, id
# gives $STUB_UID, cmake fails (the build ends there), apt-get and sudo succeed.
STUBS = {
    "dpkg-query": 'for p in $STUB_MISSING; do [ "$p" = "${!#}" ] && exit 1; done; echo "install ok installed"',
    "id": 'echo "$STUB_UID"',
    "cmake": "exit ${STUB_CMAKE_STATUS:-1}",
    "apt-get": "exit 0",
    "sudo": "exit 0",
}
RUN_PACKAGES = ["cmake", "qt6-base-dev", "qt6-multimedia-dev", "libpugixml-dev"]  # in the script's order
TEST_PACKAGES = ["libgtest-dev", "libgmock-dev", "libbenchmark-dev", "clang", "libclang-rt-dev",
                 "pulseaudio", "xvfb", "python3"]
WINDOW_ARGS = [[], ["flowsmith"], ["parlowen"], ["quintaro"]]
# Flowsmith's stand-in: records its start and the greeting of the service on the port run.sh used.
FLOWSMITH_STUB = """#!/bin/bash
echo "flowsmith $*" >> "$STUB_CALLS"
exec 3<>/dev/tcp/127.0.0.1/$VQZ_SERVICE_PORT && IFS= read -r line <&3 && echo "greeting ${line%$'\\r'}" >> "$STUB_CALLS"
"""


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class RunScriptTest(unittest.TestCase):
    def prepare(self, root, display=None, uid=1000, missing=(), programs=None, extra=()):
        """The copy of the script in root with its stubs: its run.sh, its bin folder, the
        environment to run it in and the file the stubs record their calls in. programs maps
        paths under build/release/bin to the files copied there, and makes cmake succeed."""
        tree = os.path.join(root, "tree")
        os.makedirs(os.path.join(tree, "scripts"))
        for name in ("run.sh", os.path.join("scripts", "install-deps"), os.path.join("scripts", "await-listener")):
            shutil.copy2(os.path.join(SOURCE, name), os.path.join(tree, name))
        bin_dir = os.path.join(tree, "build", "release", "bin")
        for name, source in (programs or {}).items():
            os.makedirs(os.path.dirname(os.path.join(bin_dir, name)), exist_ok=True)
            shutil.copy2(source, os.path.join(bin_dir, name))
        stubs = os.path.join(root, "stubs")
        os.makedirs(stubs)
        calls = os.path.join(root, "calls")
        for name, body in STUBS.items():
            path = os.path.join(stubs, name)
            with open(path, "w") as f:
                f.write('#!/bin/bash\necho "%s $*" >> "$STUB_CALLS"\n%s\n' % (name, body))
            os.chmod(path, 0o755)
        env = {"PATH": stubs + ":/usr/bin:/bin", "HOME": root, "STUB_CALLS": calls,
               "STUB_UID": str(uid), "STUB_MISSING": " ".join(missing)}
        if display:
            env["DISPLAY"] = display
        if programs is not None:
            env["STUB_CMAKE_STATUS"] = "0"
            with open(os.path.join(bin_dir, "flowsmith"), "w") as f:
                f.write(FLOWSMITH_STUB)
            os.chmod(os.path.join(bin_dir, "flowsmith"), 0o755)
        env.update({k: v for k, v in os.environ.items() if k.endswith("SAN_OPTIONS")})
        env.update(dict(extra))
        return os.path.join(tree, "run.sh"), bin_dir, env, calls

    @staticmethod
    def log_texts(bin_dir):
        """The texts of the copied sennavar's log lines."""
        with open(os.path.join(bin_dir, "Logs", "VorazAru.log"), "rb") as f:
            return [line.split(b":  ", 1)[1] for line in f.read().split(b"\r\n")[:-1]]

    def run_script(self, args, display=None, uid=1000, missing=(), programs=None, extra=(), log=None):
        """The exit code, stderr and the stubs' calls ("name arg...") of one run (see prepare);
        log, a list, receives the texts of the copied sennavar's log lines."""
        with tempfile.TemporaryDirectory(prefix="run-sh-") as root:
            script, bin_dir, env, calls = self.prepare(root, display, uid, missing, programs, extra)
            done = subprocess.run(["bash", script] + args, env=env, cwd=root,
                                  stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
            try:
                with open(calls) as f:
                    made = f.read().splitlines()
            except FileNotFoundError:
                made = []
            if log is not None:
                log.extend(self.log_texts(bin_dir))
            return done.returncode, done.stderr.decode(), made

    def test_a_window_program_without_a_display_ends_first_saying_how_to_run_it_under_xvfb(self):
        for args in WINDOW_ARGS:
            with self.subTest(args=args):
                code, err, calls = self.run_script(args, missing=RUN_PACKAGES + TEST_PACKAGES)
                self.assertEqual(code, 1)
                self.assertEqual(calls, [])  # no package looked up, nothing built
                self.assertIn("needs a display", err)
                self.assertIn(" ".join(["xvfb-run -a ./run.sh"] + args) + "\n", err)
                self.assertIn("DISPLAY=:99 ./run.sh", err)

    def test_missing_packages_for_building_and_running_are_named_and_nothing_is_asked_or_built(self):
        for args, display in ([[], ":5"], [["sennavar"], None]):
            with self.subTest(args=args):
                code, err, calls = self.run_script(args, display=display, missing=RUN_PACKAGES + TEST_PACKAGES)
                self.assertEqual(code, 1)
                self.assertIn("missing packages: " + " ".join(RUN_PACKAGES) + "\n", err)
                self.assertIn("sudo apt-get install " + " ".join(RUN_PACKAGES) + "\n", err)
                for package in TEST_PACKAGES:
                    self.assertNotIn(package, err)
                self.assertEqual({c.split()[0] for c in calls}, {"dpkg-query", "id"})

    def test_test_tools_missing_ask_for_nothing_and_the_build_leaves_the_tests_out(self):
        code, _, calls = self.run_script([], display=":5", missing=TEST_PACKAGES)
        self.assertNotEqual(code, 0)  # the stub cmake fails
        self.assertEqual([c.split()[0] for c in calls if not c.startswith("dpkg-query")], ["cmake"])
        self.assertIn("-DVQZ_WITH_TESTS=OFF", calls[-1].split())
        self.assertIn("-DVQZ_WITH_BENCH=OFF", calls[-1].split())

    def test_as_root_it_installs_only_the_missing_packages_for_building_and_running(self):
        code, _, calls = self.run_script(["sennavar"], uid=0, missing=["qt6-base-dev"] + TEST_PACKAGES)
        self.assertNotEqual(code, 0)
        rest = [c for c in calls if not c.startswith("dpkg-query")]
        self.assertEqual(rest[:3], ["id -u", "apt-get update -qq",
                                    "apt-get install -y -qq --no-install-recommends qt6-base-dev"])
        self.assertTrue(rest[3].startswith("cmake "))

    def test_a_sound_server_is_asked_for_unless_pulseaudio_or_pipewires_pulseaudio_service_is_there(self):
        cases = [  # missing packages, what run.sh says is missing
            (["pulseaudio", "pipewire-pulse"], "missing packages: pulseaudio\n"),
            (["pulseaudio"], None),
            (["pipewire-pulse"], None),
        ]
        for missing, said in cases:
            with self.subTest(missing=missing):
                code, err, calls = self.run_script(["sennavar"], missing=missing)
                if said:
                    self.assertEqual(code, 1)
                    self.assertIn(said, err)
                else:
                    self.assertNotIn("missing packages", err)
                    self.assertTrue(calls[-1].startswith("cmake "))

    def test_flowsmith_starts_once_the_service_listens_and_its_close_stops_the_service(self):
        port = free_port()
        log = []
        code, err, calls = self.run_script([], display=":5", extra={"VQZ_SERVICE_PORT": str(port)}, log=log,
                                           programs={"sennavar": SENNAVAR, "Plugins/Ombrith.so": OMBRITH})
        self.assertEqual(code, 0, err)
        self.assertEqual(calls[-2:], ["flowsmith ", "greeting Client connected..."])
        self.assertIn(b"Final shut-off", log)
        self.assertEqual(log[-1], b"Service be stopped")

    def test_a_service_that_ends_at_once_is_said_and_flowsmith_is_not_started(self):
        with socket.socket() as taken:
            taken.bind(("127.0.0.1", 0))
            taken.listen()
            cases = [  # what is copied, the port, what sennavar says
                ({"sennavar": SENNAVAR, "Plugins/Ombrith.so": OMBRITH}, taken.getsockname()[1],
                 "Could not bind socket on port %d" % taken.getsockname()[1]),
                ({"sennavar": SENNAVAR}, free_port(), "Cannot load the storage plug-in: "),
            ]
            for programs, port, reason in cases:
                with self.subTest(reason=reason):
                    code, err, calls = self.run_script([], display=":5", programs=programs,
                                                       extra={"VQZ_SERVICE_PORT": str(port)})
                    self.assertEqual(code, 1)
                    self.assertNotIn("flowsmith ", calls)
                    self.assertIn("sennavar: " + reason, err)
                    self.assertIn("run.sh: sennavar ended at once (exit status 1), so Flowsmith is not started.\n", err)
                    self.assertIn("VQZ_SERVICE_PORT=4444 ./run.sh sennavar\n", err)
                    self.assertIn("./run.sh flowsmith starts", err)

    def test_the_service_alone_says_where_it_listens_and_where_its_log_is_and_stops_on_a_signal(self):
        for signal_name in ("SIGTERM", "SIGINT", "SIGHUP"):
            with self.subTest(signal=signal_name), tempfile.TemporaryDirectory(prefix="run-sh-") as root:
                port = free_port()
                script, bin_dir, env, _ = self.prepare(root, programs={"sennavar": SENNAVAR,
                                                                      "Plugins/Ombrith.so": OMBRITH},
                                                       extra={"VQZ_SERVICE_PORT": str(port)})
                with subprocess.Popen(["bash", script, "sennavar"], env=env, cwd=root, stdin=subprocess.DEVNULL,
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE) as run:
                    try:
                        # The line comes once the service listens: it can be connected to then.
                        said = run.stdout.readline().decode()
                        log = os.path.join(bin_dir, "Logs", "VorazAru.log")
                        self.assertEqual(said, "run.sh: sennavar listens on port %d; its log is %s (Windows-1251: "
                                               "iconv -f cp1251 \"%s\"). Ctrl+C stops it.\n" % (port, log, log))
                        with socket.create_connection(("127.0.0.1", port)) as client:
                            self.assertEqual(client.makefile("rb").readline(), b"Client connected...\r\n")
                        run.send_signal(getattr(signal, signal_name))
                        self.assertEqual(run.wait(timeout=60), 0, run.stderr.read().decode())
                    finally:
                        if run.poll() is None:
                            run.kill()
                self.assertEqual(self.log_texts(bin_dir)[-1], b"Service be stopped")

    def test_the_programs_configure_without_the_test_and_benchmark_packages(self):
        # What run.sh configures, with GoogleTest, Google Benchmark and Python hidden as if
        # they were not installed. Configuring builds nothing.
        with tempfile.TemporaryDirectory(prefix="run-sh-build-") as build:
            done = subprocess.run(
                ["cmake", "-S", SOURCE, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                 "-DVQZ_WITH_TESTS=OFF", "-DVQZ_WITH_BENCH=OFF", "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON",
                 "-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON", "-DCMAKE_DISABLE_FIND_PACKAGE_Python3=ON"],
                capture_output=True, timeout=240)
            self.assertEqual(done.returncode, 0, done.stderr.decode())


if __name__ == "__main__":
    unittest.main()
