#!/usr/bin/env python3
"""Generates the demo traffic scenario data/demo-scenario.txt for kelm-sim.

One hour of traffic around Amsterdam Schiphol that repeats (CYCLE 3600), laid out so that
about 40 flights are under way at every moment:

- departures from the runways in use (24 and 18L, the profile's ATIS), on the SIDs of the demo
  sector and then out of the area;
- arrivals on the three STARs (ARTIP, SUGOL, RIVER) to 18R and 18C;
- overflights, regional flights and a few VFR flights;
- every 15 minutes, with other call signs and places each time: a pair of aircraft in conflict
  at the same level, an aircraft squawking an emergency code and two aircraft with the same code.

Positions come from the demo sector (its VORs, NDBs, fixes and runways), so the routes drawn
on the radar follow what the map shows. Start times are chosen so that the number of flights in
the air stays level: each flight's time is estimated with the simulator's own rules (climb
2200 ft/min, three-degree descent, 250 kt below 10,000 ft, 180 and 140 kt near the runway) and
placed where the count is lowest. The output is deterministic; commit it with changes here.

Run from anywhere:  python3 tools/make-demo-scenario.py
"""
import math
import os
import random

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SECTOR = os.path.join(ROOT, "data", "demo", "SectorFiles")
INCLUDE = os.path.join(SECTOR, "Include", "EHAA")
OUT = os.path.join(ROOT, "data", "demo-scenario.txt")

CYCLE = 3600
QUARTER = 900          # the alert situations come back this often
TARGET = 42            # flights under way, on average (the estimate runs a little long)
EARTH_NM = 3440.065


# --- geometry -------------------------------------------------------------------------------

def dest(p, brg, nm):
    lat, lon = p
    d = nm / EARTH_NM
    b = math.radians(brg)
    p1, l1 = math.radians(lat), math.radians(lon)
    p2 = math.asin(math.sin(p1) * math.cos(d) + math.cos(p1) * math.sin(d) * math.cos(b))
    l2 = l1 + math.atan2(math.sin(b) * math.sin(d) * math.cos(p1), math.cos(d) - math.sin(p1) * math.sin(p2))
    return (math.degrees(p2), math.degrees(l2))


def dist(a, b):
    p1, l1, p2, l2 = map(math.radians, (a[0], a[1], b[0], b[1]))
    h = math.sin((p2 - p1) / 2) ** 2 + math.cos(p1) * math.cos(p2) * math.sin((l2 - l1) / 2) ** 2
    return 2 * EARTH_NM * math.asin(min(1.0, math.sqrt(h)))


def parse_coord(text):
    # N052.32.53.442 / E004.45.50.004
    sign = -1 if text[0] in "SW" else 1
    d, m, s = text[1:].split(".", 2)
    return sign * (int(d) + int(m) / 60 + float(s) / 3600)


# --- the demo sector's points ---------------------------------------------------------------

def read_points():
    pts = {}

    def take(path, lat_field, lon_field):
        with open(path, encoding="utf-8") as f:
            for line in f:
                parts = line.strip().split(";")
                if len(parts) > lon_field and parts[lat_field][:1] in "NS" and parts[lon_field][:1] in "EW":
                    pts[parts[0]] = (parse_coord(parts[lat_field]), parse_coord(parts[lon_field]))

    take(os.path.join(INCLUDE, "vor.txt"), 2, 3)
    take(os.path.join(INCLUDE, "fixes.txt"), 1, 2)
    take(os.path.join(INCLUDE, "airports.txt"), 3, 4)
    # NDBs stand in the main file.
    section = None
    with open(os.path.join(SECTOR, "Amsterdam.ksx"), encoding="utf-8") as f:
        for line in f:
            t = line.strip()
            if t.startswith("["):
                section = t
                continue
            parts = t.split(";")
            if section == "[NDB]" and len(parts) >= 4 and parts[2][:1] in "NS":
                pts[parts[0]] = (parse_coord(parts[2]), parse_coord(parts[3]))
    return pts


P = read_points()
ELEV = {"EHAM": -11, "EHRD": -15, "EHEH": 74, "EHGG": 17, "EHLE": -13, "EHKD": 3, "EHTW": 114}
P["EHAM"] = (52.3086, 4.7639)

# Runways in use (south flow): take-off 24 and 18L, landing 18R and 18C; thresholds from the
# sector's runway lines.
RWY = {
    "24": ((parse_coord("N052.18.16.559"), parse_coord("E004.46.39.073")), 238.3),
    "18L": ((parse_coord("N052.19.16.682"), parse_coord("E004.46.47.857")), 183.4),
    "18R": ((parse_coord("N052.21.45.725"), parse_coord("E004.42.42.947")), 183.5),
    "18C": ((parse_coord("N052.19.53.047"), parse_coord("E004.44.24.107")), 183.4),
}
EXTRA = {}  # scenario-only points: name -> (lat, lon, elevation or None)
for rw, (thr, hdg) in RWY.items():
    EXTRA["EHAM" + rw] = (thr[0], thr[1], ELEV["EHAM"])
# Straight out after take-off, then the SID.
EXTRA["D24"] = dest(RWY["24"][0], RWY["24"][1], 5) + (None,)
EXTRA["D18L"] = dest(RWY["18L"][0], RWY["18L"][1], 5) + (None,)
# Final approach fixes 12 NM out on the extended centre lines, a point 6 NM out on them (so an
# aircraft is lined up well before the runway), and the joins onto final.
for rw in ("18R", "18C"):
    thr, hdg = RWY[rw]
    EXTRA["F" + rw] = dest(thr, hdg + 180, 12) + (None,)
    EXTRA["I" + rw] = dest(thr, hdg + 180, 6) + (None,)
EXTRA["B18R"] = dest(EXTRA["F18R"][:2], 90, 8) + (None,)
EXTRA["DW18C"] = dest(RWY["18C"][0], 270, 9) + (None,)
EXTRA["B18C"] = dest(EXTRA["F18C"][:2], 270, 7) + (None,)


def pos(name):
    if name in EXTRA:
        return EXTRA[name][:2]
    return P[name]


def add_point(name, p, elevation=None):
    EXTRA[name] = (p[0], p[1], elevation)
    return name


def away(name, brg, nm, tag):
    """A start or end point `nm` NM from a named point, on bearing `brg`."""
    return add_point(tag, dest(pos(name), brg, nm))


# --- how long a flight takes (the simulator's rules, along the track) ----------------------

def duration(points, level, speed, start_alt=None, dest_elev=None, from_elev=None):
    legs = [dist(pos(a), pos(b)) for a, b in zip(points, points[1:])]
    total = sum(legs)
    s = 0.0
    t = 0.0
    dt = 2.0
    if from_elev is not None:
        alt = from_elev
        gs = 0.0
        while gs < 150:
            gs += 5 * dt
            s += gs * dt / 3600
            t += dt
    else:
        alt = start_alt if start_alt is not None else level
        gs = None
    while total - s > 0.3:
        rem = total - s
        target = level
        if dest_elev is not None:
            target = min(target, dest_elev + max(0.0, rem - 1) * 300)
        alt += max(-2000 * dt / 60, min(2200 * dt / 60, target - alt))
        want = speed
        if alt < 10000:
            want = min(want, 250)
        if dest_elev is not None:
            if rem < 15:
                want = min(want, 180)
            if rem < 6:
                want = min(want, 140)
        gs = want if gs is None else gs + max(-2 * dt, min(3 * dt, want - gs))
        s += gs * dt / 3600
        t += dt
    if dest_elev is not None:
        t += 40  # roll-out
    return t


# --- flights --------------------------------------------------------------------------------

rng = random.Random(20261214)

AIRLINES = ["KLM", "TRA", "EZY", "DLH", "BAW", "AFR", "SAS", "RYR", "BEL", "CFE", "NAX", "THY",
            "IBE", "AUA", "SWR", "TAP", "FIN", "LOT", "WZZ", "UAE", "CLH", "EWG", "VLG", "AEE"]
JETS = [("B738", "M"), ("A320", "M"), ("E190", "M"), ("A321", "M"), ("B737", "M"), ("A319", "M"),
        ("E175", "M"), ("A20N", "M"), ("B789", "H"), ("B77W", "H"), ("A333", "H"), ("B38M", "M")]
NAMES = ["Jan de Vries", "Sanne Bakker", "Pieter Jansen", "Lotte Visser", "Daan Smit", "Emma Meijer",
         "Lucas de Boer", "Julia Mulder", "Thijs de Groot", "Fleur Bos", "Bram Vos", "Noor Peters",
         "Ruben Hendriks", "Eva van Dijk", "Sem Dekker", "Lisa Brouwer", "Milan de Wit", "Sophie Dijkstra",
         "Finn Smits", "Tess de Graaf", "Jesse van der Meer", "Anna van Leeuwen", "Luuk Kok", "Mila Jacobs",
         "Stijn de Haan", "Zoe Vermeulen", "Max van den Berg", "Isa van der Linden", "Gijs Koster",
         "Roos Willems", "Hannes Schmidt", "Lena Fischer", "Jonas Weber", "Marie Wagner", "Tom Peeters",
         "Elise Claes", "Niels Maes", "Nina Wouters", "Karl Becker", "Hanna Hoffmann", "Oskar Schulz",
         "Paula Koch", "Felix Richter", "Greta Klein", "Sven Wolf", "Ida Neumann"]

used_calls = set()
EXEMPT = {"2000", "1200", "7000", "1000", "7500", "7600", "7700"}
used_codes = set(EXEMPT)
DUPE_CODES = ["4521", "3346", "5147", "2262"]
used_codes.update(DUPE_CODES)


def callsign(prefix=None):
    while True:
        p = prefix or rng.choice(AIRLINES)
        n = rng.randint(10, 9999)
        suffix = "" if rng.random() < 0.6 else rng.choice("ABCDEFGHJKLMNPRSTUVWXYZ")
        c = f"{p}{n}{suffix}"[:7]
        if c not in used_calls:
            used_calls.add(c)
            return c


def squawk():
    while True:
        c = "".join(str(rng.randint(0, 7)) for _ in range(4))
        if c[0] in "123456" and c not in used_codes:
            used_codes.add(c)
            return c


def level_text(ft):
    return f"FL{ft // 100:03d}" if ft >= 5000 else f"A{ft // 100:03d}"


class Flight:
    def __init__(self, lane, points, level, speed, kind, **kw):
        self.lane = lane           # flights of one lane keep their distance in time
        self.points = points
        self.level = level
        self.speed = speed
        self.kind = kind
        self.kw = kw
        self.start = None
        first, last = points[0], points[-1]
        from_elev = EXTRA[first][2] if first in EXTRA else ELEV.get(first)
        dest_elev = EXTRA[last][2] if last in EXTRA else ELEV.get(last)
        self.seconds = duration(points, level, speed, kw.get("altitude"), dest_elev, from_elev)

    def line(self):
        kw = dict(self.kw)
        call = kw.pop("callsign")
        t, w = kw.pop("type")
        parts = [f"callsign={call}", f"type={t}/{w}", f"from={self.points[0]}", f"to={self.points[-1]}"]
        if len(self.points) > 2:
            parts.append('route="' + " ".join(self.points[1:-1]) + '"')
        parts.append(f"level={level_text(self.level)}")
        parts.append(f"speed={self.speed}")
        parts.append(f"squawk={kw.pop('squawk')}")
        if "altitude" in kw:
            parts.append(f"altitude={kw.pop('altitude')}")
        # The hour before: a flight that would still be under way at the start joins at once.
        parts.append(f"start={self.start - CYCLE if self.start > 0 else 0}")
        for k in ("rules", "dep", "dest", "filed", "remarks"):
            if k in kw:
                v = kw.pop(k)
                parts.append(f'{k}="{v}"' if " " in v else f"{k}={v}")
        parts.append(f'pilot="{kw.pop("pilot")}"')
        return "FLIGHT " + " ".join(parts)


def ifr(lane, points, level, speed, kind, prefix=None, code=None, **kw):
    kw.setdefault("type", rng.choice(JETS))
    kw.setdefault("pilot", rng.choice(NAMES))
    named = [p for p in points if p in P]
    kw.setdefault("filed", " ".join(named) if named else "DCT")
    return Flight(lane, points, level, speed, kind, callsign=callsign(prefix), squawk=code or squawk(), **kw)


# Departures: the SID, then one of the ways out of the area.
DEP_24 = ["EHAM24", "D24", "SPL", "BERGI", "ANDIK"]
DEP_18L = ["EHAM18L", "D18L", "XAMAN", "GORLO", "VALKO"]
DEPARTURES = [
    ("24N", DEP_24 + ["HDR", "BEDUM"], ["EKCH", "ESSA", "ENGM", "EKBI"]),
    ("24NE", DEP_24 + ["TULIP", "LWD", "OSKAN"], ["EDDH", "EPWA", "ESSA", "EFHK"]),
    ("24W", ["EHAM24", "D24", "SPL", "BERGI", "SUGOL", "NYKER"], ["EGLL", "EGCC", "EGPH", "EGBB"]),
    ("18LSW", DEP_18L + ["NARSO"], ["EGKK", "EGLL", "EIDW", "EGGW"]),
    ("18LS", ["EHAM18L", "D18L", "XAMAN", "GORLO", "NIK", "BUB"], ["LFPG", "LEMD", "LEBL", "LPPT"]),
    ("18LSE", ["EHAM18L", "D18L", "XAMAN", "LOPIK", "KUDAD", "LUNIX", "BAM"], ["EDDF", "EDDM", "LOWW", "LSZH"]),
    ("18LE", ["EHAM18L", "D18L", "XAMAN", "LOPIK", "DENUT", "RENDI", "RKN"], ["EDDB", "EDDL", "EPKK", "EDDH"]),
]
# Arrivals: from an entry point onto a STAR, then to the final approach of 18R or 18C.
ARRIVALS = [
    ("ARTIP", lambda: [away("IDRID", 80, 38, "IDRID_IN"), "IDRID", "ARTIP", "EH630", "B18R", "F18R", "I18R", "EHAM18R"],
     ["EDDB", "EPWA", "EDDH", "EKCH"]),
    ("ARTIPN", lambda: [away("ELPAT", 40, 40, "ELPAT_IN"), "ELPAT", "ARTIP", "EH630", "B18R", "F18R", "I18R", "EHAM18R"],
     ["ENGM", "ESSA", "EFHK", "EKCH"]),
    ("SUGOL", lambda: [away("TOPPA", 300, 35, "TOPPA_IN"), "TOPPA", "SUGOL", "BERGI", "B18C", "F18C", "I18C", "EHAM18C"],
     ["EGLL", "EGCC", "EGPH", "EIDW"]),
    ("RIVER", lambda: [away("REDFA", 200, 35, "REDFA_IN"), "REDFA", "RIVER", "GORLO", "EH620", "DW18C", "B18C", "F18C", "I18C", "EHAM18C"],
     ["LFPG", "LEMD", "EBBR", "LIRF"]),
]
# Overflights: straight through the area, high.
OVERFLIGHTS = [
    ("OV1", ["NARSO", "HSD", "SPY", "TULIP", "PELUB"]),
    ("OV2", ["FLO", "EHV", "PAM", "EVELI", "OSKAN"]),
    ("OV3", ["COA", "RTM", "SSB", "DLN", "RKN"]),
    ("OV4", ["DUS", "GZR", "RTM", "NARSO"]),
    ("OV5", ["EEL", "MOLIX", "PAM", "LEKKO", "ANT"]),
    ("OV6", ["BEDUM", "HDR", "NYKER"]),
]
# Regional flights between the smaller aerodromes, and VFR flights.
REGIONAL = [
    ("RG1", ["EHRD", "ROT", "PAM", "EHLE"], 9000, 220),
    ("RG2", ["EHGG", "EEL", "DLN", "EHEH"], 17000, 330),
    ("RG3", ["EHEH", "GZR", "RTM", "EHRD"], 7000, 220),
    ("RG4", ["EHKD", "HDR", "TULIP", "EHGG"], 11000, 250),
]
VFR = [
    ("VF1", ["EHLE", "SPY", "EHKD"], 2500, 105, ("C172", "L")),
    ("VF2", ["EHRD", "ROT", "PAM", "EHLE"], 2000, 100, ("PA28", "L")),
    ("VF3", ["EHGG", "STK", "EHTW"], 3000, 115, ("DA40", "L")),
    ("VF4", ["EHEH", "PH", "GZR", "EHRD"], 2500, 110, ("C182", "L")),
]


def filler(i):
    """The i-th flight of the mix: about two departures and two arrivals for every other one."""
    kind = ["dep", "arr", "dep", "arr", "over", "dep", "arr", "arr", "reg", "dep", "arr", "over", "vfr"][i % 13]
    if kind == "dep":
        lane, pts, dests = DEPARTURES[(i // 13 * 3 + i) % len(DEPARTURES)]
        return ifr(lane, list(pts), rng.choice([24000, 26000, 28000, 30000, 33000, 35000, 37000]),
                   rng.choice([430, 440, 450, 460]), "dep", prefix=rng.choice(["KLM", "KLM", "TRA"] + AIRLINES),
                   dest=rng.choice(dests))
    if kind == "arr":
        lane, make, deps = ARRIVALS[(i // 13 * 2 + i) % len(ARRIVALS)]
        level = rng.choice([20000, 22000, 24000, 26000])
        return ifr(lane, make(), level, rng.choice([400, 420, 440]), "arr", dep=rng.choice(deps))
    if kind == "over":
        lane, pts = OVERFLIGHTS[(i // 13) % len(OVERFLIGHTS)]
        if rng.random() < 0.5:
            pts = list(reversed(pts))
        return ifr(lane, list(pts), rng.choice([33000, 35000, 37000, 39000]), rng.choice([460, 470, 480, 490]),
                   "over", dep=rng.choice(["EGLL", "LFPG", "EDDF", "LEMD", "EKCH", "ESSA"]),
                   dest=rng.choice(["EPWA", "EFHK", "LOWW", "LKPR", "EGPH", "EIDW"]))
    if kind == "reg":
        lane, pts, level, speed = REGIONAL[(i // 13) % len(REGIONAL)]
        return ifr(lane, list(pts), level, speed, "reg", prefix=rng.choice(["KLM", "TRA", "CFE"]),
                   type=rng.choice([("E190", "M"), ("AT76", "M"), ("DH8D", "M")]))
    lane, pts, level, speed, plane = VFR[(i // 13) % len(VFR)]
    reg = "PH-" + "".join(rng.choice("ABCDEFGHJKLMNPRSTUVWXYZ") for _ in range(3))
    used_calls.add(reg)
    return Flight(lane, list(pts), level, speed, "vfr", callsign=reg, squawk="7000", type=plane, rules="V",
                  pilot=rng.choice(NAMES), filed="DCT")


# --- the alert situations, once a quarter hour ----------------------------------------------

def alerts(q):
    base = q * QUARTER
    out = []
    # A pair at the same level crossing at a shallow angle (20 degrees: about four minutes
    # closer than 5 NM): both start 40 NM out at the same moment and speed, so they meet
    # halfway. Each situation is timed so that the first minutes of the hour show all three.
    meet = [("DLN", 30000, 75), ("SSB", 34000, 230), ("HSD", 32000, 40), ("LWD", 36000, 120)][q]
    m_name, m_level, m_brg = meet
    pair = []
    for k, off in enumerate((-10, 10)):
        brg = m_brg + off
        a = away(m_name, brg + 180, 40, f"CF{q}{k}_IN")
        b = away(m_name, brg, 40, f"CF{q}{k}_OUT")
        f = ifr(f"CF{q}{k}", [a, m_name, b], m_level, 420, "conflict", altitude=m_level,
                dep=["EHRD", "EDDK", "EGLL", "EBBR"][q], dest=["EKCH", "ENGM", "ESSA", "EDDH"][k + q % 2])
        f.start = (base - 240) % CYCLE  # 12 NM before they meet at the start of the quarter
        pair.append(f)
    out += pair
    # An emergency: an arrival on a STAR squawking 7700 (7600, 7500 once each for variety).
    code = ["7700", "7600", "7700", "7500"][q]
    lane, make, deps = ARRIVALS[[0, 2, 3, 1][q]]
    pts = make()
    # It starts nearer: about ten minutes to the runway.
    e = ifr("EM", pts[1:], 16000, 380, "emergency", code=code, altitude=16000, dep=deps[q % len(deps)])
    e.start = (base - 300) % CYCLE
    out.append(e)
    # Two aircraft with the same code: an overflight and a departure at the same time.
    dup = DUPE_CODES[q]
    lane, pts = OVERFLIGHTS[q]
    o = ifr("DU", list(pts), 35000, 470, "dupe", code=dup, dep="LFPG", dest="EKCH")
    lane, dpts, dests = DEPARTURES[[0, 3, 5, 1][q]]
    d = ifr("DU", list(dpts), 30000, 440, "dupe", code=dup, dest=dests[q % len(dests)])
    o.start = (base - 200) % CYCLE
    d.start = (base - 200) % CYCLE
    out += [o, d]
    return out


# --- layout in time -------------------------------------------------------------------------

LANE_GAP = 150  # seconds between two flights of one lane (same runway and way out, same STAR)
STEP = 10


def place(flights):
    count = [0] * CYCLE
    placed = []

    def add(f):
        for k in range(int(f.seconds)):
            count[(f.start + k) % CYCLE] += 1
        placed.append(f)

    for f in flights:
        if f.start is not None:
            add(f)
    fillers = [f for f in flights if f.start is None]
    # Longest first: the short ones fill the gaps they leave.
    for f in sorted(fillers, key=lambda f: -f.seconds):
        best = None
        for s in range(0, CYCLE, STEP):
            clash = any(g.lane == f.lane and min((s - g.start) % CYCLE, (g.start - s) % CYCLE) < LANE_GAP
                        for g in placed)
            if clash:
                continue
            window = [count[(s + k) % CYCLE] for k in range(0, int(f.seconds), STEP)]
            key = (max(window), sum(window))
            if best is None or key < best[0]:
                best = (key, s)
        f.start = best[1] if best else rng.randrange(0, CYCLE, STEP)
        add(f)
    return count


def main():
    special = [f for q in range(4) for f in alerts(q)]
    flights = list(special)
    i = 0
    while sum(f.seconds for f in flights) / CYCLE < TARGET:
        flights.append(filler(i))
        i += 1
    count = place(flights)
    flights.sort(key=lambda f: f.start)

    used_points = set()
    for f in flights:
        used_points.update(f.points)
    lines = [
        "# KELM ATC demo scenario: one hour of traffic around Amsterdam Schiphol for kelm-sim (format: sim/SCENARIO.md).",
        "# Generated by tools/make-demo-scenario.py from the demo sector's navaids, fixes and runways; edit the script,",
        "# not this file. It repeats every hour; the negative starts put the first hour's flights under way at once.",
        f"# About {TARGET} flights at a time (estimated {min(count)} to {max(count)}): departures from 24 and 18L on",
        "# the SIDs, arrivals on the ARTIP, SUGOL and RIVER STARs to 18R and 18C, overflights, regional and VFR flights.",
        "# Every 15 minutes: two aircraft in conflict at the same level, an emergency squawk (7700, 7600, 7700, 7500)",
        "# and two aircraft squawking the same code (" + ", ".join(DUPE_CODES) + ").",
        "",
        f"CYCLE {CYCLE}",
        "",
        "# Aerodromes and runway thresholds (with elevation: flights start and end on their ground)",
    ]
    for name in sorted(used_points):
        if name in EXTRA and EXTRA[name][2] is not None:
            la, lo, el = EXTRA[name]
            lines.append(f"POINT {name:<8} {la:.5f} {lo:.5f} {el}")
        elif name in ELEV:
            la, lo = pos(name)
            lines.append(f"POINT {name:<8} {la:.5f} {lo:.5f} {ELEV[name]}")
    lines += ["", "# Navaids, fixes and the approach and departure points"]
    for name in sorted(used_points):
        if (name in EXTRA and EXTRA[name][2] is not None) or name in ELEV:
            continue
        la, lo = pos(name)
        lines.append(f"POINT {name:<8} {la:.5f} {lo:.5f}")
    lines += ["", "# Flights, by start time within the hour"]
    for f in flights:
        tag = {"conflict": "# conflict pair", "emergency": "# emergency", "dupe": "# same code"}.get(f.kind)
        if tag:
            lines.append(tag)
        lines.append(f.line())
    with open(OUT, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")
    print(f"{OUT}: {len(flights)} flights, {min(count)} to {max(count)} under way (estimated)")


if __name__ == "__main__":
    main()
