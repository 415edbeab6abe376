/*
 * Checks the text format of colour schemes: reading single lines, writing a whole scheme, and
 * saving and loading files. Nearly all of it runs over the table from colorFields(), which ties a
 * key in the file to a member of oColorScheme and its default, so a field added to the table is
 * covered without a new test. The line cases parse into a default scheme and then list what
 * differs from the defaults, which also shows that no other field was touched. The file tests go
 * through FSVCLRS and FLDCLRS and check that a failure leaves the scheme, or the old file, as it
 * was.
 */
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "profile/colorfile.h"
#include "filesizelimit.h"

using namespace kelm;

namespace {

// Parses into a fresh default scheme, so fields not named in the text hold their defaults
// afterwards.
oColorScheme parsed(const char* text)
{
    oColorScheme scheme;
    parseColorFile(QByteArrayView(text), scheme);
    return scheme;
}

// Fields that differ from the defaults, by name.
QStringList changedFields(const oColorScheme& scheme)
{
    // A field set to its own default value does not show up here, so a line case needs a colour
    // that differs from the default.
    QStringList out;
    const oColorScheme defaults;
    for (const ColorField& f : colorFields()) {
        if (scheme.*(f.member) != defaults.*(f.member))
            out << QString::fromLatin1(f.field);
    }
    return out;
}

} // namespace

TEST(ColorScheme, TableMatchesTheRecordDefaults)
{
    const oColorScheme defaults;
    QSet<QString> keys;
    for (const ColorField& f : colorFields()) {
        // The defaults exist twice, in the record's initialisers and in the table, and have to
        // agree.
        EXPECT_EQ(defaults.*(f.member), f.defaultValue) << f.field;
        keys.insert(QString::fromLatin1(f.key));
    }
    // The set drops duplicates, so two fields sharing a key would make it smaller than the number
    // of fields.
    EXPECT_EQ(keys.size(), kColorFieldCount);
    for (const char* key : colorFileKeyOrder())
        EXPECT_TRUE(keys.contains(QString::fromLatin1(key))) << key;
}

struct LineCase {
    const char* text;
    const char* field; // nullptr: the line changes nothing
    // Red is in the lowest byte and blue in the third: clRed is 0x0000FF and clNavy 0x800000.
    ColorValue value;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LineCase. Trimming keeps the line break of a case out of the test output.
void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << '"' << QByteArray(c.text).trimmed().constData() << '"';
}

class ColorFileLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ColorFileLine, ChangesOnlyItsField)
{
    const LineCase& c = GetParam();
    const oColorScheme scheme = parsed(c.text);
    if (!c.field) {
        EXPECT_TRUE(changedFields(scheme).isEmpty()) << c.text;
        return;
    }
    // Comparing the whole list proves two things at once: the field changed, and nothing else did.
    EXPECT_EQ(changedFields(scheme), QStringList{QString::fromLatin1(c.field)}) << c.text;
    for (const ColorField& f : colorFields()) {
        if (QLatin1StringView(f.field) == QLatin1StringView(c.field)) {
            EXPECT_EQ(scheme.*(f.member), c.value) << c.text;
        }
    }
}

// The form with "=" takes a colour name or a "$" number, the form with blanks three decimal
// numbers for red, green and blue. In "VOR 511 x 1", 511 is 0x1FF and leaves 0xFF for red, x gives
// 0 for green and 1 is blue, which makes 0x0100FF. A blank before the key is accepted, one between
// key and "=" is not.
INSTANTIATE_TEST_SUITE_P(Lines, ColorFileLine, ::testing::Values(
    LineCase{"RADARBACK=clNavy", "CL_BACK", 0x800000},
    LineCase{"VOR 255 0 0", "CL_VOR", 0x0000FF},
    LineCase{"VOR 511 x 1\r\n", "CL_VOR", 0x0100FF}, // low byte of each; not a number is 0
    LineCase{"VOR = clRed", nullptr, 0},
    LineCase{"VOR=clRed=1", nullptr, 0},
    LineCase{"vor=CLRED", "CL_VOR", 0x0000FF},
    LineCase{"#VOR=clRed", nullptr, 0},
    LineCase{"# a comment", nullptr, 0},
    LineCase{" #VOR=clRed", nullptr, 0}, // "#VOR" is no key
    LineCase{" VOR=clRed", "CL_VOR", 0x0000FF},
    LineCase{"VOR=nonsense", "CL_VOR", 0x494949},
    LineCase{"VOR=$00123456", "CL_VOR", 0x123456},
    LineCase{"APRON=clWhite", "CL_APPR", 0xFFFFFF},
    LineCase{"AIRCRAFTLABELINEASS=clRed", "CL_AC_ASUME_LBL", 0x0000FF},
    LineCase{"UNKNOWN=clRed", nullptr, 0},
    LineCase{"=clRed", nullptr, 0},
    LineCase{"", nullptr, 0}));

TEST(ColorFile, LaterLinesWinAndOrderIsFree)
{
    // Mixes all three line ends, CR LF, LF and CR alone, and leaves the last line without one.
    const oColorScheme scheme = parsed("SID=clRed\r\nSTAR=clBlue\nSID=clWhite\rQDM 1 2 3");
    EXPECT_EQ(scheme.CL_SID, 0xFFFFFFu);
    EXPECT_EQ(scheme.CL_STAR, 0xFF0000u);
    EXPECT_EQ(scheme.CL_QDM, 0x030201u);
}

TEST(ColorFile, DefaultSchemeWritesTheKnownLines)
{
    const QByteArray text = formatColorFile(oColorScheme{});
    EXPECT_EQ(text.count("\r\n"), kColorFieldCount);
    // A colour with a name is written by its name, others as "$" and eight hex digits.
    for (const char* line : {"AIRCRAFT=$009D9D9D\r\n", "AIRCRAFTALERT=clRed\r\n", "AIRCRAFTASSUMED=clYellow\r\n",
             "SID=clYellow\r\n", "STAR=clLime\r\n", "GATES=clGray\r\n", "RUNWAY=$002C1C2D\r\n"})
        EXPECT_TRUE(text.contains(line)) << line;
    EXPECT_TRUE(text.startsWith("AIRCRAFT=")) << text.left(40).constData();
    EXPECT_TRUE(text.endsWith("VFRROUTE=$00001515\r\n"));
}

TEST(ColorFile, EveryFieldRoundTripsThroughAFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    oColorScheme scheme;
    // A distinct value per field, named and unnamed ones and the special values.
    int i = 0;
    const ColorValue specials[] = {0x0000FF, kClNone, kClDefault, 0x80000005, 0xFFFFFF, 0};
    for (const ColorField& f : colorFields()) {
        // The first six fields take the special values; from there the number is computed, for i =
        // 6 as 0x060C12 + 7 = 0x060C19. As the values differ, two fields written under one key
        // could not both come back right.
        scheme.*(f.member) = i < 6 ? specials[i] : ColorValue(0x010203 * i + 7);
        ++i;
    }
    const QString path = dir.filePath(QStringLiteral("TEST.clr"));
    ASSERT_TRUE(FSVCLRS(path, scheme));
    oColorScheme back;
    ASSERT_TRUE(FLDCLRS(path, back));
    for (const ColorField& f : colorFields())
        EXPECT_EQ(back.*(f.member), scheme.*(f.member)) << f.field;
}

TEST(ColorFile, UnreadableOrHugeFilesChangeNothing)
{
    QTemporaryDir dir;
    oColorScheme scheme;
    // Not the default, so both a value read from the file and a reset to the defaults would be
    // noticed.
    scheme.CL_BACK = 0x123456;
    const oColorScheme before = scheme;
    EXPECT_FALSE(FLDCLRS(dir.filePath(QStringLiteral("missing.clr")), scheme));

    const QString huge = dir.filePath(QStringLiteral("huge.clr"));
    QFile f(huge);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Each line is valid and would change CL_BACK, so the size alone is the reason to refuse the
    // file.
    const QByteArray chunk = QByteArray("RADARBACK=clRed\r\n").repeated(4096);
    while (f.size() < 50LL * 1024 * 1024)
        f.write(chunk);
    f.close();
    EXPECT_FALSE(FLDCLRS(huge, scheme));
    EXPECT_EQ(scheme, before);

    // Binary garbage is read without harm; only well-formed lines count.
    QByteArray garbage;
    // 7919 is odd, so the products run through all 256 byte values, zero and line breaks included.
    for (int k = 0; k < 5000; ++k)
        garbage += char((k * 7919) % 256);
    garbage += "\nSID=clRed\n";
    parseColorFile(garbage, scheme);
    EXPECT_EQ(scheme.CL_SID, 0x0000FFu);
}

TEST(ColorFile, FailedSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KEEP.clr"));
    ASSERT_TRUE(FSVCLRS(path, oColorScheme{}));
    oColorScheme changed;
    changed.CL_BACK = 0x0000FF;
    {
        // Confined to this block, so the limit is lifted again before the file is read back.
        test::FileSizeLimit limit(200); // the save fails part way, as on a full disk
        EXPECT_FALSE(FSVCLRS(path, changed));
    }
    oColorScheme back;
    // Makes the scheme differ from the defaults, so the comparison can succeed only if the old
    // file is really loaded.
    back.CL_BACK = 1;
    ASSERT_TRUE(FLDCLRS(path, back));
    EXPECT_EQ(back, oColorScheme{});
}
