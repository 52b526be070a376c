#!/usr/bin/env python3
"""Checks that tools/setup-deps.sh names every Debian package the build and
the running program use, so that a fresh machine gets them all.

Used packages are the owners (dpkg -S) of
  - the files the configure step found: the *_DIR entries of the CMake cache
    (the package configuration file each such folder was found by, <Name>
    Config.cmake and its version file; for an include folder, the header it
    was found by), and
  - every file the running program maps (/proc/PID/maps), read while it
    shows its game list under Xvfb with a custom startup sound chosen, so
    the media player and its GStreamer plugins are loaded too. GStreamer and
    Qt find only the plugins a fresh machine would have, those of the named
    packages and of what these pull in (fixed_plugins.py; Qt through the
    test build's qt.conf beside the program): a plugin that another program
    put on this machine, and the libraries it would load, are no package of
    ours.
Each must be named by the set-up script, or be pulled in by a named package
through Depends/Pre-Depends (apt-cache depends --recurse), or be essential.
The check fails with the names of the packages that are none of these.

Usage: e2e_packages.py --cache <CMakeCache.txt> --setup <setup-deps.sh> <path to cardolino>
                       [--drop PACKAGE] [--keep]
  --drop PACKAGE  check as if the set-up script did not name PACKAGE; the
                  check must then fail and name it (shows the check works)
Exit status 0 on success, 1 on failure, 77 when dpkg, apt-cache, Xvfb or
xdotool is missing.
"""

import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_cardolino as e2e  # noqa: E402
import e2e_startup_sound as startup  # noqa: E402
from fixed_plugins import base_name, have_package_tools, named_packages, pulled_in  # noqa: E402

# The header each include-folder entry of the cache is found by (CMake's
# FindOpenGL and FindVulkan, Qt's FindXKB). A new *_INCLUDE_DIR entry must be
# added here, else the check fails naming it.
INCLUDE_DIR_HEADERS = {
    "OPENGL_INCLUDE_DIR": "GL/gl.h",
    "OPENGL_EGL_INCLUDE_DIR": "EGL/egl.h",
    "OPENGL_GLX_INCLUDE_DIR": "GL/glx.h",
    "OPENGL_xmesa_INCLUDE_DIR": "GL/xmesa.h",
    "XKB_INCLUDE_DIR": "xkbcommon/xkbcommon.h",
    "Vulkan_INCLUDE_DIR": "vulkan/vulkan.h",
}
# How long the program is watched for libraries it loads late: the media
# player's GStreamer plugins are loaded after the first windows show, one
# after another, so the watch lasts until the first is mapped and then until
# WATCH_SECONDS pass with nothing new mapped (all within MEDIA_WAIT_SECONDS:
# a busy machine starts the sanitizer build slowly).
WATCH_SECONDS = 3.0
MEDIA_WAIT_SECONDS = 90.0


def essential_packages():
    result = subprocess.run(["dpkg-query", "-W", "-f", "${Package}\t${Essential}\n"], capture_output=True, text=True)
    return {line.split("\t")[0] for line in result.stdout.splitlines() if line.endswith("\tyes")}


def owners(paths):
    """{path: set of owning packages} for the paths dpkg knows. A merged /usr
    leaves some files recorded under /lib or /bin: both spellings are asked."""
    asked = {}
    for path in paths:
        asked[path] = path
        for usr, root in (("/usr/lib/", "/lib/"), ("/usr/lib64/", "/lib64/"), ("/usr/bin/", "/bin/"),
                          ("/usr/sbin/", "/sbin/")):
            if path.startswith(usr):
                asked[root + path[len(usr):]] = path
            elif path.startswith(root):
                asked[usr + path[len(root):]] = path
    found = {}
    names = sorted(asked)
    for i in range(0, len(names), 200):
        result = subprocess.run(["dpkg-query", "-S", *names[i:i + 200]], capture_output=True, text=True)
        for line in result.stdout.splitlines():
            if line.startswith("diversion "):
                continue
            packages, sep, path = line.partition(": ")
            if sep and path in asked:
                found.setdefault(asked[path], set()).update(base_name(p.strip()) for p in packages.split(","))
    return found


def configure_files(cache_path):
    """The files the configure step found, from the *_DIR entries."""
    files = []
    with open(cache_path, encoding="utf-8") as f:
        for line in f:
            match = re.match(r"^([A-Za-z0-9_]+_DIR):(PATH|STRING|FILEPATH)=(.*)$", line.strip())
            if not match:
                continue
            name, _, value = match.groups()
            if value.endswith("-NOTFOUND") or not value.startswith("/usr/"):
                continue
            if name.endswith("_INCLUDE_DIR"):
                e2e.check(name in INCLUDE_DIR_HEADERS,
                          "%s=%s: add the header it is found by to INCLUDE_DIR_HEADERS" % (name, value))
                files.append(os.path.join(value, INCLUDE_DIR_HEADERS[name]))
            elif os.path.isdir(value):
                # Only the files find_package() looks for: other packages put
                # files of their own in such a folder (Qt's extra image
                # formats put theirs in Qt6Gui's), which a fresh machine lacks.
                stem = name[:-len("_DIR")]
                found = [os.path.join(value, entry) for entry in
                         ("%sConfig.cmake" % stem, "%s-config.cmake" % stem.lower(),
                          "%sConfigVersion.cmake" % stem, "%s-config-version.cmake" % stem.lower())
                         if os.path.isfile(os.path.join(value, entry))]
                e2e.check(found, "%s=%s: no %sConfig.cmake there" % (name, value, stem))
                files.extend(found)
    return files


def mapped_files(binary, workdir, display):
    program = startup.Started(binary, workdir, display)
    files = set()

    def read_maps():
        with open("/proc/%d/maps" % program.proc.pid) as f:
            for line in f:
                fields = line.split(None, 5)
                if len(fields) == 6 and fields[5].startswith("/"):
                    path = fields[5].strip()
                    if not path.endswith(" (deleted)"):
                        files.add(path)

    def plugin_mapped():
        return any("/gstreamer-1.0/" in f for f in files)

    try:
        program.wait_list_window()
        give_up = time.monotonic() + MEDIA_WAIT_SECONDS
        quiet_since = None
        while time.monotonic() < give_up:
            count = len(files)
            read_maps()
            if not plugin_mapped() or len(files) != count:
                quiet_since = time.monotonic()
            elif time.monotonic() - quiet_since >= WATCH_SECONDS:
                break
            time.sleep(0.2)
        program.terminate()
    except e2e.Failure:
        program.kill()
        sys.stderr.write("---- program output ----\n%s\n" % program.output())
        raise
    e2e.check(any("libQt6Multimedia" in f for f in files), "the program mapped no media library")
    e2e.check(plugin_mapped(), "the program mapped no GStreamer plugin within %d s" % MEDIA_WAIT_SECONDS)
    return files


def check_packages(binary, cache, setup, drop, workdir, display):
    named = named_packages(setup)
    if drop:
        e2e.check(drop in named, "%s is not named by %s" % (drop, setup))
        named.discard(drop)
    allowed = pulled_in(named) | essential_packages()
    used = {}
    for path, packages in owners(configure_files(cache)).items():
        for package in packages:
            used.setdefault(package, "the configure step found %s" % path)
    for path, packages in owners(mapped_files(binary, workdir, display)).items():
        for package in packages:
            used.setdefault(package, "the program maps %s" % path)
    missing = sorted(p for p in used if p not in allowed)
    if drop:
        e2e.check(drop in missing, "with %s dropped the check still passes" % drop)
        print("ok: with %s dropped the check fails naming %s" % (drop, ", ".join(missing)))
        return
    if missing:
        raise e2e.Failure("tools/setup-deps.sh does not name (nor pull in) these packages:\n" +
                          "\n".join("  %s (%s)" % (p, used[p]) for p in missing))
    print("ok: %d packages used, all named or pulled in by the set-up script" % len(used))


def main(argv):
    args = argv[1:]
    options = {}
    for flag in ("--cache", "--setup", "--drop"):
        if flag in args:
            i = args.index(flag)
            options[flag] = args[i + 1]
            del args[i:i + 2]
    keep = "--keep" in args
    args = [a for a in args if a != "--keep"]
    if len(args) != 1 or "--cache" not in options or "--setup" not in options:
        sys.stderr.write(__doc__)
        return 2
    if not have_package_tools():
        return 77
    binary = os.path.abspath(args[0])
    return startup.run_in_display(
        lambda workdir, display: check_packages(binary, options["--cache"], options["--setup"], options.get("--drop"),
                                                workdir, display), keep)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
