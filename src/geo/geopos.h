#pragma once
// One geographic position and its text forms. The exact pair (0, 0) means "no position"
// everywhere in the program.
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace kelm {

struct oGeoPos {
    double LAT = 0; // degrees, north positive
    double LON = 0; // degrees, east positive
    double NCX = 0; // screen coordinates, set and used by the map view
    double NCY = 0;
    QString CLAT; // text forms, at most 20 characters
    QString CLON;
    double CLATDEGR = 0; // whole degrees, minutes, seconds and thousandths of a second
    double CLATMIN = 0;
    double CLATSEC = 0;
    double CLATMS = 0;
    double CLONDEGR = 0;
    double CLONMIN = 0;
    double CLONSEC = 0;
    double CLONMS = 0;

    // True for the "no position" pair.
    bool isZero() const { return LAT == 0 && LON == 0; }
};

inline constexpr int kGeoTextMax = 20;

// Builds a full record (degrees, components and the texts "N 052° 30' 31\"") from degrees.
oGeoPos FGEOTOSTR(double NLAT, double NLON);

// Parses the sector-file form "N052.30.15.500" / "E004.45.30.000". Never fails: a text that is
// not a coordinate gives 0, so (0, 0) tells callers that the texts are not coordinates.
oGeoPos FSTRTOGEO(const QString& CLAT, const QString& CLON);

// One coordinate text in degrees without building a record (no allocation). positive is the
// hemisphere letter that makes the value positive ('N' or 'E'). The optional outputs receive
// the degree, minute and second groups as read.
double coordinateFromText(QStringView text, QChar positive, double* degrees = nullptr,
                          double* minutes = nullptr, double* seconds = nullptr);
// The same on the 8-bit text of a sector file, byte for byte as its Latin-1 reading.
double coordinateFromBytes(QByteArrayView text, char positive);

} // namespace kelm
