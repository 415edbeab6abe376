#!/usr/bin/env python3
"""Installs the build into a temporary DESTDIR and checks what a desktop user gets: the programs,
the demo data, the menu entry, icons, metainfo and manual pages (validated by Debian's tools), the
command line of kelm-atc, and the first start of the installed copy filling the user's own data
folder, which a second start keeps.

usage: install_test.py BUILD_DIR SOURCE_DIR"""
import gzip
import os
import re
import subprocess
import sys
import tempfile
import time

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, timeout=120, **kw)


def man_text(path):
    with gzip.open(path, "rt") as f:
        return f.read().replace("\\-", "-")


def help_options(text):
    return sorted(set(re.findall(r"--[a-z][a-z-]*", text)))


def start_and_end(program, env, ready):
    """Starts the installed client, waits until ready() or 20 s, lets its start-up steps run,
    then ends it. Returns whether it was still running, and what it printed on stderr."""
    proc = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    deadline = time.time() + 20
    while time.time() < deadline and proc.poll() is None and not ready():
        time.sleep(0.1)
    time.sleep(2.0)  # the profile and sector load that follow
    alive = proc.poll() is None
    proc.terminate()
    try:
        _, err = proc.communicate(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()
        _, err = proc.communicate()
    return alive, err


def main():
    build, source = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as tmp:
        dest = os.path.join(tmp, "dest")
        env = dict(os.environ, DESTDIR=dest)
        r = run(["cmake", "--install", build, "--prefix", "/usr"], env=env)
        check(r.returncode == 0, "cmake --install: " + r.stderr[-2000:])
        usr = os.path.join(dest, "usr")
        share = os.path.join(usr, "share")
        expected = [
            "bin/kelm-atc", "bin/kelm-sim", "bin/kelm-sector-check",
            "share/applications/kelm-atc.desktop",
            "share/metainfo/org.kelm.KelmAtc.metainfo.xml",
            "share/icons/hicolor/scalable/apps/kelm-atc.svg",
            "share/man/man1/kelm-atc.1.gz", "share/man/man1/kelm-sim.1.gz", "share/man/man1/kelm-sector-check.1.gz",
            "share/kelm-atc/demo/Profiles/EHAA_CTR.cpr",
            "share/kelm-atc/demo/SectorFiles/Amsterdam.ksx",
            "share/kelm-atc/demo/ColorSchemes/Demo.clr",
            "share/kelm-atc/demo/Sounds/conflict.wav",
            "share/kelm-atc/demo/kelm-deploy.ini",
            "share/kelm-atc/demo-members.txt", "share/kelm-atc/demo-scenario.txt", "share/kelm-atc/demo-weather.txt",
            "share/kelm-atc/web/KeLc3/info.txt", "share/kelm-atc/web/KeLc3/amsterdam.zip",
        ] + ["share/icons/hicolor/%dx%d/apps/kelm-atc.png" % (s, s) for s in (16, 24, 32, 48, 64, 128, 256)]
        for rel in expected:
            check(os.path.isfile(os.path.join(usr, rel)), "installed: " + rel)
        for prog in ("kelm-atc", "kelm-sim", "kelm-sector-check"):
            check(os.access(os.path.join(usr, "bin", prog), os.X_OK), "executable: " + prog)
        # Only the package marks itself as owned by the package manager.
        check(not os.path.exists(os.path.join(share, "kelm-atc/packaged")), "a plain install is not marked packaged")

        r = run(["desktop-file-validate", os.path.join(share, "applications/kelm-atc.desktop")])
        check(r.returncode == 0 and not r.stdout.strip(), "desktop-file-validate: " + r.stdout + r.stderr)
        r = run(["appstreamcli", "validate", "--no-net", os.path.join(share, "metainfo/org.kelm.KelmAtc.metainfo.xml")])
        check(r.returncode == 0, "appstreamcli validate: " + r.stdout + r.stderr)
        with open(os.path.join(share, "applications/kelm-atc.desktop")) as f:
            execs = re.findall(r"^Exec=(\S+)", f.read(), re.M)
        check(execs and all(os.path.isfile(os.path.join(usr, "bin", e)) for e in execs), "menu entry runs an installed program")

        offscreen = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        atc = os.path.join(usr, "bin/kelm-atc")
        # The command line, without a display.
        no_display = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        r = run([atc, "--version"], env=no_display)
        version = re.match(r"kelm-atc (\d+\.\d+\.\d+)\n$", r.stdout)
        check(r.returncode == 0 and version, "kelm-atc --version: %r" % r.stdout)
        # One version: the metainfo's release is the one the program reports.
        with open(os.path.join(share, "metainfo/org.kelm.KelmAtc.metainfo.xml")) as f:
            releases = re.findall(r'<release version="([^"]+)"', f.read())
        check(version and releases == [version.group(1)], "metainfo release %s is the program's version" % releases)
        r = run([atc, "--help"], env=no_display)
        check(r.returncode == 0 and "--folder" in r.stdout, "kelm-atc --help")
        atc_help = r.stdout
        r = run([atc, "--no-such-option"], env=no_display)
        check(r.returncode == 2 and "Usage: kelm-atc" in r.stderr, "an unknown option exits 2 with usage: %d" % r.returncode)

        # Every option a program lists is in its manual page.
        sim_help = run([os.path.join(usr, "bin/kelm-sim"), "--help"], env=offscreen).stdout
        for prog, text in (("kelm-atc", atc_help), ("kelm-sim", sim_help)):
            page = man_text(os.path.join(share, "man/man1/%s.1.gz" % prog))
            options = help_options(text)
            check(len(options) >= 3, "%s --help lists its options" % prog)
            for option in options:
                check(option in page, "%s.1 documents %s" % (prog, option))

        # The demo sector as installed reads cleanly.
        r = run([os.path.join(usr, "bin/kelm-sector-check"), os.path.join(share, "kelm-atc/demo/SectorFiles/Amsterdam.ksx")],
                env=offscreen)
        check(r.returncode == 0 and r.stdout.rstrip().endswith("ok"), "kelm-sector-check on the installed demo")

        # First start: the user's data location is filled with the demo and opens its profile.
        home = os.path.join(tmp, "home")
        os.makedirs(home)
        user_env = dict(offscreen, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
                        XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_CACHE_HOME=os.path.join(home, "cache"))
        folder = os.path.join(home, "data/KELM/KELM ATC")
        profile = os.path.join(folder, "Profiles/EHAA_CTR.cpr")
        alive, err = start_and_end(atc, user_env, lambda: os.path.isfile(os.path.join(folder, "last.ini")))
        check(alive, "the installed client runs: " + err[-2000:])
        check(os.path.isfile(profile), "first start copies the demo profile into " + folder)
        check(os.path.isfile(os.path.join(folder, "SectorFiles/Amsterdam.ksx")), "first start copies the demo sector")
        if os.path.isfile(os.path.join(folder, "last.ini")):
            with open(os.path.join(folder, "last.ini")) as f:
                check(f.read().strip() == "Profiles/EHAA_CTR.cpr", "first start opens the demo profile")

        # Second start: the controller's changes are kept.
        if os.path.isfile(profile):
            with open(profile, "ab") as f:
                f.write(b"; my change\r\n")
            os.remove(os.path.join(folder, "ColorSchemes/Demo.clr"))
            alive, err = start_and_end(atc, user_env, lambda: True)
            check(alive, "the installed client runs a second time: " + err[-2000:])
            with open(profile, "rb") as f:
                check(f.read().endswith(b"; my change\r\n"), "a second start keeps the changed profile")
            check(not os.path.exists(os.path.join(folder, "ColorSchemes/Demo.clr")), "a second start copies nothing back")

    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("install: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
