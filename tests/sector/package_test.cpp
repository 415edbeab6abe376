// Sector packages: safe unpacking, download and installation from a web folder served on
// 127.0.0.1, and the two web lists (packages, airlines).
#include <QDirIterator>
#include <QNetworkAccessManager>
#include <QSignalSpy>

#include <gtest/gtest.h>
#include <zip.h>

#include "sector/packageinstaller.h"
#include "sector/packageunpacker.h"
#include "sector/prefix.h"
#include "sector/sectorfilesdownload.h"
#include "sectortestutil.h"
#include "support/httpfolder.h"
#include "support/rawhttp.h"
#include "support/waituntil.h"

using namespace kelm;
using namespace kelm::test;

namespace {

// Builds ZIP archives entry by entry and checks that they are unpacked, or refused without leaving
// a trace. The lower tests hand an archive straight to unpackPackage(); the upper ones serve it
// from a local web server and let PackageInstaller download, unpack and move the colour schemes,
// which runs through the event loop and ends with one finished signal carrying success and a
// message. After each such run filesBelow() lists what is really on disk. The last tests parse the
// two downloaded text lists, sector packages and airlines, which need no archive.
struct Entry {
    QByteArray name;
    QByteArray data;
    // When set, data is the target of the link, and makeZip() marks the entry as a symbolic link
    // instead of a plain file.
    bool link = false;
};

// Writes a ZIP archive with the given entries.
void makeZip(const QString& path, const QList<Entry>& entries)
{
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    for (const Entry& e : entries) {
        // A name with a slash at its end makes a folder entry, which has no data, so the rest of
        // the loop is skipped.
        if (e.name.endsWith('/')) {
            zip_dir_add(z, e.name.constData(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        // The last argument 0 leaves the buffer with the caller. libzip reads it no earlier than
        // zip_close(), so the entries must stay alive and unchanged until then.
        zip_source_t* src = zip_source_buffer(z, e.data.constData(), zip_uint64_t(e.data.size()), 0);
        const zip_int64_t index = zip_file_add(z, e.name.constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        ASSERT_GE(index, 0) << e.name.constData();
        // For Unix entries the upper 16 bits of the attributes hold the file mode, hence the
        // shift. 0120777 is the mode of a symbolic link with all permissions.
        if (e.link)
            zip_file_set_external_attributes(z, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, (0120777u) << 16);
    }
    // The archive is written to disk by this call; before it there is nothing to unpack or serve.
    ASSERT_EQ(zip_close(z), 0);
}

// Paths are relative and sorted, so a result can be compared with a fixed list whatever order the
// disk returns. Hidden files are included, which brings leftovers with a leading dot to light;
// empty folders do not appear.
QStringList filesBelow(const QString& dir)
{
    QStringList out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(dir).relativeFilePath(it.next());
    out.sort();
    return out;
}

TEST(Package, EntryNames)
{
    // Both separators are accepted, and two dots inside a name, as in a..b.ksx, are not a step
    // upwards.
    for (const char* good : {"a.ksx", "Include/EHAA/x.txt", "Include\\EHAA\\x.txt", "a..b.ksx", "./a.ksx"})
        EXPECT_TRUE(isSafeEntryName(QString::fromLatin1(good))) << good;
    // Refused are absolute paths, drive letters with or without a separator, the empty name, and
    // paths whose steps up outnumber the steps down: a/../.. goes down one and up two.
    for (const char* bad : {"/etc/passwd", "../a.ksx", "Include/../../a", "..\\a.ksx", "C:\\a.ksx", "c:a", "", "a/../.."})
        EXPECT_FALSE(isSafeEntryName(QString::fromLatin1(bad))) << bad;
}

// Unpacking adds to the folder and does not mirror the package: Old.ksx is not in the archive and
// stays, New.ksx is replaced. The colour scheme remains among the sectors here, as moving it is
// the installer's step and not part of unpackPackage().
TEST(Package, UnpacksEverythingAndReplacesOldFiles)
{
    SectorFolder f;
    f.write("sectors/Old.ksx", "old");
    f.write("sectors/New.ksx", "previous version");
    makeZip(f.file("p.zip"), {{"New.ksx", "[INFO]\n"}, {"Include/", ""}, {"Include/NEW/fixes.txt", "A;52;4;"},
                              {"scheme.clr", "VOR=clRed"}});
    const UnpackResult r = unpackPackage(f.file("p.zip"), f.file("sectors"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(filesBelow(f.file("sectors")),
              (QStringList{"Include/NEW/fixes.txt", "New.ksx", "Old.ksx", "scheme.clr"}));
    QFile n(f.file("sectors/New.ksx"));
    ASSERT_TRUE(n.open(QIODevice::ReadOnly));
    EXPECT_EQ(n.readAll(), "[INFO]\n");
}

TEST(Package, UnsafePackagesAreRefusedWhole)
{
    // Each package begins with a harmless A.ksx, which also exists in the target folder. Unpacking
    // entry by entry until the bad one turns up would already have overwritten it, so all entries
    // must be checked before the first is put in place.
    const QList<QList<Entry>> packages = {
        {{"A.ksx", "a"}, {"../escape.ksx", "x"}},
        {{"A.ksx", "a"}, {"/tmp/kelm-absolute.ksx", "x"}},
        {{"A.ksx", "a"}, {"Include\\..\\..\\escape.ksx", "x"}},
        {{"A.ksx", "a"}, {"link.ksx", "/etc/passwd", true}},
    };
    for (const QList<Entry>& entries : packages) {
        SectorFolder f;
        f.write("sectors/A.ksx", "kept");
        makeZip(f.file("p.zip"), entries);
        const UnpackResult r = unpackPackage(f.file("p.zip"), f.file("sectors"));
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains("refused")) << r.error.toStdString();
        // Nothing written, nothing replaced, nothing left beside the folder.
        EXPECT_EQ(filesBelow(f.path()), (QStringList{"p.zip", "sectors/A.ksx"}));
        QFile a(f.file("sectors/A.ksx"));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly));
        EXPECT_EQ(a.readAll(), "kept");
    }
}

TEST(Package, DamagedArchiveLeavesNothing)
{
    SectorFolder f;
    f.write("p.zip", "this is no archive at all");
    const UnpackResult r = unpackPackage(f.file("p.zip"), f.file("sectors"));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    // The target folder may be missing or may have been made; what counts is that no file is in
    // it.
    EXPECT_FALSE(QDir(f.file("sectors")).exists() && !filesBelow(f.file("sectors")).isEmpty());
}

TEST(Package, DownloadsAndInstallsFromTheWebFolder)
{
    SectorFolder web, local;
    makeZip(web.file("netherlands.zip"), {{"Netherlands.ksx", "[INFO]\n"}, {"Include/NL/a.txt", "x"},
                                          {"Night.clr", "RADARBACK=clBlack"}});
    local.write("colours/Night.clr", "old scheme");
    HttpFolder server(web.path());
    QNetworkAccessManager network;
    PackageInstaller installer(&network);
    // The spies are connected before install() is called, so no signal can be missed, not even one
    // sent during the call.
    QSignalSpy stages(&installer, &PackageInstaller::stageChanged);
    QSignalSpy done(&installer, &PackageInstaller::finished);
    ASSERT_TRUE(installer.install(server.url("/KeLc3/"), "netherlands.zip", local.file("sectors"), local.file("colours")));
    // Download and installation run in the event loop, which waitUntil() keeps going. Without the
    // wait no result would have arrived yet.
    ASSERT_TRUE(waitUntil([&] { return !done.isEmpty(); }, 10000));
    EXPECT_TRUE(done[0][0].toBool()) << done[0][1].toString().toStdString();
    EXPECT_EQ(server.requests, QStringList{"/KeLc3/netherlands.zip"});
    ASSERT_EQ(stages.size(), 2);
    EXPECT_EQ(stages[0][0].toString(), "DOWNLOADING SECTOR..");
    EXPECT_EQ(stages[1][0].toString(), "INSTALLING SECTOR..");
    // The colour scheme moved to the colour folder (replacing the old one); no archive is left.
    EXPECT_EQ(filesBelow(local.path()), (QStringList{"colours/Night.clr", "sectors/Include/NL/a.txt", "sectors/Netherlands.ksx"}));
    QFile scheme(local.file("colours/Night.clr"));
    ASSERT_TRUE(scheme.open(QIODevice::ReadOnly));
    EXPECT_EQ(scheme.readAll(), "RADARBACK=clBlack");
}

TEST(Package, FailuresAreReportedAndLeaveNothing)
{
    SectorFolder web, local;
    web.write("broken.zip", "not a zip");
    makeZip(web.file("evil.zip"), {{"../../evil.ksx", "x"}});
    HttpFolder server(web.path());
    QNetworkAccessManager network;
    // One installer serves all cases in turn, so a failure that left it busy or in a half-finished
    // state would show in the following case.
    PackageInstaller installer(&network);
    struct Case {
        const char* name;
        const char* says;
    };
    for (const Case& c : {Case{"missing.zip", "could not be downloaded"}, Case{"broken.zip", "not a readable package"},
                          Case{"evil.zip", "refused"}, Case{"../evil.zip", "not a plain file name"}}) {
        // A new spy for each case makes done[0] the result of this case and not of an earlier one.
        QSignalSpy done(&installer, &PackageInstaller::finished);
        installer.install(server.url("/KeLc3/"), c.name, local.file("sectors"), local.file("colours"));
        ASSERT_TRUE(waitUntil([&] { return !done.isEmpty(); }, 10000)) << c.name;
        EXPECT_FALSE(done[0][0].toBool()) << c.name;
        EXPECT_TRUE(done[0][1].toString().contains(c.says)) << c.name << ": " << done[0][1].toString().toStdString();
        EXPECT_FALSE(installer.isBusy());
        EXPECT_TRUE(filesBelow(local.path()).isEmpty()) << c.name;
    }
}

// A zip bomb, a package of too many entries and an oversized download are refused with a clear
// message, and nothing of them is left in the sector folder (limits scaled down for the test).
TEST(Package, OversizedPackagesAreRefused)
{
    SectorFolder web, local;
    // Eight megabytes of zeros shrink to a small archive, so the download limit cannot stop this
    // one and the limit on unpacked size has to. The size check further down makes sure of that.
    makeZip(web.file("bomb.zip"), {{"Bomb.ksx", QByteArray(8 << 20, '\0')}});
    QList<Entry> many;
    for (int i = 0; i < 200; ++i)
        many.append({QByteArray("Include/f") + QByteArray::number(i) + ".txt", "x"});
    makeZip(web.file("many.zip"), many);
    // Noise hardly compresses, so two megabytes stay above the 1 MB download limit. Unpacked they
    // would still be under 4 MB, which leaves the download limit as the one that must act.
    QByteArray noise(2 << 20, Qt::Uninitialized);
    quint32 x = 12345;
    for (char& c : noise)
        c = char((x = x * 1103515245u + 12345u) >> 24);
    makeZip(web.file("big.zip"), {{"Big.ksx", noise}});
    ASSERT_LT(QFileInfo(web.file("bomb.zip")).size(), 1 << 20);
    HttpFolder server(web.path());
    QNetworkAccessManager network;
    PackageInstaller installer(&network);
    // The first value limits the download to 1 MB; the other two limit the unpacked data to 4 MB
    // and the archive to 100 entries. The 200 entries of many.zip are tiny and can fail by their
    // number alone.
    installer.setLimits(1 << 20, UnpackLimits{4 << 20, 100});
    struct Case {
        const char* name;
        const char* says;
    };
    for (const Case& c : {Case{"bomb.zip", "would unpack to more than 4 MB"}, Case{"many.zip", "holds 200 entries"},
                          Case{"big.zip", "larger than 1 MB"}}) {
        QSignalSpy done(&installer, &PackageInstaller::finished);
        installer.install(server.url("/KeLc3/"), c.name, local.file("sectors"), local.file("colours"));
        ASSERT_TRUE(waitUntil([&] { return !done.isEmpty(); }, 10000)) << c.name;
        EXPECT_FALSE(done[0][0].toBool()) << c.name;
        EXPECT_TRUE(done[0][1].toString().contains(c.says)) << c.name << ": " << done[0][1].toString().toStdString();
        EXPECT_TRUE(done[0][1].toString().contains("refused")) << c.name;
        EXPECT_FALSE(installer.isBusy());
        EXPECT_TRUE(filesBelow(local.path()).isEmpty()) << c.name << ": " << filesBelow(local.path()).join(' ').toStdString();
    }
}

// A chunked or length-less package without end is stopped at the cap by the bytes that arrive; a
// host that trickles is given up at the deadline. Neither leaves the installer busy or a file behind.
TEST(Package, EndlessAndTricklingDownloadsAreStopped)
{
    SectorFolder local;
    QNetworkAccessManager network;
    PackageInstaller installer(&network);
    installer.setLimits(1 << 20, UnpackLimits{4 << 20, 100});
    installer.setTimeout(1000);
    // The deadline of 1.5 seconds is far below the 10 seconds of waitUntil(), so a trickling host
    // must be given up long before the test itself stops waiting.
    installer.setDeadline(1500);
    for (auto mode : { RawHttp::Mode::Chunked, RawHttp::Mode::Endless, RawHttp::Mode::Trickle }) {
        RawHttp server(mode, 100);
        QSignalSpy done(&installer, &PackageInstaller::finished);
        QUrl folder = server.url(QStringLiteral("/KeLc3/"));
        installer.install(folder, QStringLiteral("endless.zip"), local.file("sectors"), local.file("colours"));
        ASSERT_TRUE(waitUntil([&] { return !done.isEmpty(); }, 10000)) << int(mode);
        EXPECT_FALSE(done[0][0].toBool());
        const QString says = done[0][1].toString();
        if (mode == RawHttp::Mode::Trickle)
            EXPECT_TRUE(says.contains(QStringLiteral("within 1 s"))) << says.toStdString();
        else
            EXPECT_TRUE(says.contains(QStringLiteral("larger than 1 MB"))) << says.toStdString();
        // The server may have sent more than the 1 MB limit, because data already in the socket
        // buffers counts as sent before the installer reacts. The bound allows 16 MB plus the
        // kernel's buffers, which an endless transfer would soon exceed.
        EXPECT_LT(server.bytesSent, 16 * (qint64(1) << 20) + RawHttp::kernelBuffering());
        EXPECT_FALSE(installer.isBusy());
        EXPECT_TRUE(filesBelow(local.path()).isEmpty()) << filesBelow(local.path()).join(' ').toStdString();
    }
}

TEST(Package, DownloadList)
{
    QList<oSectorFilesDownload> list;
    // Lines need at least two fields, so "onefield" and the empty line are dropped. Fields after
    // the second are ignored, and with them the carriage return behind the "x".
    PLDSSECDWNLD(list, "netherlands.zip;Netherlands FIR\nonefield\n\nbelgium.zip;;x\r\nlast.zip;Last;extra;fields");
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].CFLNM, "netherlands.zip");
    EXPECT_EQ(list[0].CDESCR, "Netherlands FIR");
    EXPECT_EQ(list[1].CDESCR, " "); // an empty description becomes one blank
    EXPECT_EQ(list[2].CDESCR, "Last");
}

TEST(Package, Airlines)
{
    QList<oPrefix> list;
    // Downloaded lines need four fields, so the ABC line with three is dropped. Both lines with
    // the same code are kept, which makes three entries; the choice between them is made at
    // lookup.
    PLDPREFIX(list, "KLM;KL;KLM;KLM Royal Dutch Airlines\nTRA;HV;TRANSAVIA;Transavia\nABC;AB;X\nKLM;KL;K;Later KLM\n", QString());
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(FGETPREFIX(list, "klm1234"), "Later KLM"); // the later entry wins
    EXPECT_EQ(FGETPREFIX(list, "TRA123"), "Transavia");
    EXPECT_EQ(FGETPREFIX(list, "XYZ1"), "");

    SectorFolder program;
    // The local file has a shorter form, code and name, and is read when the downloaded text is
    // empty. Comments, empty lines and lines with one field are skipped, and a third field is
    // ignored.
    program.write("data/prefix.ini", "// airlines\n\nAB;Air Berlin\nDLH;Lufthansa;extra\nX\n");
    QList<oPrefix> local{oPrefix{"OLD", "Old", {}, {}, {}}};
    PLDPREFIX(local, QString(), program.path());
    // Two entries and not three: the list is emptied before it is filled, so OLD is gone.
    ASSERT_EQ(local.size(), 2);
    // The lookup ignores case and the blank in front, and a code of two letters is found as well.
    EXPECT_EQ(FGETPREFIX(local, " ab"), "Air Berlin");
    EXPECT_EQ(FGETPREFIX(local, "DLH400"), "Lufthansa");

    QList<oPrefix> none;
    // With neither a downloaded text nor a local file the list just stays empty.
    PLDPREFIX(none, QString(), program.file("nowhere"));
    EXPECT_TRUE(none.isEmpty());

    // A downloaded list far longer than any real one is read no further than its cap; empty
    // fields read as one blank, as before.
    QString huge;
    // The codes repeat after 100 lines, so reaching 20000 entries also shows that the cap counts
    // lines with repeated codes, not different airlines. Both %1 marks get the same two digits,
    // which makes the second entry "Airline 01".
    for (int i = 0; i < 50000; ++i)
        huge += QStringLiteral("A%1;;X;Airline %1\n").arg(i % 100, 2, 10, QLatin1Char('0'));
    QList<oPrefix> capped;
    PLDPREFIX(capped, huge, QString());
    EXPECT_EQ(capped.size(), 20000);
    EXPECT_EQ(capped.at(0).CIATA, " ");
    EXPECT_EQ(capped.at(1).CCOMPANY, "Airline 01");
}

} // namespace
