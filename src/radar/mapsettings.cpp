#include "radar/mapsettings.h"

namespace kelm {

MapSettings mapSettings(const oPreferences& p)
{
    MapSettings s;
    s.LCOAST = p.LCOAST;
    s.LAIRP = p.LAIRP;
    s.LRUNWAY = p.LRUNWAY;
    s.LTAXI = p.LTAXI;
    s.LRUNWAYC = p.LRUNWAYC;
    s.LRWCI = p.LRWCI;
    s.LTAXIC = p.LTAXIC;
    s.LTAXIL = p.LTAXIL;
    s.LSTOP = p.LSTOP;
    s.LAPPR = p.LAPPR;
    s.LPIER = p.LPIER;
    s.LBUILD = p.LBUILD;
    s.LPROHIB = p.LPROHIB;
    s.LDANGER = p.LDANGER;
    s.LRESTRIC = p.LRESTRIC;
    s.LGATE = p.LGATE;
    s.LVOR = p.LVOR;
    s.LNDB = p.LNDB;
    s.LFIX = p.LFIX;
    s.LVORL = p.LVORL;
    s.LNDBL = p.LNDBL;
    s.LFIXL = p.LFIXL;
    s.LARTCC = p.LARTCC;
    s.LARTCCH = p.LARTCCH;
    s.LARTCCL = p.LARTCCL;
    s.LAWLOW = p.LAWLOW;
    s.LAWHIGH = p.LAWHIGH;
    s.LATCONL = p.LATCONL;
    s.LATCSELF = p.LATCSELF;
    s.LRANGER = p.LRANGER;
    s.LFREQ = p.LFREQ;
    s.LSHORTFIX = p.LSHORTFIX;
    s.LVFR = p.LVFR;
    s.LMRV = p.LMRV;
    s.LVFRRTE = p.LVFRRTE;
    s.LPRMOUNAV = p.LPRMOUNAV;
    s.LPOLYFILE = p.LPOLYFILE;
    s.LVECT = p.LVECT;
    s.LANCHOR = p.LANCHOR;
    s.NNAVFNT = p.NNAVFNT;
    s.CNAVFNT = p.CNAVFNT;
    s.NMOUSERANGE = p.NMOUSERANGE;
    s.NRDRRNGH = p.NRDRRNGH;
    s.NRANGER = p.NRANGER;
    s.NRDRROT = p.NRDRROT;
    return s;
}

} // namespace kelm
