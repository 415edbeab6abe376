#!/usr/bin/env python3
"""The include check catches each crossing it exists for, and passes what the layering allows.

Runs scripts/check-includes.py on fixture/src (against the real table in src/CMakeLists.txt):
the five core files that once included the Client, the sector reader that once used a profile
helper, a core file including a window, the composition root reached through <...> and through
"../", and a core file including a QtWidgets header must each be named; the radar file that includes only
what lies below it must not.
    check_includes_test.py CHECK_INCLUDES_PY
"""
import pathlib
import subprocess
import sys

here = pathlib.Path(__file__).resolve().parent
checker = sys.argv[1]
table = here.parent.parent / "src" / "CMakeLists.txt"
run = subprocess.run([sys.executable, checker, str(here / "fixture" / "src"), "--table", str(table)],
                     capture_output=True, text=True)
out = run.stdout
must_catch = [
    "src/net/sessionlinks.cpp:2: net may not include app/client.h",
    "src/profile/profileops.cpp:2: profile may not include app/client.h",
    "src/profile/colorops.cpp:2: profile may not include app/client.h",
    "src/profile/sectorlink.cpp:2: profile may not include app/client.h",
    "src/radar/clientradar.cpp:2: radar may not include app/client.h",
    "src/sector/linecalc.cpp:3: sector may not include profile/colortext.h",
    "src/traffic/flplanview.cpp:2: traffic is core and may not include the window header traffic/ui/tfflpl.h",
    "src/weather/metarlinks.cpp:2: weather may not include app/client.h",
    "src/comms/commslinks.cpp:2: comms may not include app/client.h",
    "src/app/startup.cpp:2: app is core and may not include the widget header QtWidgets/QMessageBox",
]
failed = [line for line in must_catch if line not in out]
if "trafficpainter.cpp" in out or "QString" in out:
    failed.append("reported an allowed include of src/radar/trafficpainter.cpp")
if run.returncode != 1:
    failed.append(f"exit status {run.returncode}, expected 1")
if failed:
    print(out + run.stderr)
    print("\n".join("FAILED: " + f for f in failed))
    sys.exit(1)
print(f"all {len(must_catch)} crossings caught")
