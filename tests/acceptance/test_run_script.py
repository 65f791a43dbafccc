"""./run.sh as a newcomer meets it, in a clean environment: a copy of the script and of
scripts/install-deps runs with stubs in front of PATH for the package tools, sudo, id and cmake,
which record every call, so that nothing is installed or built."""
import os
import shutil
import subprocess
import tempfile
import unittest

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
# What the stubs do: dpkg-query says a package is installed unless $STUB_MISSING names it, id
# gives $STUB_UID, cmake fails (the build ends there), apt-get and sudo succeed.
STUBS = {
    "dpkg-query": 'for p in $STUB_MISSING; do [ "$p" = "${!#}" ] && exit 1; done; echo "install ok installed"',
    "id": 'echo "$STUB_UID"',
    "cmake": "exit 1",
    "apt-get": "exit 0",
    "sudo": "exit 0",
}
RUN_PACKAGES = ["cmake", "qt6-base-dev", "qt6-multimedia-dev", "libpugixml-dev"]  # in the script's order
TEST_PACKAGES = ["libgtest-dev", "libgmock-dev", "libbenchmark-dev", "clang", "libclang-rt-dev",
                 "pulseaudio", "xvfb", "python3"]
WINDOW_ARGS = [[], ["flowsmith"], ["parlowen"], ["quintaro"]]


class RunScriptTest(unittest.TestCase):
    def run_script(self, args, display=None, uid=1000, missing=()):
        """The exit code, stderr and the stubs' calls ("name arg...") of one run."""
        with tempfile.TemporaryDirectory(prefix="run-sh-") as root:
            tree = os.path.join(root, "tree")
            os.makedirs(os.path.join(tree, "scripts"))
            for name in ("run.sh", os.path.join("scripts", "install-deps")):
                shutil.copy2(os.path.join(SOURCE, name), os.path.join(tree, name))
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
            done = subprocess.run(["bash", os.path.join(tree, "run.sh")] + args, env=env, cwd=root,
                                  stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
            try:
                with open(calls) as f:
                    made = f.read().splitlines()
            except FileNotFoundError:
                made = []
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
