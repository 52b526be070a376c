#!/usr/bin/env python3
"""End-to-end test of Cardolino! with a custom startup sound where GStreamer
finds no plugins at all (its plugin folders point at an empty folder and its
registry at a fresh file): the media player cannot be made there, so the
program must not make one. It opens its game list window, plays the standard
startup sound instead, says so in one "Cardolino: " line on stderr, and ends
cleanly (status 0, no sanitizer report) on SIGTERM.

Usage: e2e_startup_sound.py <path to cardolino> [--keep]
Exit status 0 on success, 1 on failure, 77 when Xvfb or xdotool is missing.

The start itself (a fresh home folder, the settings file choosing the custom
sound, the program under Xvfb, a sound server of the caller's it must never
reach) is shared with e2e_packages.py: see Started.
"""

import os
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_cardolino as e2e  # noqa: E402  (the X server, xdotool and waits)

CUSTOM_STARTUP_BIT = 0x1000
DEFAULT_SOUND_MASK = 3711
FALLBACK_LINE = re.compile(r"^Cardolino: Custom startup sound .* cannot be played \(.+\); using the standard one\.$",
                           re.M)


def write_wav(path, seconds=0.2, rate=8000):
    """A short 16-bit mono PCM WAV file."""
    samples = int(rate * seconds)
    data = b"".join(struct.pack("<h", 3000 if (i % 40) < 20 else -3000) for i in range(samples))
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt ")
        f.write(struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16))
        f.write(b"data" + struct.pack("<I", len(data)) + data)


class Started:
    """One start of the program with a custom startup sound chosen; stdout
    and stderr kept apart in files of the work folder. The environment the
    test was started in names a sound server, as a player's desktop does (a
    listening socket of the work folder): the program must never reach it."""

    def __init__(self, binary, workdir, display, extra_env=None):
        callers_server = os.path.join(workdir, "callers-pulse")
        self._callers_server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self._callers_server.bind(callers_server)
        self._callers_server.listen(16)
        self._callers_server.setblocking(False)
        home = os.path.join(workdir, "home")
        runtime = os.path.join(workdir, "runtime")
        os.makedirs(os.path.join(home, ".config"), exist_ok=True)
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        sound = os.path.join(workdir, "my startup.wav")
        write_wav(sound)
        with open(os.path.join(home, ".config", "com.vantorel.cardolino.ini"), "w") as f:
            f.write("[Preferences]\nSoundMask=%d\nStartupSnd=%s\n" % (DEFAULT_SOUND_MASK | CUSTOM_STARTUP_BIT, sound))
        caller = dict(os.environ, PULSE_SERVER="unix:%s" % callers_server)
        env = e2e.program_environment(home, runtime, display.name, workdir, caller)
        env.update(extra_env or {})
        self.out_path = os.path.join(workdir, "stdout.log")
        self.err_path = os.path.join(workdir, "stderr.log")
        self._out = open(self.out_path, "wb")
        self._err = open(self.err_path, "wb")
        self.proc = subprocess.Popen([binary], env=env, stdout=self._out, stderr=self._err, stdin=subprocess.DEVNULL)
        self.x = e2e.X(display.name)

    def alive(self):
        return self.proc.poll() is None

    def stderr(self):
        if not self._err.closed:
            self._err.flush()
        with open(self.err_path, "r", errors="replace") as f:
            return f.read()

    def output(self):
        if not self._out.closed:
            self._out.flush()
        with open(self.out_path, "r", errors="replace") as f:
            return f.read() + self.stderr()

    def wait_list_window(self):
        return e2e.wait_window(self.x, self, r"^Cardolino!$", "the game list window")

    def reached_callers_server(self):
        """Whether the program has connected to the caller's sound server
        (a connection waits there until taken)."""
        try:
            self._callers_server.accept()[0].close()
            return True
        except BlockingIOError:
            return False

    def terminate(self):
        """SIGTERM; the program must end with status 0 and no sanitizer
        report, and must not have reached the caller's sound server."""
        self.proc.send_signal(signal.SIGTERM)
        try:
            rc = self.proc.wait(e2e.EXIT_TIMEOUT)
        except subprocess.TimeoutExpired:
            self.kill()
            raise e2e.Failure("the program did not end within %d s after SIGTERM" % e2e.EXIT_TIMEOUT)
        self._out.close()
        self._err.close()
        e2e.check(rc == 0, "the program ended with status %d after SIGTERM" % rc)
        e2e.check(not e2e.SANITIZER_ERRORS.search(self.output()), "the sanitizers reported errors")
        e2e.check(not self.reached_callers_server(), "the program reached the sound server of the test's caller")
        self._callers_server.close()

    def kill(self):
        if self.alive():
            self.proc.kill()
            self.proc.wait()
        self._callers_server.close()


def run_in_display(body, keep):
    """Runs body(workdir, display) with a fresh work folder and X server;
    the exit status of a test script."""
    for tool in ("Xvfb", "xdotool", "xwininfo"):
        if not shutil.which(tool):
            sys.stderr.write("%s is missing (tools/setup-deps.sh installs it)\n" % tool)
            return 77
    workdir = tempfile.mkdtemp(prefix="cardolino-e2e-")
    display = None
    try:
        display = e2e.Display(workdir)
        body(workdir, display)
    except e2e.Failure as failure:
        sys.stderr.write("FAIL: %s\n(files kept in %s)\n" % (failure, workdir))
        return 1
    finally:
        if display:
            display.close()
    if keep:
        print("files kept in %s" % workdir)
    else:
        shutil.rmtree(workdir, ignore_errors=True)
    return 0


def without_gstreamer_plugins(binary):
    def body(workdir, display):
        empty = os.path.join(workdir, "no-plugins")
        os.makedirs(empty)
        program = Started(binary, workdir, display, {
            "GST_PLUGIN_SYSTEM_PATH": empty,
            "GST_PLUGIN_SYSTEM_PATH_1_0": empty,
            "GST_PLUGIN_PATH": empty,
            "GST_PLUGIN_PATH_1_0": empty,
            "GST_REGISTRY": os.path.join(workdir, "fresh-registry.bin"),
            "GST_REGISTRY_1_0": os.path.join(workdir, "fresh-registry.bin"),
        })
        try:
            program.wait_list_window()
            # The startup sound is made once the first windows show.
            e2e.wait_for(lambda: FALLBACK_LINE.search(program.stderr()), "the fallback line on stderr", program)
            program.terminate()
        except e2e.Failure:
            program.kill()
            sys.stderr.write("---- program output ----\n%s\n" % program.output())
            raise
        err = program.stderr()
        lines = FALLBACK_LINE.findall(err)
        e2e.check(len(lines) == 1, "%d fallback lines on stderr, not one:\n%s" % (len(lines), err))
        e2e.check("GStreamer-CRITICAL" not in err, "GStreamer was handed missing elements:\n%s" % err)
        print("ok: %s" % lines[0])
    return body


def main(argv):
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    return run_in_display(without_gstreamer_plugins(os.path.abspath(argv[1])), "--keep" in argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
