#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/prog.h"
#include "profile/sndfl.h"

using namespace kelm;

TEST(Prog, FirstStartCreatesTheDataFoldersButNotExam)
{
    QTemporaryDir tmp;
    const oProg p = FPROGFOLDERS(tmp.path());
    EXPECT_EQ(p.CSECDIR, tmp.path() + "/SectorFiles");
    EXPECT_EQ(p.CEXAMDIR, tmp.path() + "/Exam");
    PMAKEFOLDERS(p);
    for (const char* f : {"SectorFiles", "SectorFiles/Include", "ColorSchemes", "Sounds", "Profiles"})
        EXPECT_TRUE(QDir(tmp.filePath(f)).exists()) << f;
    EXPECT_FALSE(QDir(p.CEXAMDIR).exists());
    PMAKEFOLDERS(p); // a second start finds them in place
    EXPECT_TRUE(QDir(p.CPROFDIR).exists());
}

TEST(SoundFiles, EachEntryHasItsFileAndKnowsWhetherItExists)
{
    QTemporaryDir tmp;
    QFile(tmp.filePath("conflict.wav")).open(QIODevice::WriteOnly);
    QFile(tmp.filePath("radpri.wav")).open(QIODevice::WriteOnly);
    oSndFl s;
    s.SALLERT.LPL = true;
    PSETSNDFL(s, tmp.path());
    const std::pair<const oSndPl*, const char*> table[] = {
        {&s.SATC, "atc.wav"},      {&s.SBROAD, "broad.wav"},   {&s.SCHAT, "chat.wav"},
        {&s.SGUARD, "guard.wav"},  {&s.SHOAPPR, "hoa.wav"},    {&s.SHOREQ, "hor.wav"},
        {&s.SRADOTH, "radsec.wav"}, {&s.SRADPRI, "radpri.wav"}, {&s.SALLERT, "conflict.wav"},
        {&s.SWALLOP, "wallop.wav"}, {&s.SINCBAY, "bay.wav"},
    };
    for (const auto& [entry, file] : table) {
        EXPECT_EQ(entry->CFL, tmp.filePath(file));
        const bool present = QString(file) == "conflict.wav" || QString(file) == "radpri.wav";
        EXPECT_EQ(entry->LISFL, present) << file;
    }
    EXPECT_TRUE(s.SALLERT.LPL); // the on/off choice is not touched

    QFile::remove(tmp.filePath("radpri.wav"));
    PCHECKSNDFL(s);
    EXPECT_FALSE(s.SRADPRI.LISFL);
}
