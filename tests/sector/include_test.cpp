// Include files: the "F;" groups in their order, the per-airport files and the airport flags.
#include <gtest/gtest.h>

#include "sectortestutil.h"

using namespace kelm;
using namespace kelm::test;

namespace {

// Writes small sector files and include files into a SectorFolder, loads them with readSector()
// and compares the stored lines with what was written. The main file s.ksx starts with the [INFO]
// block built here, whose last line names the sub-folder of Include, and goes on with sections
// that pull in further files, either through an "F;" line or through an airport's name. The tests
// then look at the sector lists, at the ok flag and, where something is skipped or refused, at the
// warnings in the report.
QByteArray info(const QByteArray& folder)
{
    return "[INFO]\n52.0\n4.0\n50\n65\n0\n" + folder + "\n";
}

// The two .sid files differ in their second and third fields, so the result tells which one was
// read. With Include/ABCD present its WXYZ.sid is used alone and the base file is not added to it;
// without that folder the loader falls back to Include/WXYZ.sid and leaves CINCLMAP empty.
TEST(Includes, SubFolderIsUsedWhenItExistsElseTheBaseFolder)
{
    for (bool withFolder : {true, false}) {
        SectorFolder f;
        f.write("s.ksx", info("ABCD") + "[AIRPORT]\nWXYZ;x;3000;52.0;4.0;Name;\n");
        if (withFolder)
            f.write("Include/ABCD/WXYZ.sid", "WXYZ;09;IN;52.0;4.0;\n");
        f.write("Include/WXYZ.sid", "WXYZ;27;BASE;52.0;4.0;\n");
        const ReadSector r = readSector(f, "s.ksx");
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(lines(r.sector.DSID), QStringList{withFolder ? "WXYZ;09;IN;52.0;4.0;" : "WXYZ;27;BASE;52.0;4.0;"});
        EXPECT_EQ(r.sector.CINCLMAP, withFolder ? "ABCD/" : "");
    }
}

TEST(Includes, AirportFilesAndFlags)
{
    SectorFolder f;
    f.write("s.ksx", info("") + "[AIRPORT]\nAAAA;x;3000;52.0;4.0;A;\nBBBB;x;3000;52.0;4.0;B;\nCCCC;x;3000\n"
                                "DDDD;x;3000;52.0;4.0;D;\n");
    // AAAA: a comment and one VFR point; an MVA file with a label and a vertex.
    f.write("Include/AAAA.vfi", "// points\nP1;Lake;52.1;4.1;\n");
    f.write("Include/AAAA.mva", "T;M1;52.0;4.0;\nL;M1;52.0;4.0;25;12;\n");
    f.write("Include/AAAA.vrt", "R1;52.0;4.0;\n");
    f.write("Include/AAAA.gts", "G1;AAAA;52.0;4.0;\nx\n");
    f.write("Include/AAAA.txi", "A;AAAA;52.0;4.0\n");
    f.write("Include/AAAA.tfl", "P;#00FF00;1;#008000\n52.0;4.0\n");
    f.write("Include/AAAA.str", "AAAA;27;ARR;52.0;4.0;\n");
    // BBBB: only comments in the VFR file, only short lines in the MVA file.
    f.write("Include/BBBB.vfi", "// nothing\n   // still nothing\n");
    // Both files of BBBB exist but yield no stored line, so this airport separates "file found"
    // from "data found" when the flags are checked.
    f.write("Include/BBBB.mva", "ab\n\nx\n");
    // CCCC has three fields: no files are looked up even if they exist.
    f.write("Include/CCCC;x;3000.sid", "never\n");
    // DDDD: file names match without regard to case.
    f.write("Include/dddd.VFI", "P2;Dune;52.2;4.2;\n");
    const ReadSector r = readSector(f, "s.ksx");
    ASSERT_TRUE(r.ok);
    // Two flags are appended to the airport line as plain text, first for VFR points, then for MVA
    // data. They go straight behind the line, so CCCC, which has no closing semicolon, ends in
    // "3000" + "0;0;" and reads "30000;0;".
    EXPECT_EQ(lines(r.sector.DAIRP),
              (QStringList{"AAAA;x;3000;52.0;4.0;A;1;1;", "BBBB;x;3000;52.0;4.0;B;0;0;", "CCCC;x;30000;0;",
                           "DDDD;x;3000;52.0;4.0;D;1;0;"}));
    EXPECT_EQ(lines(r.sector.DVFR), (QStringList{"P1;Lake;52.1;4.1;;AAAA;", "P2;Dune;52.2;4.2;;DDDD;"}));
    // The airport's name is appended to VFR, route and MVA lines. The T line is first padded with
    // two empty fields, which puts AAAA in the seventh field, the same place as in the L line,
    // where text and size fill the fifth and sixth.
    EXPECT_EQ(lines(r.sector.DMVA), QStringList{"T;M1;52.0;4.0;;;AAAA;"});
    EXPECT_EQ(lines(r.sector.DMVAL), QStringList{"L;M1;52.0;4.0;25;12;AAAA;"});
    EXPECT_EQ(lines(r.sector.DVFRRTE), QStringList{"R1;52.0;4.0;;AAAA;"});
    EXPECT_EQ(lines(r.sector.DGATES), QStringList{"G1;AAAA;52.0;4.0;"});
    EXPECT_EQ(lines(r.sector.DTAXIL), QStringList{"A;AAAA;52.0;4.0"});
    EXPECT_EQ(lines(r.sector.DFILLC), (QStringList{"P;#00FF00;1;#008000", "52.0;4.0"}));
    EXPECT_EQ(lines(r.sector.DSTAR), QStringList{"AAAA;27;ARR;52.0;4.0;"});
    // The empty list also shows that the .sid file named after CCCC's whole line was not read.
    EXPECT_TRUE(r.sector.DSID.isEmpty());
}

TEST(Includes, SectionGroups)
{
    SectorFolder f;
    f.write("s.ksx", info("") + "[FILLCOLOR]\nF;tex.txt\n[GEO]\nF;coast.txt\n[VOR]\nF;nav.txt\nF;nav.txt\n"
                                "[ATC]\nF;atc.txt\n[HIGH AIRWAY]\nF;awh.txt\n[AIRPORT]\nF;apt.txt\n[RUNWAY]\nF;runways.txt\n");
    f.write("Include/tex.txt", "STATIC;#00FF00;1;#008000\n52.0;4.0\n// c\nab\n");
    f.write("Include/coast.txt", "// N052.00.00.000;E004.00.00.000;N052.10.00.000;E004.10.00.000;COAST;\n");
    f.write("Include/nav.txt", "SPL;108.4;52.3;4.7;\nAB\n");
    f.write("Include/atc.txt", "EHAA_CTR;123.85\n  \nONLY\n");
    f.write("Include/awh.txt", "T;UL980;52;4;\n L;UL980;52;4;\nX;1;2;3;\n");
    f.write("Include/apt.txt", "EHRD;x;3000;51.9;4.4;Rotterdam;\n");
    f.write("Include/runways.txt", "EHRD;06;24;;;57;237;51.95;4.43;51.96;4.45\nshort\n");
    const ReadSector r = readSector(f, "s.ksx");
    ASSERT_TRUE(r.ok);
    // The STATIC line gains FF as its seventh field behind two empty ones. The coordinate line
    // stays as it is, and the comment and the line "ab" are dropped.
    EXPECT_EQ(lines(r.sector.DFILLC), (QStringList{"STATIC;#00FF00;1;#008000;;;FF;", "52.0;4.0"}));
    // No comment filtering for geography includes: a "//" line ending in COAST; is a coast line.
    EXPECT_EQ(r.sector.DGEO.size(), 1);
    // Two F; lines naming the same file read it twice.
    EXPECT_EQ(lines(r.sector.DVOR), (QStringList{"SPL;108.4;52.3;4.7;", "SPL;108.4;52.3;4.7;"}));
    // This has to be an ASSERT, because the next line indexes the list and an empty one must stop
    // the test first.
    ASSERT_EQ(r.atc.size(), 1);
    EXPECT_EQ(r.atc[0].CPOS, "EHAA_CTR");
    // The first field sorts airway lines into two lists, T into DAWHIGH and L into DAWHIGHL. A
    // blank before the L does not disturb the choice and is kept in the stored text; the X line
    // reaches neither list.
    EXPECT_EQ(lines(r.sector.DAWHIGH), QStringList{"T;UL980;52;4;"});
    EXPECT_EQ(lines(r.sector.DAWHIGHL), QStringList{" L;UL980;52;4;"});
    EXPECT_EQ(lines(r.sector.DAIRP), QStringList{"EHRD;x;3000;51.9;4.4;Rotterdam;0;0;"});
    EXPECT_EQ(r.sector.DRWC.size(), 1);
}

TEST(Includes, MissingFilesAndFoldersAreSkipped)
{
    SectorFolder f;
    f.write("s.ksx", info("NOPE") + "[VOR]\nF;missing.txt\nSPL;108.4;52.3;4.7;\n[AIRPORT]\nEHAM;x;3000;52.3;4.7;S;\n");
    const ReadSector r = readSector(f, "s.ksx"); // no Include folder at all
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.sector.DVOR.size(), 1);
    EXPECT_EQ(r.sector.CINCLMAP, "");
    // The one warning belongs to missing.txt. The sub-folder NOPE and the files of EHAM are absent
    // as well but raise none, since an airport need not have any.
    ASSERT_EQ(r.report.warningCount, 1);
    EXPECT_TRUE(r.report.issues[0].reason.contains("not found"));
}

TEST(Includes, NamesLeavingTheIncludeFolderAreRefused)
{
    SectorFolder f;
    f.write("secret.txt", "SPL;108.4;52.3;4.7;\n");
    // Backslashes count as separators here. The first two names end outside Include, while
    // sub\..\ok.txt goes down and up again and stays inside, so it must still be read. The airport
    // name ../x would lead to the x.sid written beside s.ksx.
    f.write("s.ksx", info("") + "[VOR]\nF;..\\secret.txt\nF;/etc/hostname\nF;sub\\..\\ok.txt\n"
                                "[AIRPORT]\n../x;x;3000;52.3;4.7;S;\n");
    f.write("Include/ok.txt", "OKV;108.4;52.3;4.7;\n");
    f.write("x.sid", "x;1;2;52.0;4.0;\n");
    QDir().mkpath(f.file("Include/sub"));
    const ReadSector r = readSector(f, "s.ksx");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(lines(r.sector.DVOR), QStringList{"OKV;108.4;52.3;4.7;"});
    EXPECT_TRUE(r.sector.DSID.isEmpty());
    // Two refused "F;" lines and one refused airport name make three; the accepted ok.txt adds
    // none.
    EXPECT_EQ(r.report.warningCount, 3);
}

// A file that is there but cannot be read is treated more severely than a missing one: the load
// ends with ok false and a failure text naming the file, not with a mere warning.
TEST(Includes, ReadErrorFailsTheLoadKeepingWhatWasRead)
{
    SectorFolder f;
    f.write("s.ksx", info("") + "[VOR]\nF;nav.txt\nSPL;108.4;52.3;4.7;\n");
    QDir().mkpath(f.file("Include"));
    // Reading this process's memory at address 0 fails with an input/output error.
    if (!QFile::link("/proc/self/mem", f.file("Include/nav.txt")))
        GTEST_SKIP() << "no /proc here";
    const ReadSector r = readSector(f, "s.ksx");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.report.failure.contains("nav.txt")) << r.report.failure.toStdString();
    // The SPL line stands after the failing "F;" line in s.ksx, yet it is in the result.
    EXPECT_EQ(r.sector.DVOR.size(), 1);
}

} // namespace
