/*
 * Checks the conversion of colour text to ColorValue and back, and between ColorValue and QColor.
 * A table of texts runs through FTRCLR, while separate tests cover writing, reading back and
 * QColor. Values hold red in the low byte, so hex text in red-green-blue order is reversed on the
 * way in.
 */
#include <gtest/gtest.h>

#include "sector/colortext.h"

using namespace kelm;

struct TextCase {
    const char* text;
    ColorValue expected;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the text of a failing row
// instead of raw bytes.
void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class Ftrclr : public ::testing::TestWithParam<TextCase> {};

TEST_P(Ftrclr, ConvertsSectorColourText)
{
    EXPECT_EQ(FTRCLR(QString::fromLatin1(GetParam().text)), GetParam().expected) << GetParam().text;
}

// The bytes of #123456 are turned round to 0x563412, and the first pair of an eight-digit form is
// dropped. In the % form a part that is no number counts as 0, but a wrong number of parts gives
// kClNone.
INSTANTIATE_TEST_SUITE_P(Forms, Ftrclr, ::testing::Values(
    TextCase{"#00FF00", 0x00FF00}, TextCase{"#FF00FF00", 0x00FF00}, TextCase{"#FF0000", 0x0000FF},
    TextCase{"#80FF0000", 0x0000FF}, TextCase{"#123456", 0x563412}, TextCase{"#FFF", kClNone},
    TextCase{"#GG0000", kClNone}, TextCase{"#", kClNone},
    TextCase{"%255:0:0", 0x0000FF}, TextCase{"%0:128:255", 0xFF8000}, TextCase{"%1:2", kClNone},
    TextCase{"%1:2:3:4", kClNone}, TextCase{"%x:1:0", 0x000100}, TextCase{"%%0:0:%1", 0x010000},
    TextCase{"%256:0:0", 0x000100}, // a component is not masked: it spills into the next one
    TextCase{"12345", 12345}, TextCase{"clLime", 0x00FF00}, TextCase{"CLLIME", 0x00FF00},
    TextCase{"$00FF8000", 0xFF8000}, TextCase{"clNone", kClNone}, TextCase{"", kClNone},
    TextCase{"rubbish", kClNone}, TextCase{"-1", 0xFFFFFFFF}, TextCase{"99999999999", kClNone},
    TextCase{"clWindow", 0x80000005}));

TEST(ColorText, WritesNamesWhereTheyExistAndHexOtherwise)
{
    EXPECT_EQ(colorToString(0x0000FF), QStringLiteral("clRed"));
    EXPECT_EQ(colorToString(0x808080), QStringLiteral("clGray"));
    EXPECT_EQ(colorToString(0xA4A0A0), QStringLiteral("clMedGray"));
    EXPECT_EQ(colorToString(kClNone), QStringLiteral("clNone"));
    EXPECT_EQ(colorToString(0x002C1C2D), QStringLiteral("$002C1C2D"));
    EXPECT_EQ(colorToString(0x80000014), QStringLiteral("clBtnHighlight"));
    // Every written form reads back to its value.
    for (ColorValue v : {0x0u, 0x9D9D9Du, 0xFFFFFFFFu, 0x12345678u, kClDefault, 0x8000001Fu, 0xF0CAA6u})
        EXPECT_EQ(stringToColorDef(colorToString(v), 0x494949), v) << v;
}

TEST(ColorText, QColorOfAValue)
{
    EXPECT_EQ(toQColor(0x00FF8000), QColor(0x00, 0x80, 0xFF)); // $BBGGRR: red in the low byte
    EXPECT_EQ(toQColor(kClNone).alpha(), 0);
    EXPECT_EQ(fromQColor(QColor(Qt::transparent)), kClNone);
    // The second argument is the colour that kClDefault turns into.
    EXPECT_EQ(toQColor(kClDefault, Qt::red), QColor(Qt::red));
    EXPECT_EQ(fromQColor(QColor(0x12, 0x34, 0x56)), 0x563412u);
}
