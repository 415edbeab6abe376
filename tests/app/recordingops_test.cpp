// The menu's recording toggle: whatever fails is said, with its reason, and a recording whose
// last write failed is never reported as saved.
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "profile/filesizelimit.h"
#include "support/qtprint.h"

#include "app/client.h"
#include "app/prog.h"
#include "app/recordingops.h"

using namespace kelm;

TEST(RecordingOps, AFailedWriteIsSaidWithItsReasonAndNeverAsSaved)
{
    QTemporaryDir dir;
    Client client;
    client.shell().RKELCPR = FPROGFOLDERS(dir.path());
    QStringList shown, titles;
    QObject::connect(&client.shell(), &AppShell::messageRequested, [&](const QString& m, const QString& t) {
        shown << m;
        titles << t;
    });

    // A device that takes nothing: refused at the start, with the reason.
    QString error;
    EXPECT_FALSE(client.recorder().start(QStringLiteral("/dev/full"), &error));
    EXPECT_TRUE(error.contains(QLatin1String("/dev/full: ")) && error.size() > 12) << error.toStdString();
    EXPECT_FALSE(client.recorder().isRecording());

    // The last write fails: an error, not "saved".
    toggleRecording(client);
    ASSERT_TRUE(client.recorder().isRecording());
    {
        test::FileSizeLimit limit(QFileInfo(client.recorder().path()).size() + 10);
        for (int i = 0; i < 50; ++i)
            client.recorder().record('<', QStringLiteral("@N:KLM%1:2000:1:52.1:4.7:3000:250:0:0").arg(i));
        toggleRecording(client);
    }
    EXPECT_FALSE(client.recorder().isRecording());
    ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
    EXPECT_EQ(titles[0], QStringLiteral("ERROR"));
    EXPECT_FALSE(shown[0].contains(QLatin1String("saved ("))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QLatin1String("File too large"))) << shown[0].toStdString();

    // And a recording that writes fine is reported saved.
    shown.clear();
    toggleRecording(client);
    toggleRecording(client);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QLatin1String("The session recording is saved"))) << shown[0].toStdString();
}
