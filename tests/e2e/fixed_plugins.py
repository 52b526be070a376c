#!/usr/bin/env python3
"""The GStreamer and Qt plugins a fresh machine holds once tools/setup-deps.sh
has run: those of the Debian packages it names and of the packages these pull
in (Depends/Pre-Depends). The tests see these and no others, so plugins that
other programs put on the machine (an OpenAL or JACK sink, an image format, a
platform theme or style that changes what is painted) cannot change what the
tests load or what they report.

Usage: fixed_plugins.py --setup <setup-deps.sh> <folder> [--qt <Qt's plugin folder> <qt folder>]
Makes <folder>/plugins, a link to each of the GStreamer plugins: the folder
the tests hand GStreamer as its only plugin folder (GST_PLUGIN_SYSTEM_PATH),
with the registry GStreamer makes of it kept apart (environment()). With --qt
it also makes <qt folder>/plugins, a link to each of the Qt plugins below
Qt's plugin folder kept in its kind's subfolder (platforms/, imageformats/
...): the build's qt.conf points the programs of the test build at it. Exit
status 0, or 77 when dpkg or apt-cache is missing (not a Debian system: no
folder made). The program as a player runs it uses the machine's plugins.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_common as common  # noqa: E402

SETUP_SCRIPT = os.path.join(common.HERE, "..", "..", "tools", "setup-deps.sh")
# Set by the build for every test: the GStreamer folder main() made.
FOLDER_VARIABLE = "CARDOLINO_TEST_GSTREAMER"
GSTREAMER_PLUGIN = re.compile(r"/gstreamer-1\.0/[^/]+\.so$")
# GStreamer plugins of the named packages the tests do without: the OSS sinks
# open the sound card's device file (/dev/dsp) straight away, and no setting a
# test can make turns them from a real card. Nothing but GStreamer's own
# libraries comes in with them, so the package check misses no package.
LEFT_OUT = {"libgstossaudio.so", "libgstoss4.so"}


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


def installed_files(packages):
    """The files the installed ones of these packages hold."""
    # dpkg-query names each package that is not installed on stderr and
    # ends with status 1; the files of the others are listed all the same.
    result = subprocess.run(["dpkg-query", "-L", *sorted(packages)], capture_output=True, text=True)
    return sorted({path for path in result.stdout.splitlines() if os.path.isfile(path)})


def gstreamer_plugins(files):
    return [path for path in files if GSTREAMER_PLUGIN.search(path) and os.path.basename(path) not in LEFT_OUT]


def qt_plugins(files, qt_folder):
    """{path below the folder: file} for the files below Qt's plugin folder."""
    top = os.path.realpath(qt_folder)
    links = {}
    for path in files:
        folder = os.path.realpath(os.path.dirname(path))
        if folder.startswith(os.path.join(top, "")):
            links[os.path.join(os.path.relpath(folder, top), os.path.basename(path))] = path
    return links


def link_folder(folder, links):
    """<folder>/plugins anew, holding a link to each file of links (its path
    below the folder: the file)."""
    os.makedirs(folder, exist_ok=True)
    staging = tempfile.mkdtemp(prefix="plugins-", dir=folder)
    for name, path in links.items():
        os.makedirs(os.path.dirname(os.path.join(staging, name)), exist_ok=True)
        os.symlink(path, os.path.join(staging, name))
    target = os.path.join(folder, "plugins")
    shutil.rmtree(target, ignore_errors=True)
    os.rename(staging, target)


def make_folders(folder, setup_script, qt=None):
    """The plugin folders of the packages the set-up script names or pulls
    in: <folder>/plugins for GStreamer and, with qt (Qt's plugin folder, the
    folder to make), that folder's plugins/. Answers the numbers of plugins."""
    files = installed_files(pulled_in(named_packages(setup_script)))
    plugins = gstreamer_plugins(files)
    common.check(plugins, "no GStreamer plugin is installed from the packages %s names" % setup_script)
    link_folder(folder, {os.path.basename(path): path for path in plugins})
    counts = [len(plugins)]
    if qt:
        links = qt_plugins(files, qt[0])
        common.check(links, "no Qt plugin below %s is installed from the packages %s names" % (qt[0], setup_script))
        link_folder(qt[1], links)
        counts.append(len(links))
    return counts


def environment(workdir):
    """The GStreamer variables of a program started by a test: the plugin
    folder the build made (or, run by hand, one made in workdir) and a
    registry of its own in workdir. The caller drops every other GST_
    variable (the user's plugin folders among them)."""
    folder = os.environ.get(FOLDER_VARIABLE)
    if not folder:
        folder = os.path.join(workdir, "gstreamer")
        make_folders(folder, SETUP_SCRIPT)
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
    qt = None
    if "--qt" in args:
        i = args.index("--qt")
        qt = args[i + 1:i + 3]
        del args[i:i + 3]
    if len(args) != 3 or args[0] != "--setup" or (qt is not None and len(qt) != 2):
        sys.stderr.write(__doc__)
        return 2
    if not have_package_tools():
        return 77
    try:
        counts = make_folders(args[2], args[1], qt)
    except common.Failure as failure:
        sys.stderr.write("%s\n" % failure)
        return 1
    print("%d GStreamer plugins of the named packages linked in %s" % (counts[0], os.path.join(args[2], "plugins")))
    if qt:
        print("%d Qt plugins of the named packages linked in %s" % (counts[1], os.path.join(qt[1], "plugins")))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
