#!/usr/bin/env python3
"""The GStreamer plugins a fresh machine holds once tools/setup-deps.sh has
run: those of the Debian packages it names and of the packages these pull in
(Depends/Pre-Depends). The tests that start the media backend see these and
no others, so plugins that other programs put on the machine (an OpenAL or
JACK sink, say) cannot change what the tests load or what they report.

Usage: gstreamer_plugins.py --setup <setup-deps.sh> <folder>
Makes <folder>/plugins, a link to each of those plugins: the folder the tests
hand GStreamer as its only plugin folder (GST_PLUGIN_SYSTEM_PATH), with the
registry GStreamer makes of it kept apart (environment()). Exit status 0, or
77 when dpkg or apt-cache is missing (not a Debian system: no folder made).
The program itself is never pointed at this folder: it uses the machine's.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_common as common  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SETUP_SCRIPT = os.path.join(HERE, "..", "..", "tools", "setup-deps.sh")
# Set by the build for every test: the folder main() made.
FOLDER_VARIABLE = "CARDOLINO_TEST_GSTREAMER"
PLUGIN = re.compile(r"/gstreamer-1\.0/[^/]+\.so$")


def named_packages(setup_script):
    with open(setup_script, encoding="utf-8") as f:
        text = f.read()
    match = re.search(r"^packages=\((.*?)^\)", text, re.S | re.M)
    common.check(match, "no packages=( ... ) list in %s" % setup_script)
    body = re.sub(r"#.*", "", match.group(1))
    return set(body.split())


def base_name(package):
    return package.split(":")[0]


def pulled_in(packages):
    """The packages and everything they pull in through Depends/Pre-Depends."""
    result = subprocess.run(
        ["apt-cache", "depends", "--recurse", "--no-recommends", "--no-suggests", "--no-conflicts", "--no-breaks",
         "--no-replaces", "--no-enhances", *sorted(packages)],
        capture_output=True, text=True)
    common.check(result.returncode == 0, "apt-cache depends failed: %s" % result.stderr.strip())
    closure = set(packages)
    # Every package reached is a line of its own ("foo"; a virtual one is
    # "<foo>", its providers follow indented); its dependencies are indented.
    for line in result.stdout.splitlines():
        name = line.strip().lstrip("|")
        kind, sep, rest = name.partition(": ")
        if sep:
            name = rest
            if kind not in ("Depends", "PreDepends"):
                continue
        if name and not name.startswith("<"):
            closure.add(base_name(name))
    return closure


def plugin_files(packages):
    """The GStreamer plugins the installed ones of these packages hold."""
    # dpkg-query names each package that is not installed on stderr and
    # ends with status 1; the files of the others are listed all the same.
    result = subprocess.run(["dpkg-query", "-L", *sorted(packages)], capture_output=True, text=True)
    return sorted({path for path in result.stdout.splitlines() if PLUGIN.search(path) and os.path.isfile(path)})


def make_folder(folder, setup_script):
    """<folder>/plugins anew with a link to each plugin of the packages the
    set-up script names or pulls in; answers the number of plugins."""
    plugins = plugin_files(pulled_in(named_packages(setup_script)))
    common.check(plugins, "no GStreamer plugin is installed from the packages %s names" % setup_script)
    os.makedirs(folder, exist_ok=True)
    staging = tempfile.mkdtemp(prefix="plugins-", dir=folder)
    for path in plugins:
        os.symlink(path, os.path.join(staging, os.path.basename(path)))
    target = os.path.join(folder, "plugins")
    shutil.rmtree(target, ignore_errors=True)
    os.rename(staging, target)
    return len(plugins)


def environment(workdir):
    """The GStreamer variables of a program started by a test: the plugin
    folder the build made (or, run by hand, one made in workdir) and a
    registry of its own in workdir. The caller drops every other GST_
    variable (the user's plugin folders among them)."""
    folder = os.environ.get(FOLDER_VARIABLE)
    if not folder:
        folder = os.path.join(workdir, "gstreamer")
        make_folder(folder, SETUP_SCRIPT)
    plugins = os.path.join(folder, "plugins")
    registry = os.path.join(workdir, "gstreamer-registry.bin")
    return {
        "GST_PLUGIN_SYSTEM_PATH": plugins,
        "GST_PLUGIN_SYSTEM_PATH_1_0": plugins,
        "GST_REGISTRY": registry,
        "GST_REGISTRY_1_0": registry,
    }


def have_package_tools():
    """Whether dpkg-query and apt-cache are there; else says which is not."""
    for tool in ("dpkg-query", "apt-cache"):
        if not shutil.which(tool):
            sys.stderr.write("%s is missing: not a Debian system\n" % tool)
            return False
    return True


def main(argv):
    args = argv[1:]
    if len(args) != 3 or args[0] != "--setup":
        sys.stderr.write(__doc__)
        return 2
    if not have_package_tools():
        return 77
    try:
        count = make_folder(args[2], args[1])
    except common.Failure as failure:
        sys.stderr.write("%s\n" % failure)
        return 1
    print("%d GStreamer plugins of the named packages linked in %s" % (count, os.path.join(args[2], "plugins")))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
