// Text from outside is shown as sent: control characters and the marks that reorder text are
// removed as each network line is read, so a call sign cannot turn round what the controller reads.
#include <QStringList>

#include <gtest/gtest.h>

#include "net/displaytext.h"
#include "net/lineframer.h"

namespace kelm {
namespace {

TEST(DisplayText, ControlsAndBidirectionalMarksGo)
{
    const struct {
        const char* what;
        QString in;
        QString out;
    } cases[] = {
        { "plain text stays", QStringLiteral("EHAM_TWR:@18100:KLM1 descend FL70"), QStringLiteral("EHAM_TWR:@18100:KLM1 descend FL70") },
        { "right-to-left override", QStringLiteral("KLM\u202E1MLK"), QStringLiteral("KLM1MLK") },
        { "isolates and embeddings", QStringLiteral("\u2066A\u2069\u202AB\u202C\u2067C\u2068D"), QStringLiteral("ABCD") },
        { "marks", QStringLiteral("\u200EX\u200F\u061CY"), QStringLiteral("XY") },
        { "C0 controls, DEL and C1", QStringLiteral("a\u0007b\u001Bc\u007Fd\u0085e\u009Bf"), QStringLiteral("abcdef") },
        { "a tab is a blank", QStringLiteral("a\tb"), QStringLiteral("a b") },
        { "other text stays", QStringLiteral("Zürich ΑΒΓ 東京 <b>x</b>"), QStringLiteral("Zürich ΑΒΓ 東京 <b>x</b>") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(displaySafe(c.in), c.out) << c.what;
    EXPECT_EQ(displaySafeLines(QStringLiteral("a\u202E\r\nb\n")), QStringLiteral("a\r\nb\n"));
}

TEST(DisplayText, EveryLineReadFromTheNetworkIsCleaned)
{
    LineFramer f;
    QStringList lines;
    f.feed(QByteArray("#TMEV\xE2\x80\xAEIL:EHAM_TWR:te\x07xt\r\n"), [&](const QString& l) { lines << l; });
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0], QStringLiteral("#TMEVIL:EHAM_TWR:text"));
}

} // namespace
} // namespace kelm
