// Reading and parsing a sector of 1,000,000 lines of every kind, with include files, generated
// into a temporary folder at start: wall time and peak memory of the load as the client does it
// (parallel parse), beside the same parser on one thread.
//
// Goal on a 2-core machine: under 1 s and under 300 MB.
//
// So that the figure holds across machines, the run also measures the limit: reading the same
// files into memory and counting their lines with memchr, on one thread (limit_ms), and reports
// the load as a multiple of it (limit_x; aim: under 10). cpu_ms is the processor time of all
// threads during the load; read_peak_MB and read_end_MB the memory while and after reading the
// files (before parsing); large_page_MB how much of the loaded sector sits in large pages.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <thread>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include "sector/sectorparser.h"
#include "sector/sectorreader.h"

using namespace kelm;

namespace {

// Writes a synthetic sector to disk once, then times reading and parsing it with and without a
// thread pool. Generated builds the main file and its includes through Writer, which counts lines
// as it goes, and stops at about kLines. load() runs FLDSECTOR and then PRDSECTOREXE on the same
// oSector, while PeakMemory samples the process from a thread of its own. After the timed loop
// limitMs() reads the same files plainly, and the best load time is divided by its result.
constexpr int kLines = 1000000;

// A coordinate in one of the forms sector files use, spread over 5 x 5 degrees; `form` picks
// the form, the same for the latitude and the longitude of a point.
QByteArray coordinate(quint32 n, bool lat, quint32 form)
{
    // Truncating at each step leaves the rest for the next smaller unit, so minutes and seconds
    // stay below 60 and milliseconds below 1000. For n = 250000 the latitude is 52.5, which gives
    // 52, 30, 0 and 0.
    const double v = (lat ? 50.0 : 2.0) + (n % 500000) * 1e-5;
    const int d = int(v);
    const int m = int((v - d) * 60);
    const int s = int(((v - d) * 60 - m) * 60);
    const int ms = int((((v - d) * 60 - m) * 60 - s) * 1000);
    char buf[32];
    // Of 20 consecutive forms one is decimal, one compact and 18 dotted. Latitude 52.5 is written
    // as 52.500000, N0523000000 or N052.30.00.000.
    switch (form % 20) {
    case 0: // decimal degrees
        std::snprintf(buf, sizeof buf, "%.6f", v);
        break;
    case 1: // the compact form
        std::snprintf(buf, sizeof buf, "%c%03d%02d%02d%03d", lat ? 'N' : 'E', d, m, s, ms);
        break;
    default:
        std::snprintf(buf, sizeof buf, "%c%03d.%02d.%02d.%03d", lat ? 'N' : 'E', d, m, s, ms);
    }
    return buf;
}

QByteArray point(quint32 n)
{
    // Different multipliers scatter the points instead of lining them up, and stay repeatable;
    // unsigned overflow just wraps. n = 1 gives latitude 50.07919 and longitude 3.04729, both in
    // the compact form because n itself picks the form.
    return coordinate(n * 7919u, true, n) + ';' + coordinate(n * 104729u, false, n);
}

// Every 25th point is given by a fix name, as sector files often do.
QByteArray pointOrName(quint32 n)
{
    // The name stands in for both latitude and longitude. The remainder keeps it within F0 to
    // F19999, the fixes written to fixes.txt: n = 20025 gives F25;F25.
    if (n % 25 == 0) {
        const QByteArray name = "F" + QByteArray::number(n % 20000);
        return name + ';' + name;
    }
    return point(n);
}

// Buffered writer of one sector file. Text reaches the disk in pieces of about 1 MB and the
// remainder only in the destructor, so a file is complete once its Writer is gone.
class Writer {
public:
    Writer(const QString& path)
        : file_(path)
    {
        // QFile does not create missing folders, so the include folder has to exist before the
        // open.
        QDir().mkpath(QFileInfo(path).path());
        file_.open(QIODevice::WriteOnly);
    }
    void line(const QByteArray& text)
    {
        buffer_ += text;
        buffer_ += "\r\n";
        ++count;
        if (buffer_.size() > (1 << 20)) {
            file_.write(buffer_);
            buffer_.clear();
        }
    }
    // The body runs before the members are destroyed, so file_ is still open for this last write.
    ~Writer() { file_.write(buffer_); }
    int count = 0;

private:
    QFile file_;
    QByteArray buffer_;
};

// The constructor writes the whole sector. The temporary folder belongs to this object and
// normally disappears with it, so the object must outlive every load.
struct Generated {
    QTemporaryDir dir;
    QString file;
    int lines = 0;

    Generated()
    {
        // KELM_BENCH_KEEP=1 keeps the generated sector for a look after the run.
        if (qEnvironmentVariableIsSet("KELM_BENCH_KEEP")) {
            dir.setAutoRemove(false);
            std::fprintf(stderr, "generated sector kept in %s\n", qPrintable(dir.path()));
        }
        const QString inc = dir.filePath("Include/BENCH/");
        file = dir.filePath("bench.ksx");
        quint32 n = 1;
        // One running number feeds the points of all sections, so the sections do not repeat one
        // another's coordinates.
        auto next = [&] { return n++; };
        {
            // The writers live in this inner block: its end flushes and closes all five files.
            Writer w(file);
            Writer fixes(inc + "fixes.txt");
            Writer geo(inc + "geo.txt");
            Writer texture(inc + "texture.txt");
            Writer awh(inc + "airways.txt");
            w.line("// generated for the load benchmark");
            w.line("[INFO]");
            w.line("N052.00.00.000");
            w.line("E004.30.00.000");
            w.line("60");
            w.line("37");
            w.line("-1.5");
            w.line("BENCH");
            w.line("[DEFINE]");
            // Ten names, of which the geography below uses COLOUR0 to COLOUR6. Each value is a
            // multiple of the first, from #102030 up to #a141e0.
            for (int i = 0; i < 10; ++i)
                w.line("COLOUR" + QByteArray::number(i) + ";#" + QByteArray::number(0x102030 * (i + 1), 16).rightJustified(6, '0'));
            w.line("[ATC]");
            for (int i = 0; i < 100; ++i)
                w.line("POS" + QByteArray::number(i) + "_CTR;12" + QByteArray::number(i % 10) + ".450");
            w.line("[VOR]");
            for (int i = 0; i < 2000; ++i)
                w.line("V" + QByteArray::number(i) + ";11" + QByteArray::number(i % 8) + ".300;" + point(next()) + ";");
            w.line("[NDB]");
            for (int i = 0; i < 2000; ++i)
                w.line("N" + QByteArray::number(i) + ";3" + QByteArray::number(i % 90) + ".0;" + point(next()) + ";");
            w.line("[FIXES]");
            w.line("F;fixes.txt");
            // Every name pointOrName can produce is defined here; a smaller count would leave
            // references without a fix.
            for (int i = 0; i < 20000; ++i)
                fixes.line("F" + QByteArray::number(i) + ";" + point(next()) + ";" + QByteArray::number(i % 4) + ";");
            w.line("[VFRFIX]");
            for (int i = 0; i < 5000; ++i)
                w.line("VP" + QByteArray::number(i) + ";Point " + QByteArray::number(i) + ";" + point(next()) + ";;A" + QByteArray::number(i % 500) + ";");
            w.line("[AIRPORT]");
            for (int i = 0; i < 500; ++i)
                w.line("A" + QByteArray::number(i) + ";;3000;" + point(next()) + ";Airport " + QByteArray::number(i) + ";");
            w.line("[RUNWAY]");
            // 1,000 runways over 500 airport codes, two for each.
            for (int i = 0; i < 1000; ++i)
                w.line("A" + QByteArray::number(i % 500) + ";09;27;;;" + QByteArray::number(i % 360) + ";;" + point(next()) + ";" + point(next()));
            const char* kinds[] = {"COAST;", "RUNWAY;", "TAXIWAY;", "TAXI_CENTER;", "APRON;", "BUILDING;",
                                   "PIER;", "STOPBAR;", "DANGER;", "RESTRICT;", "PROHIBIT;", "PARKING;"};
            w.line("[GEO]");
            w.line("F;geo.txt");
            // Geography comes in polylines of one kind, as coastlines and outlines do: each
            // segment starts where the one before it ended. Half of them are in an include file.
            QByteArray from;
            // 590,000 segments in polylines of 50 make 11,800 polylines; the odd ones go to
            // geo.txt.
            for (int i = 0; i < 590000; ++i) {
                const int line = i / 50;
                Writer& out = line % 2 ? geo : w;
                // Only the first segment of a polyline takes a fresh start, which may be a fix
                // name. The others reuse the previous end point.
                if (i % 50 == 0)
                    from = pointOrName(next());
                const QByteArray to = point(next());
                const QByteArray seg = from + ";" + to + ";";
                from = to;
                // Every tenth polyline names a defined colour instead of a kind. Polyline 20 gets
                // COLOUR6 in the main file; polyline 21 gets RESTRICT in geo.txt.
                if (line % 10 == 0)
                    out.line(seg + "COLOUR" + QByteArray::number(line % 7) + ";");
                else
                    out.line(seg + kinds[line % 12]);
            }
            const char* airspace[] = {"[ARTCC]", "[ARTCC LOW]", "[ARTCC HIGH]"};
            for (int k = 0; k < 3; ++k) {
                w.line(airspace[k]);
                // 40 points share a name, so each section holds 1,250 areas. The fortieth line
                // starts with L instead of T and carries an extra value at its end.
                for (int i = 0; i < 50000; ++i) {
                    const QByteArray name = "AS" + QByteArray::number(k) + "_" + QByteArray::number(i / 40);
                    w.line((i % 40 == 39 ? "L;" : "T;") + name + ";" + pointOrName(next()) + (i % 40 == 39 ? ";12" : ";"));
                }
            }
            w.line("[HIGH AIRWAY]");
            w.line("F;airways.txt");
            for (int i = 0; i < 30000; ++i)
                awh.line((i % 30 == 29 ? "L;UL" : "T;UL") + QByteArray::number(i / 30) + ";" + pointOrName(next()) + ";");
            w.line("[LOW AIRWAY]");
            for (int i = 0; i < 30000; ++i)
                w.line((i % 30 == 29 ? "L;L" : "T;L") + QByteArray::number(i / 30) + ";" + pointOrName(next()) + ";");
            w.line("[FILLCOLOR]");
            w.line("F;texture.txt");
            for (int i = 0; i < 80000; ++i) {
                Writer& out = i % 2 ? texture : w;
                if (i % 100 < 2)
                    out.line(i % 2 ? "STATIC;#203040;1;#304050" : "POS" + QByteArray::number(i % 100) + "_CTR;#203040;1;#304050;0");
                else
                    out.line(point(next()));
            }
            w.line("[MVA]");
            for (int i = 0; i < 20000; ++i)
                w.line((i % 20 == 19 ? "L;M" : "T;M") + QByteArray::number(i / 20) + ";" + point(next()) + (i % 20 == 19 ? ";25;12;A1;" : ";"));
            w.line("[SID]");
            // Every tenth line opens a procedure and nine point lines follow it; the fifth of
            // those has <br> where the others have a level.
            for (int i = 0; i < 10000; ++i)
                w.line(i % 10 == 0 ? "A" + QByteArray::number(i % 500) + ";24;SID" + QByteArray::number(i) + ";" + pointOrName(next()) + ";"
                                   : pointOrName(next()) + ";" + (i % 10 == 5 ? QByteArray("<br>") : "FL" + QByteArray::number(i % 300)));
            w.line("[STAR]");
            for (int i = 0; i < 10000; ++i)
                w.line(i % 10 == 0 ? "A" + QByteArray::number(i % 500) + ";18R;STAR" + QByteArray::number(i) + ";" + pointOrName(next()) + ";"
                                   : pointOrName(next()) + ";" + "FL" + QByteArray::number(i % 300));
            w.line("[GATES]");
            for (int i = 0; i < 10000; ++i)
                w.line("G" + QByteArray::number(i) + ";A" + QByteArray::number(i % 500) + ";" + point(next()) + ";Pier;");
            w.line("[TAXIWAY]");
            for (int i = 0; i < 10000; ++i)
                w.line("T" + QByteArray::number(i % 26) + ";A" + QByteArray::number(i % 500) + ";" + point(next()));
            w.line("[VFRROUTE]");
            for (int i = 0; i < 5000; ++i)
                w.line("R" + QByteArray::number(i / 10) + ";" + point(next()) + ";;A" + QByteArray::number(i % 500) + ";");
            // Has to be read inside the block, while the writers and their counts still exist.
            lines = w.count + fixes.count + geo.count + texture.count + awh.count;
        }
        // Airport include files for the first airports (procedures, VFR points, MVA, gates, ...).
        int extra = 0;
        // The sections above come to roughly 975,600 lines, so at 800 lines an airport about 31
        // airports fill the rest.
        for (int a = 0; lines + extra < kLines; ++a) {
            const QByteArray code = "A" + QByteArray::number(a % 500);
            const QString base = inc + QString::fromLatin1(code);
            Writer sid(base + ".sid"), vfi(base + ".vfi"), mva(base + ".mva"), gts(base + ".gts"), txi(base + ".txi"),
                tfl(base + ".tfl"), vrt(base + ".vrt"), str(base + ".str");
            // Each round adds one line to all eight files, so the total can pass kLines by up to
            // seven.
            for (int i = 0; i < 100 && lines + extra < kLines; ++i) {
                sid.line(i % 10 == 0 ? code + ";24;S" + QByteArray::number(i) + ";" + point(next()) + ";" : point(next()) + ";X");
                str.line(i % 10 == 0 ? code + ";06;R" + QByteArray::number(i) + ";" + point(next()) + ";" : point(next()) + ";Y");
                vfi.line("P" + QByteArray::number(i) + ";Point;" + point(next()) + ";");
                mva.line((i % 10 == 9 ? "L;M" : "T;M") + QByteArray::number(i / 10) + ";" + point(next()) + (i % 10 == 9 ? ";30;12;" : ";"));
                gts.line("G" + QByteArray::number(i) + ";" + code + ";" + point(next()) + ";");
                txi.line("T" + QByteArray::number(i) + ";" + code + ";" + point(next()));
                tfl.line(i % 20 == 0 ? code + "_TWR;#102010;1;#204020" : point(next()));
                vrt.line("R" + QByteArray::number(i / 10) + ";" + point(next()) + ";");
                extra += 8;
            }
            // Codes repeat after 500 airports, and a repeated code would overwrite the files of an
            // earlier one.
            if (a >= 499)
                break;
        }
        lines += extra;
    }
};

// Built on the first call and shared by both benchmarks, so they load identical files. It is
// destroyed at program exit.
const Generated& generated()
{
    static Generated g;
    return g;
}

// Resident memory backed by large pages, in MB.
double largePageMB()
{
    QFile f(QStringLiteral("/proc/self/smaps_rollup"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The kernel gives this figure in kB: a line with 204800 kB yields 200 MB. A result of 0 can
    // also mean that the file or the entry is not there.
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("AnonHugePages:"))
            return line.mid(14).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// The second field of statm counts resident pages, so it is multiplied by the page size: 1,000
// pages of 4,096 bytes are 4,096,000 bytes. Returns 0 if the file cannot be read.
qint64 residentBytes()
{
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return 0;
    long size = 0, resident = 0;
    if (std::fscanf(f, "%ld %ld", &size, &resident) != 2)
        resident = 0;
    std::fclose(f);
    return qint64(resident) * sysconf(_SC_PAGESIZE);
}

double processCpuMs()
{
    // This clock adds up all threads of the process, so with a pool the difference between two
    // readings can exceed the wall time.
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The least a load can do: read every file of the sector into memory and count its lines.
double limitMs(const Generated& g, qint64* linesOut)
{
    // The list is collected before the clock starts, so walking the folders does not count towards
    // the limit.
    QStringList files;
    QDirIterator it(g.dir.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // The fastest of three runs counts, which filters out disturbance by other processes and a
    // slow first read.
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
        const auto t0 = std::chrono::steady_clock::now();
        qint64 lines = 0;
        for (const QString& path : std::as_const(files)) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = f.readAll();
            const char* p = bytes.constData();
            const char* end = p + bytes.size();
            // Each hit moves p just past the newline. At the end of the data the length is zero,
            // memchr finds nothing and the loop stops.
            while (const void* hit = std::memchr(p, '\n', size_t(end - p))) {
                ++lines;
                p = static_cast<const char*>(hit) + 1;
            }
        }
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        *linesOut = lines;
    }
    return best;
}

// Samples the resident memory while a load runs.
class PeakMemory {
public:
    // Members are initialised in the order of their declaration. thread_ is declared last because
    // its function uses peak_ and stop_ as soon as it starts; moved further up, it could read them
    // before they are set.
    PeakMemory()
        : base_(residentBytes())
        , peak_(base_)
        , thread_([this] {
            while (!stop_) {
                const qint64 now = residentBytes();
                if (now > peak_)
                    peak_ = now;
                // A peak that comes and goes between two samples is not seen.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        })
    {
    }
    ~PeakMemory() { stopNow(); }
    void stopNow()
    {
        // load() stops the sampler itself and the destructor calls this again; the exchange makes
        // sure that the thread is joined only once.
        if (!stop_.exchange(true))
            thread_.join();
        // One more sample after the join catches growth since the thread's last look, with no
        // other writer left.
        const qint64 now = residentBytes();
        if (now > peak_)
            peak_ = now;
    }
    double peakMB() const { return peak_ / 1048576.0; }
    double growthMB() const { return (peak_ - base_) / 1048576.0; }

private:
    qint64 base_;
    // Atomic because load() reads the peak after the reading phase, while the thread is still
    // sampling.
    std::atomic<qint64> peak_;
    std::atomic_bool stop_{false};
    std::thread thread_;
};

// Both benchmarks run this body and differ only in whether the reader and the parser get the pool.
// The counters show the last iteration, except for wallMs, which keeps the fastest one for
// limit_x.
void load(benchmark::State& state, bool parallel)
{
    const Generated& g = generated();
    QThreadPool pool;
    pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    // Hands back heap memory left over from generating the files, so that the baseline does not
    // start too high.
    malloc_trim(0);
    double peak = 0, growth = 0, readPeak = 0, readEnd = 0, largeMB = 0, readMs = 0, parseMs = 0, cpuMs = 0, wallMs = 1e300;
    qint64 items = 0;
    for (auto _ : state) {
        PeakMemory memory;
        const double cpu0 = processCpuMs();
        const auto t0 = std::chrono::steady_clock::now();
        oSector sector;
        QList<oATCFreq> atc;
        SectorReport report;
        SectorReadOptions options;
        options.sectorDir = g.dir.path();
        options.pool = parallel ? &pool : nullptr;
        if (!FLDSECTOR(g.file, sector, atc, report, options))
            state.SkipWithError("the generated sector could not be read");
        const auto t1 = std::chrono::steady_clock::now();
        // Taken before parsing begins, since the peak only ever rises and would then include the
        // parser's memory.
        readPeak = memory.peakMB();
        readEnd = residentBytes() / 1048576.0;
        SectorParser::Options parse;
        parse.pool = parallel ? &pool : nullptr;
        // Works on the sector that FLDSECTOR has just filled, so the two calls cannot change
        // places.
        SectorParser({}, parse).PRDSECTOREXE(sector);
        const auto t2 = std::chrono::steady_clock::now();
        // Covers the whole process, so the small cost of the memory sampler is in it too.
        cpuMs = processCpuMs() - cpu0;
        // Fixes the peak before the figures below are read. The wall time is not affected, as t2
        // is already taken.
        memory.stopNow();
        wallMs = std::min(wallMs, std::chrono::duration<double, std::milli>(t2 - t0).count());
        readMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
        parseMs = std::chrono::duration<double, std::milli>(t2 - t1).count();
        peak = memory.peakMB();
        growth = memory.growthMB();
        items = sector.textLineCount();
        // Has to be measured while the sector is still in memory.
        largeMB = largePageMB();
        benchmark::DoNotOptimize(sector.LGEO.size());
        state.PauseTiming();
        sector = oSector(); // freeing is not part of the load
        malloc_trim(0);     // so that the next run starts from what is really in use
        state.ResumeTiming();
    }
    state.counters["lines"] = double(g.lines);
    state.counters["stored"] = double(items);
    state.counters["read_ms"] = readMs;
    state.counters["parse_ms"] = parseMs;
    state.counters["peak_MB"] = peak;
    state.counters["read_peak_MB"] = readPeak;
    state.counters["read_end_MB"] = readEnd;
    state.counters["large_page_MB"] = largeMB;
    state.counters["growth_MB"] = growth;
    state.counters["cpu_ms"] = cpuMs;
    qint64 lines = 0;
    // Runs after the loads, which have already read these files, so the system may serve them from
    // its cache.
    const double limit = limitMs(g, &lines);
    state.counters["limit_ms"] = limit;
    // Best time against best time: a load of 600 ms over a limit of 80 ms gives 7.5.
    state.counters["limit_x"] = wallMs / limit;
}

void BM_SectorLoad(benchmark::State& state)
{
    load(state, true);
}
void BM_SectorLoadSingleThread(benchmark::State& state)
{
    load(state, false);
}

} // namespace

// Wall time is used because the main thread's processor time would miss the work done in the pool.
// The fixed count means three full loads per benchmark.
BENCHMARK(BM_SectorLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SectorLoadSingleThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
