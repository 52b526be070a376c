#!/usr/bin/env python3
"""The install: `cmake --install` of the build into a fresh prefix in a
temporary folder, then

1. the files a desktop looks for: bin/cardolino, its bundle in
   share/cardolino/resources, the desktop entry in share/applications, the
   icon at 48, 64, 128 and 256 pixels in share/icons/hicolor, the AppStream
   metadata in share/metainfo; the entry runs the installed program and names
   the installed icon, the metadata names the entry;
2. Debian's validators accept them: desktop-file-validate the entry,
   `appstreamcli validate --no-net` the metadata;
3. the installed program, started from a folder far from the build (its own
   temporary one), finds its bundle: its game list shows and the game of
   LastGame opens in its window layout; SIGTERM ends it with status 0.

Usage: e2e_install.py --build <build folder> --cmake <cmake> [--keep]
Exit status 0 on success, 1 on failure, 77 when Xvfb, xdotool,
desktop-file-validate or appstreamcli is missing.
"""

import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True  # no cache folder in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_common as common  # noqa: E402

check = common.check
APP_ID = "com.vantorel.cardolino"
ICON_SIZES = (48, 64, 128, 256)
KLONDIKE_ROW = 16


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    check(head[:8] == b"\x89PNG\r\n\x1a\n" and head[12:16] == b"IHDR", "%s is no PNG picture" % path)
    return struct.unpack(">II", head[16:24])


def desktop_entry(path):
    values = {}
    with open(path, encoding="utf-8") as f:
        group = None
        for line in f:
            line = line.strip()
            if line.startswith("["):
                group = line
            elif group == "[Desktop Entry]" and "=" in line:
                key, _, value = line.partition("=")
                values[key] = value
    return values


def validate(command, what):
    result = subprocess.run(command, capture_output=True, text=True, timeout=120)
    output = (result.stdout + result.stderr).strip()
    check(result.returncode == 0, "%s rejects %s:\n%s" % (command[0], what, output))
    return output


def check_files(prefix):
    share = os.path.join(prefix, "share")
    program = os.path.join(prefix, "bin", "cardolino")
    check(os.access(program, os.X_OK), "no program at %s" % program)
    bundle = os.path.join(share, "cardolino", "resources")
    for name in ("Klondike.ui", "LargeKlondike.ui", "Border.png", "Border.argb", "Back1.png", "Deal.wav",
                 os.path.join("Cardolino! Help", "cardback.html")):
        check(os.path.isfile(os.path.join(bundle, name)), "the installed bundle has no %s" % name)

    entry_path = os.path.join(share, "applications", APP_ID + ".desktop")
    check(os.path.isfile(entry_path), "no desktop entry at %s" % entry_path)
    validate(["desktop-file-validate", entry_path], "the desktop entry")
    entry = desktop_entry(entry_path)
    check(entry.get("Type") == "Application", "the desktop entry is of type %r" % entry.get("Type"))
    check(entry.get("Exec", "").split()[:1] == ["cardolino"], "the desktop entry runs %r" % entry.get("Exec"))
    icon = entry.get("Icon", "")
    for size in ICON_SIZES:
        path = os.path.join(share, "icons", "hicolor", "%dx%d" % (size, size), "apps", icon + ".png")
        check(os.path.isfile(path), "no %d-pixel icon %r at %s" % (size, icon, path))
        check(png_size(path) == (size, size), "the %d-pixel icon is %dx%d" % ((size,) + png_size(path)))

    info_path = os.path.join(share, "metainfo", APP_ID + ".metainfo.xml")
    check(os.path.isfile(info_path), "no AppStream metadata at %s" % info_path)
    validate(["appstreamcli", "validate", "--no-net", info_path], "the AppStream metadata")
    root = ET.parse(info_path).getroot()
    check(root.findtext("id") == APP_ID, "the metadata's id is %r" % root.findtext("id"))
    launchable = root.find("launchable[@type='desktop-id']")
    check(launchable is not None and launchable.text == os.path.basename(entry_path),
          "the metadata does not name the desktop entry %s" % os.path.basename(entry_path))
    for part in ("name", "summary", "description", "content_rating", "releases/release", "categories/category"):
        check(root.find(part) is not None, "the metadata has no %s" % part)
    return program


def run_installed(program, top):
    """The installed program, started in a folder of its own: the list and
    Klondike (LastGame) show; SIGTERM."""
    home = os.path.join(top, "home")
    runtime = os.path.join(top, "runtime")
    os.makedirs(os.path.join(home, ".config"))
    os.makedirs(runtime, mode=0o700)
    common.set_ini_value(os.path.join(home, ".config", "com.vantorel.cardolino.ini"), "Preferences", "LastGame",
                         KLONDIKE_ROW)
    display = common.Display(top)
    program_run = None
    try:
        env = common.program_environment(home, runtime, display.name, top)
        x = common.X(display.name)
        cwd = os.getcwd()
        os.chdir(top)
        try:
            program_run = common.Program(program, env, top, 1)
        finally:
            os.chdir(cwd)
        common.wait_window(x, program_run, r"^Cardolino!$", "the game list window")
        common.wait_window(x, program_run, r"^Klondike($| )", "the Klondike window from the installed bundle")
        program_run.proc.send_signal(signal.SIGTERM)
        program_run.wait_exit("SIGTERM")
    except common.Failure:
        if program_run:
            program_run.kill()
            sys.stderr.write("---- program output ----\n%s\n" % program_run.output())
        raise
    finally:
        display.close()


def main(argv):
    args = argv[1:]
    options = {}
    for flag in ("--build", "--cmake"):
        if flag in args:
            i = args.index(flag)
            options[flag] = args[i + 1]
            del args[i:i + 2]
    keep = "--keep" in args
    if "--build" not in options or "--cmake" not in options:
        sys.stderr.write(__doc__)
        return 2
    for tool in ("Xvfb", "xdotool", "desktop-file-validate", "appstreamcli"):
        if not shutil.which(tool):
            sys.stderr.write("%s is missing (tools/setup-deps.sh installs it)\n" % tool)
            return 77
    build = os.path.abspath(options["--build"])
    top = tempfile.mkdtemp(prefix="cardolino-e2e-install-")
    check(os.path.commonpath([top, build]) != build, "the temporary folder lies inside the build")
    failed = False
    try:
        prefix = os.path.join(top, "prefix")
        result = subprocess.run([options["--cmake"], "--install", build, "--prefix", prefix], capture_output=True,
                                text=True, timeout=300)
        check(result.returncode == 0, "cmake --install failed:\n%s%s" % (result.stdout, result.stderr))
        program = check_files(prefix)
        run_installed(program, top)
        print("ok: installed in %s, the validators accept the desktop entry and the metadata, the installed program "
              "found its bundle" % prefix)
    except common.Failure as failure:
        failed = True
        print("FAIL: %s" % failure)
    print("e2e: %d passed, %d failed" % (0 if failed else 1, 1 if failed else 0))
    return common.finish_runs(top, failed, keep)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
