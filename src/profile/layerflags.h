#pragma once
// What the background map shows: the layer switches of the toggle bar and a few display choices
// the cached map depends on. One record, kept in the preferences (and so in the profile) and in
// the map settings each view draws its cached map with, so that a new layer is added once.
namespace kelm {

struct oLayerFlags {
    bool LCOAST = true, LAIRP = true, LRUNWAY = true, LTAXI = true, LRUNWAYC = true, LRWCI = true,
         LTAXIC = true, LTAXIL = true, LSTOP = true, LAPPR = true, LPIER = true, LBUILD = true,
         LPROHIB = true, LDANGER = true, LRESTRIC = true, LGATE = true;
    bool LVOR = true, LNDB = true, LFIX = true, LVORL = true, LNDBL = true, LFIXL = true;
    bool LARTCC = true, LARTCCH = true, LARTCCL = true, LAWLOW = true, LAWHIGH = true;
    bool LATCONL = true, LATCSELF = false;
    bool LRANGER = true, LFREQ = true, LSHORTFIX = false;
    bool LVFR = true, LMRV = true, LVFRRTE = true;
    bool LPRMOUNAV = true, LPOLYFILE = true, LVECT = true;
    bool LANCHOR = false; // not kept in the profile

    bool operator==(const oLayerFlags&) const = default;
};

} // namespace kelm
