#include "sector/sector.h"

namespace kelm {

void oSector::clearText()
{
    for (TextList* list : {&DGEO, &DRW, &DRWC, &DTAXI, &DTAXIL, &DTAXIC, &DDANGER, &DPROHIBIT,
             &DRESTRICT, &DPIER, &DBUILDING, &DAPPRON, &DSTOPLINE, &DVFR, &DVFRRTE, &DMVA, &DMVAL,
             &DVOR, &DNDB, &DFIX, &DAIRP, &DARTCC, &DARTCCLAB, &DARTCCL, &DARTCCH, &DARTCCLLAB,
             &DARTCCHLAB, &DAWLOW, &DAWHIGH, &DAWLOWL, &DAWHIGHL, &DSID, &DSTAR, &DFILLC, &DGATES})
        list->clear();
    for (QStringList* names : {&CFLATC, &CFLRW, &CFLGEO, &CFLAP, &CFLFIX, &CFLNDB, &CFLVOR, &CFLAWL,
             &CFLAWH, &CFLARTCC, &CFLARTCCL, &CFLARTCCH, &CFLFILL})
        names->clear();
    ADEFCLR.clear();
    RGEO = oGeoPos{};
    NVAR = 0;
    MAP_VERTICAL_RATIO = 50;
    MAP_HORIZONTAL_RATIO = 65;
    CINCLMAP.clear();
    CFILE.clear();
}

void oSector::clearParsed()
{
    for (LinePathArray* array : {&LGEO, &LRW, &LRWC, &LTAXI, &LTAXIC, &LTAXIL, &LDANGER,
             &LPROHIBIT, &LRESTRICT, &LPIER, &LBUILDING, &LAPPRON, &LSTOPLINE, &LVOR, &LNDB, &LFIX,
             &LVFR, &LAIRP, &LARTCC, &LARTCCLAB, &LARTCCL, &LARTCCLLAB, &LARTCCH, &LARTCCHLAB,
             &LGATES, &LAWLOW, &LAWLOWL, &LAWHIGH, &LAWHIGHL, &LVFRRTE, &LMVA, &LMVAL, &LSTAR, &LSID})
        array->clear();
    // Released, not cleared: on a re-parse these lists are still shared with the sector on
    // screen, and clearing them that way left the parser writing past the end of the airport
    // list (heap corruption, seen under valgrind).
    AAIRP = {};
    LFILLC = {};
    ASTAR = {};
    ASID = {};
    LCTRPNT = oLinePath{};
    LCTRPNTDFLT = oLinePath{};
    LANCHOR = oLinePath{};
}

qsizetype oSector::textLineCount() const
{
    qsizetype n = 0;
    for (const TextList* list : {&DGEO, &DRW, &DRWC, &DTAXI, &DTAXIL, &DTAXIC, &DDANGER, &DPROHIBIT,
             &DRESTRICT, &DPIER, &DBUILDING, &DAPPRON, &DSTOPLINE, &DVFR, &DVFRRTE, &DMVA, &DMVAL,
             &DVOR, &DNDB, &DFIX, &DAIRP, &DARTCC, &DARTCCLAB, &DARTCCL, &DARTCCH, &DARTCCLLAB,
             &DARTCCHLAB, &DAWLOW, &DAWHIGH, &DAWLOWL, &DAWHIGHL, &DSID, &DSTAR, &DFILLC, &DGATES})
        n += list->size();
    return n;
}

} // namespace kelm
