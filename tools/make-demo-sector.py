#!/usr/bin/env python3
"""Generates the demo sector (Amsterdam, the Netherlands) into data/demo/SectorFiles.

Inputs are the public-domain lists copied into tools/demo-sector/sources (see its README):
airports, runways, navaids and frequencies from OurAirports, coastline and borders from
Natural Earth. Fixes, airways, airspace, procedures, VFR points, minimum vectoring altitudes
and the Schiphol ground layout are illustrative, built around the real navaids and runways.

Run from anywhere:  python3 tools/make-demo-sector.py
The output is deterministic; commit it together with changes to this script.
"""
import csv
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCES = os.path.join(ROOT, "tools", "demo-sector", "sources")
OUT = os.path.join(ROOT, "data", "demo", "SectorFiles")
NAME = "Amsterdam"
INCLUDE = "EHAA"  # include sub-folder

# The area shown: the Netherlands and the sea to the west.
LAT_MIN, LAT_MAX = 50.70, 53.80
LON_MIN, LON_MAX = 2.80, 7.30

EARTH_NM = 3440.065


# --- geometry -------------------------------------------------------------------------------

def dest(lat, lon, brg, nm):
    """Point `nm` nautical miles from (lat, lon) on true bearing `brg` (sphere)."""
    d = nm / EARTH_NM
    b = math.radians(brg)
    p1, l1 = math.radians(lat), math.radians(lon)
    p2 = math.asin(math.sin(p1) * math.cos(d) + math.cos(p1) * math.sin(d) * math.cos(b))
    l2 = l1 + math.atan2(math.sin(b) * math.sin(d) * math.cos(p1), math.cos(d) - math.sin(p1) * math.sin(p2))
    return math.degrees(p2), math.degrees(l2)


def bearing(lat1, lon1, lat2, lon2):
    p1, p2 = math.radians(lat1), math.radians(lat2)
    dl = math.radians(lon2 - lon1)
    y = math.sin(dl) * math.cos(p2)
    x = math.cos(p1) * math.sin(p2) - math.sin(p1) * math.cos(p2) * math.cos(dl)
    return (math.degrees(math.atan2(y, x)) + 360) % 360


def coord(value, pos, neg):
    """Degrees as the sector format writes them: N052.18.30.960."""
    h = pos if value >= 0 else neg
    v = abs(value)
    ms_total = int(round(v * 3600000))
    d, rest = divmod(ms_total, 3600000)
    m, rest = divmod(rest, 60000)
    s, ms = divmod(rest, 1000)
    return f"{h}{d:03d}.{m:02d}.{s:02d}.{ms:03d}"


def lat_s(v):
    return coord(v, "N", "S")


def lon_s(v):
    return coord(v, "E", "W")


def pt(p):
    return f"{lat_s(p[0])};{lon_s(p[1])}"


def in_box(lat, lon, margin=0.0):
    return LAT_MIN - margin <= lat <= LAT_MAX + margin and LON_MIN - margin <= lon <= LON_MAX + margin


def segments(points, close=False):
    pts = list(points) + ([points[0]] if close else [])
    return list(zip(pts[:-1], pts[1:]))


def geo_lines(points, kind, close=False):
    return [f"{pt(a)};{pt(b)};{kind};" for a, b in segments(points, close)]


def circle(centre, radius_nm, steps=36, start=0):
    return [dest(centre[0], centre[1], start + i * 360.0 / steps, radius_nm) for i in range(steps)]


def rect_around(a, b, half_width_nm):
    """The outline of a strip from a to b, half_width_nm either side."""
    brg = bearing(a[0], a[1], b[0], b[1])
    return [dest(a[0], a[1], brg - 90, half_width_nm), dest(b[0], b[1], brg - 90, half_width_nm),
            dest(b[0], b[1], brg + 90, half_width_nm), dest(a[0], a[1], brg + 90, half_width_nm)]


# --- sources --------------------------------------------------------------------------------

def read_csv(name):
    with open(os.path.join(SOURCES, "ourairports", name), newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))


airports = {a["ident"]: a for a in read_csv("airports-benelux-de.csv")}
runways = read_csv("runways-benelux-de.csv")
navaids = read_csv("navaids-benelux-de.csv")
frequencies = read_csv("frequencies-benelux-de.csv")

AIRPORTS = ["EHAM", "EHRD", "EHLE", "EHKD", "EHGG", "EHEH", "EHLW", "EHTE", "EHTW", "EHVK", "EHWO",
            "EHGR", "EHDL", "EHSE", "EHBK"]
MAIN = "EHAM"

# Magnetic variation of the data (east positive), taken at Schiphol's VOR.
VARIATION = float(next(n for n in navaids if n["ident"] == "SPL")["magnetic_variation_deg"])


def arp(icao):
    a = airports[icao]
    return float(a["latitude_deg"]), float(a["longitude_deg"])


# --- navaids --------------------------------------------------------------------------------

vors, ndbs = [], []
navpos = {}
for n in navaids:
    lat, lon = float(n["latitude_deg"]), float(n["longitude_deg"])
    if not in_box(lat, lon):
        continue
    kind = n["type"]
    khz = int(n["frequency_khz"])
    if kind in ("VOR", "VOR-DME", "VORTAC", "TACAN"):
        if n["ident"] in navpos:
            continue
        vors.append(f"{n['ident']};{khz / 1000:.3f};{lat_s(lat)};{lon_s(lon)};")
        navpos[n["ident"]] = (lat, lon)
    elif kind == "NDB":
        if n["ident"] in navpos:
            continue
        ndbs.append(f"{n['ident']};{khz:.1f};{lat_s(lat)};{lon_s(lon)};")
        navpos[n["ident"]] = (lat, lon)

# Illustrative fixes: named points at a radial and distance from the real navaids.
FIX_DEFS = [
    ("ARTIP", "PAM", 50, 20), ("SUGOL", "SPL", 285, 32), ("RIVER", "RTM", 255, 14),
    ("IDRID", "PAM", 70, 42), ("TOPPA", "SPY", 295, 45), ("REDFA", "RTM", 215, 30),
    ("ANDIK", "SPL", 335, 28), ("BERGI", "SPL", 305, 22), ("NYKER", "SPL", 268, 38),
    ("LOPIK", "SPL", 150, 24), ("GORLO", "SPL", 205, 30), ("LEKKO", "SPL", 170, 40),
    ("VALKO", "SPL", 235, 48), ("WOODY", "PAM", 75, 24), ("EDUPO", "PAM", 115, 34),
    ("TULIP", "SPY", 12, 30), ("ELPAT", "EEL", 235, 32), ("KUDAD", "EHV", 330, 22),
    ("DENUT", "RKN", 255, 30), ("PELUB", "HDR", 320, 30), ("EVELI", "LWD", 205, 26),
    ("RENDI", "SPL", 100, 58), ("NARSO", "HSD", 275, 28), ("MOLIX", "SPY", 60, 35),
    ("OSKAN", "EEL", 300, 45), ("RAVOL", "RKN", 185, 28), ("SOPAX", "HSD", 200, 24),
    ("BEDUM", "SPY", 340, 60), ("LUNIX", "PAM", 135, 62), ("XAMAN", "SPL", 190, 12),
    ("EH610", "SPL", 20, 9), ("EH620", "SPL", 200, 8), ("EH630", "SPL", 60, 10),
]
fixes = []
for name, ref, brg, dist in FIX_DEFS:
    p = dest(*navpos[ref], brg, dist)
    navpos[name] = p
    # Boundary fixes (type 0, boundary flag 1) on the edge of the area, the terminal fixes type 1.
    ftype = 2 if name.startswith("EH") else 1
    boundary = "1" if name in ("TOPPA", "IDRID", "REDFA", "BEDUM", "LUNIX", "SOPAX") else "0"
    fixes.append(f"{name};{pt(p)};{ftype};{boundary};")

# --- airports and runways -------------------------------------------------------------------

airport_lines = []
runway_lines = {}
runway_outlines = []
thresholds = {}
for icao in AIRPORTS:
    lat, lon = arp(icao)
    airport_lines.append(f"{icao};;3000;{lat_s(lat)};{lon_s(lon)};{airports[icao]['name']};")
    for r in runways:
        if r["airport_ident"] != icao or r["closed"] == "1" or not r["le_latitude_deg"] or not r["he_latitude_deg"]:
            continue
        a = (float(r["le_latitude_deg"]), float(r["le_longitude_deg"]))
        b = (float(r["he_latitude_deg"]), float(r["he_longitude_deg"]))
        crs1 = (bearing(*a, *b) - VARIATION) % 360
        crs2 = (bearing(*b, *a) - VARIATION) % 360
        runway_lines.setdefault(icao, []).append(
            f"{icao};{r['le_ident']};{r['he_ident']};;;{crs1:.1f};{crs2:.1f};{pt(a)};{pt(b)}")
        thresholds[(icao, r["le_ident"])] = a
        thresholds[(icao, r["he_ident"])] = b
        width_nm = float(r["width_ft"] or 148) * 0.3048 / 1852
        runway_outlines += geo_lines(rect_around(a, b, width_nm / 2), "RUNWAY", close=True)

# --- controller positions -------------------------------------------------------------------

ATC_SUFFIX = {"CLD": "DEL", "GND": "GND", "TWR": "TWR", "APP": "APP", "ARR": "ARR", "DEP": "DEP"}
atc_lines = []
seen = set()
for f in frequencies:
    if f["airport_ident"] not in AIRPORTS:
        continue
    suffix = ATC_SUFFIX.get(f["type"])
    if not suffix:
        continue
    pos = f"{f['airport_ident']}_{suffix}"
    if pos in seen:
        continue
    seen.add(pos)
    atc_lines.append(f"{pos};{float(f['frequency_mhz']):.3f}")
atc_lines += ["EHAA_CTR;123.850", "EHAA_W_CTR;124.875", "EHAA_E_CTR;125.750"]

# --- coast and borders ----------------------------------------------------------------------

coast, borders = [], []
with open(os.path.join(SOURCES, "naturalearth", "coast-borders-benelux-de.txt"), encoding="utf-8") as f:
    kind, line = None, []
    polylines = []
    for raw in f:
        raw = raw.strip()
        if raw.startswith("#"):
            if line:
                polylines.append((kind, line))
            kind, line = raw.split()[1], []
        elif raw:
            lat, lon = map(float, raw.split(";"))
            line.append((lat, lon))
    if line:
        polylines.append((kind, line))
for kind, line in polylines:
    for a, b in segments(line):
        if in_box(*a, 0.3) and in_box(*b, 0.3):
            if kind == "COAST":
                coast.append(f"{pt(a)};{pt(b)};COAST;")
            else:
                borders.append(f"{pt(a)};{pt(b)};BORDER;")

# --- airspace (illustrative) ----------------------------------------------------------------

FIR = [(51.37, 3.37), (51.45, 3.00), (51.75, 2.50), (52.50, 2.40), (53.30, 2.95), (54.50, 3.60),
       (55.00, 5.00), (55.00, 6.50), (53.70, 7.10), (53.30, 7.22), (52.85, 7.05), (52.40, 7.05),
       (52.20, 6.75), (51.85, 6.00), (51.30, 6.22), (50.75, 6.02), (50.85, 5.65), (51.25, 5.30),
       (51.37, 3.37)]
artcc = [f"T;EHAA;{pt(p)};" for p in FIR]
artcc_labels = [f"L;AMSTERDAM FIR;{pt((53.35, 3.45))};16", f"L;EHAA;{pt((53.20, 3.45))};13"]

eham = arp(MAIN)
spl = navpos["SPL"]
ctr = circle(eham, 8, 24)
tma1 = [dest(*eham, b, 25) for b in range(0, 360, 15)]
tma2 = [dest(*eham, 300, 45), dest(*eham, 335, 45), dest(*eham, 10, 35), dest(*eham, 60, 30),
        dest(*eham, 100, 30), dest(*eham, 140, 40), dest(*eham, 190, 42), dest(*eham, 240, 40)]
artcc_low = ([f"T;EHAM CTR;{pt(p)};" for p in ctr + ctr[:1]]
             + [f"T;SCHIPHOL TMA 1;{pt(p)};" for p in tma1 + tma1[:1]]
             + [f"T;SCHIPHOL TMA 2;{pt(p)};" for p in tma2 + tma2[:1]])
artcc_low_labels = [f"L;EHAM CTR;{pt(dest(*eham, 200, 6))};10", f"L;TMA 1 FL095;{pt(dest(*eham, 45, 20))};11",
                    f"L;TMA 2 FL095;{pt(dest(*eham, 320, 38))};11"]
# Upper sector boundaries of the area control centre.
sector2 = [(52.50, 2.40), (52.55, 4.20), (52.60, 5.10), (52.75, 7.05)]
sector3 = [(51.37, 3.37), (51.95, 4.00), (52.20, 4.90), (52.55, 5.10)]
sector4 = [(51.85, 6.00), (52.10, 5.60), (52.55, 5.10)]
artcc_high = ([f"T;SECTOR 2;{pt(p)};" for p in sector2] + [f"T;SECTOR 3;{pt(p)};" for p in sector3]
              + [f"T;SECTOR 4;{pt(p)};" for p in sector4])
artcc_high_labels = [f"L;SECTOR 1;{pt((53.40, 5.20))};12", f"L;SECTOR 2;{pt((52.85, 3.30))};12",
                     f"L;SECTOR 3;{pt((51.75, 4.60))};12", f"L;SECTOR 4;{pt((52.05, 6.30))};12"]

# Airways: named chains of navaids and fixes (illustrative routes).
LOW_AIRWAYS = {
    "L602": ["SUGOL", "BERGI", "SPL", "PAM", "WOODY", "DENUT"],
    "L980": ["NARSO", "RIVER", "RTM", "LOPIK", "EDUPO", "RKN"],
    "L179": ["PELUB", "HDR", "SPY", "PAM", "LOPIK", "KUDAD", "EHV"],
    "L620": ["TOPPA", "SPY", "MOLIX", "EVELI", "LWD", "OSKAN"],
}
HIGH_AIRWAYS = {
    "UL980": ["SOPAX", "RIVER", "GORLO", "LEKKO", "LUNIX"],
    "UN873": ["BEDUM", "TULIP", "SPY", "IDRID", "ELPAT", "EEL"],
    "UP62": ["NYKER", "SUGOL", "TOPPA"],
    "UL602": ["VALKO", "GORLO", "RENDI", "RAVOL"],
}


def airway(name, chain):
    # Names in place of coordinates: the reader places them at their navaid or fix.
    return [f"T;{name};{p};{p};" for p in chain]


def airway_label(name, chain):
    a, b = navpos[chain[len(chain) // 2 - 1]], navpos[chain[len(chain) // 2]]
    return f"L;{name};{pt(((a[0] + b[0]) / 2, (a[1] + b[1]) / 2))};"


low_aw = [l for n, c in LOW_AIRWAYS.items() for l in airway(n, c)]
low_awl = [airway_label(n, c) for n, c in LOW_AIRWAYS.items()]
high_aw = [l for n, c in HIGH_AIRWAYS.items() for l in airway(n, c)]
high_awl = [airway_label(n, c) for n, c in HIGH_AIRWAYS.items()]

# Special use airspace (illustrative).
danger = geo_lines([(53.30, 4.20), (53.55, 4.20), (53.55, 4.75), (53.30, 4.75)], "DANGER", close=True)
danger += geo_lines(circle((53.08, 5.35), 6, 18), "DANGER", close=True)
restrict = geo_lines([(52.72, 5.55), (52.85, 5.55), (52.85, 5.85), (52.72, 5.85)], "RESTRICT", close=True)
prohibit = geo_lines(circle((52.08, 4.31), 1.5, 12), "PROHIBIT", close=True)

# --- Schiphol ground layout (schematic) -----------------------------------------------------

T = (52.3088, 4.7628)  # terminal
K = 0.5  # size of the schematic layout around it
apron = [dest(*T, b, r * K) for b, r in ((320, 0.62), (20, 0.55), (80, 0.58), (130, 0.55), (190, 0.5), (250, 0.6))]
terminal = [dest(*T, b, r * K) for b, r in ((300, 0.18), (30, 0.16), (110, 0.17), (210, 0.16))]
ring = [dest(*T, b, r * K) for b, r in ((315, 0.78), (10, 0.72), (70, 0.75), (125, 0.72), (185, 0.66), (250, 0.78))]
piers = {"B": 330, "C": 355, "D": 30, "E": 70, "F": 100, "G": 135, "H": 200}
pier_lines, gates = [], []
for pier, brg in piers.items():
    start = dest(*T, brg, 0.16 * K)
    end = dest(*T, brg, 0.52 * K)
    pier_lines.append(f"{pt(start)};{pt(end)};PIER;")
    for i in range(1, 9):
        along = dest(*start, brg, 0.04 * K * i)
        side = 90 if i % 2 else -90
        g = dest(*along, brg + side, 0.035 * K)
        gates.append(f"{pier}{i};{MAIN};{pt(g)};Pier {pier};")
taxi_outline = geo_lines(ring, "TAXIWAY", close=True)
inner = [dest(*T, b, r * K) for b, r in ((315, 0.7), (10, 0.64), (70, 0.67), (125, 0.64), (185, 0.58), (250, 0.7))]
taxi_outline += geo_lines(inner, "TAXIWAY", close=True)
mid = [dest(*T, b, r * K) for b, r in ((315, 0.74), (10, 0.68), (70, 0.71), (125, 0.68), (185, 0.62), (250, 0.74))]
taxi_centre = geo_lines(mid, "TAXI_CENTER", close=True)
taxi_labels = [f"A;{MAIN};{pt(dest(*T, 10, 0.74 * K))}", f"B;{MAIN};{pt(dest(*T, 125, 0.74 * K))}",
               f"A;{MAIN};{pt(dest(*T, 250, 0.8 * K))}", f"B;{MAIN};{pt(dest(*T, 315, 0.8 * K))}"]
# Exits from the ring to the runway thresholds, with stop bars at the runway.
stopbars = []
for rw in ("18C", "36L", "24", "06", "09", "27", "36R", "18L"):
    th = thresholds[(MAIN, rw)]
    brg = bearing(*mid[0], *th)
    near = min(mid, key=lambda p: (p[0] - th[0]) ** 2 + (p[1] - th[1]) ** 2)
    taxi_centre += geo_lines([near, th], "TAXI_CENTER")
    hold = dest(*th, bearing(*th, *near), 0.08)
    cross = bearing(*th, *near) + 90
    stopbars.append(f"{pt(dest(*hold, cross, 0.02))};{pt(dest(*hold, cross + 180, 0.02))};STOPBAR;")
    taxi_labels.append(f"{rw};{MAIN};{pt(dest(*th, bearing(*th, *near) + 30, 0.1))}")
apron_lines = geo_lines(apron, "APRON", close=True)
building = geo_lines(terminal, "BUILDING", close=True)

# --- Schiphol procedures, VFR, MVA (illustrative) -------------------------------------------

def header(rw, name, first):
    return f"{MAIN};{rw};{name};{first};{first};"


stars = []
for name, rws, chain, levels in (
        ("ARTIP1A", "18R/18C/06", ["IDRID", "ARTIP", "EH630"], ["FL100", "FL070", "3000"]),
        ("SUGOL1A", "18R/18C/06", ["TOPPA", "SUGOL", "BERGI", "EH610"], ["FL100", "FL070", "4000", "2000"]),
        ("RIVER1A", "18R/18C/06", ["REDFA", "RIVER", "GORLO", "EH620"], ["FL100", "FL070", "4000", "2000"])):
    stars.append(header(rws, name, chain[0]))
    for p, lvl in zip(chain, levels):
        stars.append(f"{p};{p};{lvl}")
sids = []
for name, rw, chain in (("ANDIK1S", "24", ["SPL", "BERGI", "ANDIK"]), ("LOPIK1V", "36L", ["EH610", "PAM", "LOPIK"]),
                        ("VALKO2E", "18L", ["XAMAN", "GORLO", "VALKO"]), ("ARNEM2G", "09", ["EH630", "WOODY", "DENUT"])):
    th = thresholds[(MAIN, rw)]
    sids.append(f"{MAIN};{rw};{name};{pt(th)};")
    # A lifted pen between the runway and the first fix shows the climb-out as a gap.
    sids.append(f"{pt(dest(*th, bearing(*th, *navpos[chain[0]]), 2))};<br>")
    for p in chain:
        sids.append(f"{p};{p};{p}")

VFR_POINTS = [("ZANDVOORT", "Circuit Zandvoort", (52.375, 4.530)), ("IJMUIDEN", "Harbour entrance", (52.463, 4.570)),
              ("LISSE", "Keukenhof", (52.270, 4.546)), ("MUIDERBERG", "Coast Muiderberg", (52.330, 5.120)),
              ("WOERDEN", "Town", (52.086, 4.883)), ("PURMEREND", "Town", (52.503, 4.958)),
              ("HILVERSUM", "Media park", (52.235, 5.172)), ("ALPHEN", "Alphen a/d Rijn", (52.129, 4.656))]
vfr = [f"{n};{d};{pt(p)};" for n, d, p in VFR_POINTS]
vfr_route = [f"NORTH;{pt(p)};" for p in ((52.463, 4.570), (52.375, 4.530), (52.270, 4.546))]
vfr_route += [f"EAST;{pt(p)};" for p in ((52.330, 5.120), (52.235, 5.172), (52.086, 4.883))]

mva = []
mva_labels = []
for i, (r, alt) in enumerate(((12, "20"), (25, "25"), (40, "30"))):
    ring_pts = circle(eham, r, 24, 7.5)
    mva += [f"T;MVA{i + 1};{pt(p)};" for p in ring_pts + ring_pts[:1]]
    mva_labels.append(f"L;MVA{i + 1};{pt(dest(*eham, 225, r - 4))};{alt};12;")

tfl = [f"{MAIN}_TWR;#1A2A1A;1;#2F5F2F"] + [pt(p) for p in circle(eham, 3.5, 16)]
texture = ["STATIC;#262A30;1;#3A4048"] + [pt(p) for p in apron] + ["STATIC;#3A3F47;1;#50565F"] + [pt(p) for p in terminal]
fillcolor = [f"EHAM_APP;#101C28;1;#1C3248"] + [pt(p) for p in tma1] + \
            [f"EHAA_W_CTR;#14141E;1;#24243A;1"] + [pt(p) for p in sector3]

# --- write ----------------------------------------------------------------------------------

def write(relative, lines):
    path = os.path.join(OUT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


inc = lambda name: os.path.join("Include", INCLUDE, name)
other_runways = [l for icao in AIRPORTS if icao != MAIN for l in runway_lines.get(icao, [])]

main = [
    "// KELM ATC demo sector: Amsterdam FIR (EHAA) with Schiphol.",
    "// Generated by tools/make-demo-sector.py from public-domain data (OurAirports, Natural Earth).",
    "// Fixes, airways, airspace, procedures and the Schiphol ground layout are illustrative.",
    "[INFO]", lat_s(eham[0]), lon_s(eham[1]), "60", "37", f"{VARIATION:.2f}", INCLUDE,
    "", "[DEFINE]", "BORDER;#6E6E8C", "",
    "[ATC]", *atc_lines, "",
    "[AIRPORT]", airport_lines[0], "F;airports.txt", "",
    "[RUNWAY]", *runway_lines[MAIN], "F;runways.txt", "",
    "[VOR]", "F;vor.txt", "", "[NDB]", *ndbs, "", "[FIXES]", "F;fixes.txt", "",
    "[ARTCC]", *artcc, *artcc_labels, "",
    "[ARTCC LOW]", *artcc_low, *artcc_low_labels, "",
    "[ARTCC HIGH]", *artcc_high, *artcc_high_labels, "",
    "[LOW AIRWAY]", *low_aw, *low_awl, "",
    "[HIGH AIRWAY]", "F;airways-high.txt", "",
    "[GEO]", "F;coast.txt", *borders, *runway_outlines, *taxi_outline, *taxi_centre, *apron_lines,
    *building, *pier_lines, *stopbars, *danger, *restrict, *prohibit, "",
    "[FILLCOLOR]", *fillcolor, "F;texture.txt", "",
]
write(f"{NAME}.ksx", main)
write(inc("airports.txt"), airport_lines[1:])
write(inc("runways.txt"), other_runways)
write(inc("vor.txt"), vors)
write(inc("fixes.txt"), fixes)
write(inc("airways-high.txt"), high_aw + high_awl)
write(inc("coast.txt"), coast)
write(inc("texture.txt"), texture)
write(inc(f"{MAIN}.str"), stars)
write(inc(f"{MAIN}.sid"), sids)
write(inc(f"{MAIN}.vfi"), vfr)
write(inc(f"{MAIN}.vrt"), vfr_route)
write(inc(f"{MAIN}.mva"), mva + mva_labels)
write(inc(f"{MAIN}.gts"), gates)
write(inc(f"{MAIN}.txi"), taxi_labels)
write(inc(f"{MAIN}.tfl"), tfl)
print(f"demo sector: {os.path.relpath(os.path.join(OUT, NAME + '.ksx'), ROOT)} "
      f"({len(airport_lines)} airports, {len(vors)} VORs, {len(ndbs)} NDBs, {len(fixes)} fixes, "
      f"{len(coast)} coast and {len(borders)} border segments)")
