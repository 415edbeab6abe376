/*
 * Holds the two constant tables that describe the colour fields, and the lookup between them.
 * kFields ties a file key to the oColorScheme member it stands for; kWriteOrder lists the same
 * keys in the order a colour file is written. Reading a file goes from the key in the line through
 * colorFieldByKey() to the member, writing goes from kWriteOrder the same way. The tables are
 * built at compile time, so no set-up call is needed and the views and pointers handed out stay
 * valid for the whole run.
 */
#include "profile/colorscheme.h"

namespace kelm {

namespace {

using P = ColorPanel;
using S = oColorScheme;

// One entry for each colour: member name, file key, text, panel, a colour value and the pointer to
// the member. Reading and writing files go through that pointer, so an entry with the wrong member
// would load and save another field's colour without any error. A new field needs its entry here,
// its key in kWriteOrder and a higher kColorFieldCount: one entry too many does not compile, but
// one too few compiles and leaves an empty entry at the end.
constexpr std::array<ColorField, kColorFieldCount> kFields{{
    {"CL_AC_TRANS", "AIRCRAFTTRANS", "Aircraft (Transfer)", P::Traffic, 0x000000, &S::CL_AC_TRANS},
    {"CL_AC_ALERT", "AIRCRAFTALERT", "Aircraft (Alert)", P::Traffic, 0x0000FF, &S::CL_AC_ALERT},
    {"CL_AC_ASUME_LBL", "AIRCRAFTLABELINEASS", "Aircraft (Labelline Assumed)", P::Traffic, 0xFFFFFF, &S::CL_AC_ASUME_LBL},
    {"CL_AC_NORMAL_LBL", "AIRCRAFTLABELLINE", "Aircraft (Labelline Normal)", P::Traffic, 0x9D9D9D, &S::CL_AC_NORMAL_LBL},
    {"CL_AC_ASUME", "AIRCRAFTASSUMED", "Aircraft (Label Assumed)", P::Traffic, 0x00FFFF, &S::CL_AC_ASUME},
    {"CL_AC_NORMAL", "AIRCRAFT", "Aircraft (Label Normal)", P::Traffic, 0x9D9D9D, &S::CL_AC_NORMAL},
    {"CL_AC_SELECT", "AIRCRAFTSELECTED", "Aircraft (Label Selected)", P::Traffic, 0xFFFFFF, &S::CL_AC_SELECT},
    {"CL_AC_SELECT_LBL", "AIRCRAFTLABELLINESEL", "Aircraft (Labelline Selected)", P::Traffic, 0xFFFFFF, &S::CL_AC_SELECT_LBL},
    {"CL_AC_DEP", "AIRCRAFTDEPARTURE", "Aircraft backcolor (DEP)", P::Traffic, 0x347405, &S::CL_AC_DEP},
    {"CL_AC_ARR", "AIRCRAFTARRIVAL", "Aircraft backcolor (ARR)", P::Traffic, 0xF40B39, &S::CL_AC_ARR},
    {"CL_AC_OVER", "AIRCRAFTOVERFLY", "Aircraft backcolor (OVER)", P::Traffic, 0x00002D, &S::CL_AC_OVER},
    {"CL_AC_BACK", "AIRCRAFTLABELBACK", "Aircraft Labels Background", P::Traffic, 0x0C0C0C, &S::CL_AC_BACK},
    {"CL_AC_NORMAL_TML", "AIRCRAFTTIMELINE", "Aircraft (Timeline Normal)", P::Traffic, 0xFFFF80, &S::CL_AC_NORMAL_TML},
    {"CL_AC_SELECT_TML", "AIRCRAFTTIMELINESEL", "Aircraft (Timeline Selected)", P::Traffic, 0xFFFFFF, &S::CL_AC_SELECT_TML},
    {"CL_AC_ASUME_TML", "AIRCRAFTTIMELINEASS", "Aircraft (Timeline Assumed)", P::Traffic, 0xFFFFFF, &S::CL_AC_ASUME_TML},
    {"CL_AC_ROUTEPATH", "AIRCRAFTROUTE", "Aircraft Route", P::Traffic, 0x8000FF, &S::CL_AC_ROUTEPATH},
    {"CL_MOUSE", "MOUSECURSOR", "Overlay Mouse cursor", P::Geo, 0xFFFFFF, &S::CL_MOUSE},
    {"CL_BACK", "RADARBACK", "Radar Background", P::Geo, 0x0C0C0C, &S::CL_BACK},
    {"CL_ARTCC", "ARTCC", "ACC", P::Nav, 0x282828, &S::CL_ARTCC},
    {"CL_ARTCC_HIGH", "ARTCCHIGH", "Airspace (High)", P::Nav, 0x2C1C2D, &S::CL_ARTCC_HIGH},
    {"CL_ARTCC_LOW", "ARTCCLOW", "Airspace (Low)", P::Nav, 0x2C1C2D, &S::CL_ARTCC_LOW},
    {"CL_COAST", "COAST", "Coast Lines", P::Geo, 0x272727, &S::CL_COAST},
    {"CL_RWY", "RUNWAY", "Runways", P::Geo, 0x2C1C2D, &S::CL_RWY},
    {"CL_RWYC", "RUNWAYCENTER", "Runway centerlines", P::Geo, 0xF1A39A, &S::CL_RWYC},
    {"CL_TAXI", "TAXIWAY", "Taxiways", P::Geo, 0x75EA00, &S::CL_TAXI},
    {"CL_TAXIL", "TAXILABELS", "Taxiway Labels", P::Geo, 0x75EA10, &S::CL_TAXIL},
    {"CL_TAXIC", "TAXIWAYCENTER", "Taxiway centerlines", P::Geo, 0x428400, &S::CL_TAXIC},
    {"CL_GATES", "GATES", "Gates Parkings Stands", P::Geo, 0x808080, &S::CL_GATES},
    {"CL_STOP", "STOPBAR", "Stopbar", P::Geo, 0x0000B3, &S::CL_STOP},
    {"CL_APPR", "APRON", "Apron", P::Geo, 0x2C1C2D, &S::CL_APPR},
    {"CL_PIER", "PIER", "Pier", P::Geo, 0x122400, &S::CL_PIER},
    {"CL_BLD", "BUILDING", "Buildings", P::Geo, 0xA0A0A0, &S::CL_BLD},
    {"CL_RESTRICT", "RESTRICTED", "Restricted Areas", P::Geo, 0x002324, &S::CL_RESTRICT},
    {"CL_PROHIBIT", "PROHIBITED", "Prohibited Areas", P::Geo, 0x020C31, &S::CL_PROHIBIT},
    {"CL_DANGER", "DANGER", "Danger Areas", P::Geo, 0x023444, &S::CL_DANGER},
    {"CL_AIRPORT", "AIRPORT", "Airport", P::Geo, 0x909090, &S::CL_AIRPORT},
    {"CL_AIRPORTL", "AIRPORTLABEL", "Airport Label", P::Geo, 0x282828, &S::CL_AIRPORTL},
    {"CL_VOR", "VOR", "VOR", P::Nav, 0x686868, &S::CL_VOR},
    {"CL_NDB", "NDB", "NDB", P::Nav, 0x686868, &S::CL_NDB},
    {"CL_FIX", "FIX", "FIX", P::Nav, 0x282828, &S::CL_FIX},
    {"CL_VORL", "VORLABEL", "VOR Labels", P::Nav, 0x0C340E, &S::CL_VORL},
    {"CL_NDBL", "NDBLABEL", "NDB Labels", P::Nav, 0x25474B, &S::CL_NDBL},
    {"CL_FIXL", "FIXLABEL", "FIX Labels", P::Nav, 0x404040, &S::CL_FIXL},
    {"CL_AW_LOW", "AIRWAYLOW", "Airway Low", P::Nav, 0x0F1A17, &S::CL_AW_LOW},
    {"CL_AW_HIGH", "AIRWAYHIGH", "Airway High", P::Nav, 0x0B1401, &S::CL_AW_HIGH},
    {"CL_AW_LOW_L", "AIRWAYLOWLABEL", "Airway Low Label", P::Nav, 0x371A23, &S::CL_AW_LOW_L},
    {"CL_AW_HIGH_L", "AIRWAYHIGHLABEL", "Airway High Label", P::Nav, 0x0C4145, &S::CL_AW_HIGH_L},
    {"CL_QDM", "QDM", "QDM", P::Nav, 0xFAE6E6, &S::CL_QDM},
    {"CL_DEFA", "DEFA", "Defined Areas", P::Geo, 0x808080, &S::CL_DEFA},
    {"CL_RANGE_RINGS", "RANGERINGS", "Range rings", P::Geo, 0x2C1C2D, &S::CL_RANGE_RINGS},
    {"CL_MRVA", "MRVA", "MRVA's", P::Nav, 0x808080, &S::CL_MRVA},
    {"CL_MRVAL", "MRVALABEL", "MRVA Labels", P::Nav, 0x808080, &S::CL_MRVAL},
    {"CL_VFR", "VFR", "VFR ", P::TrafficNav, 0x005B5B, &S::CL_VFR},
    {"CL_VFRR", "VFRROUTE", "VFR Route", P::TrafficNav, 0x001515, &S::CL_VFRR},
    {"CL_VFRL", "VFRLABEL", "VFR Labels", P::TrafficNav, 0x003C3C, &S::CL_VFRL},
    {"CL_SID", "SID", "SID", P::Nav, 0x00FFFF, &S::CL_SID},
    {"CL_STAR", "STAR", "STAR", P::Nav, 0x00FF00, &S::CL_STAR},
    {"CL_SID_LBL", "SIDLABEL", "SID Labels", P::Nav, 0x00FFFF, &S::CL_SID_LBL},
    {"CL_STAR_LBL", "STARLABEL", "STAR Labels", P::Nav, 0x00FF00, &S::CL_STAR_LBL},
}};

// Sets the order of lines in a written file only; reading does not depend on it. Each key must be
// spelled exactly as in kFields, because formatColorFile() uses the entry it looks up without a
// null test. That goes for AIRCRAFTLABELINEASS too, which has one L fewer than AIRCRAFTLABELLINE:
// changing it in both tables would make existing files lose that entry. A key left out here would
// still be read but no longer saved.
constexpr std::array<const char*, kColorFieldCount> kWriteOrder{
    "AIRCRAFT", "AIRCRAFTSELECTED", "AIRCRAFTASSUMED", "AIRCRAFTLABELLINE", "AIRCRAFTLABELLINESEL",
    "AIRCRAFTLABELINEASS", "AIRCRAFTTIMELINE", "AIRCRAFTTIMELINESEL", "AIRCRAFTTIMELINEASS",
    "AIRCRAFTALERT", "AIRCRAFTTRANS", "AIRCRAFTLABELBACK", "AIRCRAFTDEPARTURE", "AIRCRAFTARRIVAL",
    "AIRCRAFTOVERFLY", "AIRCRAFTROUTE", "AIRPORT", "AIRPORTLABEL", "APRON", "BUILDING", "COAST",
    "DANGER", "GATES", "PIER", "PROHIBITED", "RADARBACK", "RANGERINGS", "RESTRICTED", "RUNWAY",
    "RUNWAYCENTER", "STOPBAR", "TAXIWAY", "TAXIWAYCENTER", "TAXILABELS", "MOUSECURSOR", "DEFA",
    "AIRWAYHIGH", "AIRWAYHIGHLABEL", "AIRWAYLOW", "AIRWAYLOWLABEL", "ARTCC", "ARTCCHIGH",
    "ARTCCLOW", "FIX", "FIXLABEL", "MRVA", "MRVALABEL", "NDB", "NDBLABEL", "QDM", "SID",
    "SIDLABEL", "STAR", "STARLABEL", "VOR", "VORLABEL", "VFR", "VFRLABEL", "VFRROUTE",
};

} // namespace

// Gives a view of the table itself, not a copy. The length is part of the type, so callers know it
// at compile time.
std::span<const ColorField, kColorFieldCount> colorFields()
{
    return kFields;
}

// The texts are the keys as they go into the file, in capitals, ready for colorFieldByKey().
std::span<const char* const, kColorFieldCount> colorFileKeyOrder()
{
    return kWriteOrder;
}

// Goes through the table from the start, which is enough for so few entries. The result points
// into the table: the caller must not delete it and may keep it. The scheme's colours are not in
// it; they are reached with scheme.*(field->member).
const ColorField* colorFieldByKey(QAnyStringView upperKey)
{
    for (const ColorField& f : kFields) {
        // Compares with regard to case, so "sid" does not find "SID"; applyLine() turns the key
        // from the file into capitals first. The whole key has to match: "AIRCRAFT" does not stop
        // at "AIRCRAFTTRANS", though that entry comes earlier.
        if (QAnyStringView::equal(upperKey, QLatin1StringView(f.key)))
            return &f;
    }
    // An unknown key is a normal case when reading: applyLine() then ignores the line and the
    // scheme stays as it is.
    return nullptr;
}

} // namespace kelm
