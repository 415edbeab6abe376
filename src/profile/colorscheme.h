#pragma once
// The 59 colours of the radar picture, with their file keys, editor captions and defaults.
#include <array>
#include <span>

#include <QAnyStringView>
#include <QString>

#include "sector/colorvalue.h"

namespace kelm {

struct oColorScheme {
    ColorValue CL_AC_TRANS = 0x000000; // no built-in colour: black until a file or the editor sets it
    ColorValue CL_AC_ALERT = 0x0000FF;
    ColorValue CL_AC_ASUME_LBL = 0xFFFFFF;
    ColorValue CL_AC_NORMAL_LBL = 0x9D9D9D;
    ColorValue CL_AC_ASUME = 0x00FFFF;
    ColorValue CL_AC_NORMAL = 0x9D9D9D;
    ColorValue CL_AC_SELECT = 0xFFFFFF;
    ColorValue CL_AC_SELECT_LBL = 0xFFFFFF;
    ColorValue CL_AC_DEP = 0x347405;
    ColorValue CL_AC_ARR = 0xF40B39;
    ColorValue CL_AC_OVER = 0x00002D;
    ColorValue CL_AC_BACK = 0x0C0C0C;
    ColorValue CL_AC_NORMAL_TML = 0xFFFF80;
    ColorValue CL_AC_SELECT_TML = 0xFFFFFF;
    ColorValue CL_AC_ASUME_TML = 0xFFFFFF;
    ColorValue CL_AC_ROUTEPATH = 0x8000FF;
    ColorValue CL_MOUSE = 0xFFFFFF;
    ColorValue CL_BACK = 0x0C0C0C;
    ColorValue CL_ARTCC = 0x282828;
    ColorValue CL_ARTCC_HIGH = 0x2C1C2D;
    ColorValue CL_ARTCC_LOW = 0x2C1C2D;
    ColorValue CL_COAST = 0x272727;
    ColorValue CL_RWY = 0x2C1C2D;
    ColorValue CL_RWYC = 0xF1A39A;
    ColorValue CL_TAXI = 0x75EA00;
    ColorValue CL_TAXIL = 0x75EA10;
    ColorValue CL_TAXIC = 0x428400;
    ColorValue CL_GATES = 0x808080;
    ColorValue CL_STOP = 0x0000B3;
    ColorValue CL_APPR = 0x2C1C2D;
    ColorValue CL_PIER = 0x122400;
    ColorValue CL_BLD = 0xA0A0A0;
    ColorValue CL_RESTRICT = 0x002324;
    ColorValue CL_PROHIBIT = 0x020C31;
    ColorValue CL_DANGER = 0x023444;
    ColorValue CL_AIRPORT = 0x909090;
    ColorValue CL_AIRPORTL = 0x282828;
    ColorValue CL_VOR = 0x686868;
    ColorValue CL_NDB = 0x686868;
    ColorValue CL_FIX = 0x282828;
    ColorValue CL_VORL = 0x0C340E;
    ColorValue CL_NDBL = 0x25474B;
    ColorValue CL_FIXL = 0x404040;
    ColorValue CL_AW_LOW = 0x0F1A17;
    ColorValue CL_AW_HIGH = 0x0B1401;
    ColorValue CL_AW_LOW_L = 0x371A23;
    ColorValue CL_AW_HIGH_L = 0x0C4145;
    ColorValue CL_QDM = 0xFAE6E6;
    ColorValue CL_DEFA = 0x808080;
    ColorValue CL_RANGE_RINGS = 0x2C1C2D;
    ColorValue CL_MRVA = 0x808080;
    ColorValue CL_MRVAL = 0x808080;
    ColorValue CL_VFR = 0x005B5B;
    ColorValue CL_VFRR = 0x001515;
    ColorValue CL_VFRL = 0x003C3C;
    ColorValue CL_SID = 0x00FFFF;
    ColorValue CL_STAR = 0x00FF00;
    ColorValue CL_SID_LBL = 0x00FFFF;
    ColorValue CL_STAR_LBL = 0x00FF00;

    bool operator==(const oColorScheme&) const = default;
};

// The editor panel a swatch sits on. VFR colours sit in the small "NAV" group of the TRAFFIC panel.
enum class ColorPanel { Nav, Traffic, TrafficNav, Geo };

struct ColorField {
    const char* field;   // record field name, e.g. "CL_BACK"
    const char* key;     // key in a colour file, e.g. "RADARBACK"
    const char* caption; // swatch caption in the editor
    ColorPanel panel;
    ColorValue defaultValue;
    ColorValue oColorScheme::*member;
};

inline constexpr int kColorFieldCount = 59;

// The 59 fields in record order.
std::span<const ColorField, kColorFieldCount> colorFields();

// The keys in the order a colour file is written.
std::span<const char* const, kColorFieldCount> colorFileKeyOrder();

// The field of a file key (already upper case); nullptr when the key is unknown.
const ColorField* colorFieldByKey(QAnyStringView upperKey);

} // namespace kelm
