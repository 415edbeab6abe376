/*
 * Unpacks a gzipped text table of geodesics and keeps each line whose eight numbers all parse.
 * Skipped lines still advance the counter, so a case keeps its place in the file.
 */
#include "geodtestset.h"

#include <cstdio>
#include <cstdlib>

#include <zlib.h>

namespace kelm::test {

QVector<Geodesic> readGeodTestSet(const QString& gzPath)
{
    QVector<Geodesic> out;
    gzFile f = gzopen(gzPath.toLocal8Bit().constData(), "rb");
    // An unopened file gives an empty list.
    if (!f)
        return out;
    char line[512];
    int n = 0;
    while (gzgets(f, line, sizeof line)) {
        ++n;
        Geodesic g{};
        g.line = n;
        if (std::sscanf(line, "%lf %lf %lf %lf %lf %lf %lf %lf", &g.lat1, &g.lon1, &g.azi1,
                        &g.lat2, &g.lon2, &g.azi2, &g.s12, &g.a12)
            == 8)
            out.append(g);
    }
    gzclose(f);
    return out;
}

} // namespace kelm::test
