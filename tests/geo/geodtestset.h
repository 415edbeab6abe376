#pragma once
// Karney's test set of geodesics (tests/geo/data), read from the gzipped file.
#include <QString>
#include <QVector>

namespace kelm::test {

struct Geodesic {
    double lat1, lon1, azi1, lat2, lon2, azi2, s12, a12;
    int line; // 1-based line number: tells the category of the case
};

// Empty when the file cannot be read.
QVector<Geodesic> readGeodTestSet(const QString& gzPath);

} // namespace kelm::test
