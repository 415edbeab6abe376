/*
 * Checks how member records and their passwords are kept, both through MemberStore directly and
 * through the kelm-sim program that writes the same file. A password goes in as text, is turned
 * into a hash, travels inside a Member through save and load, and is tested with verifyPassword on
 * the record that find returns. Files with a malformed line must be refused with the line number
 * in the error.
 */
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/qtprint.h"

#include "memberstore.h"
#include "support/testdirs.h"

using kelm::sim::Member;
using kelm::sim::MemberStore;

TEST(MemberStore, HashesAreSaltedAndVerify)
{
    const QString h1 = MemberStore::hashPassword(QStringLiteral("demo"), 1000);
    const QString h2 = MemberStore::hashPassword(QStringLiteral("demo"), 1000);
    // Equal passwords give different hashes, so a password can be checked only with
    // verifyPassword, not by hashing it again and comparing.
    EXPECT_NE(h1, h2);
    EXPECT_FALSE(h1.contains(QStringLiteral("demo")));
    EXPECT_TRUE(MemberStore::verifyPassword(QStringLiteral("demo"), h1));
    EXPECT_FALSE(MemberStore::verifyPassword(QStringLiteral("Demo"), h1));
    EXPECT_FALSE(MemberStore::verifyPassword(QString(), h1));
    // Damaged entries must simply fail to verify: empty, the bare password itself, a count that is
    // no number, another scheme, and empty salt and hash fields.
    for (const char* bad : { "", "demo", "pbkdf2-sha256$x$00$00", "md5$1000$00$00", "pbkdf2-sha256$1000$$" })
        EXPECT_FALSE(MemberStore::verifyPassword(QStringLiteral("demo"), QString::fromLatin1(bad))) << bad;
}

TEST(MemberStore, TheShippedDemoMembers)
{
    MemberStore store;
    QString error;
    ASSERT_TRUE(store.load(kelm::test::sourceDir() + QStringLiteral("/data/demo-members.txt"), &error))
        << error.toStdString();
    // The sign-on test of the program expects these same ratings and levels in the server's
    // answers, so a change to the demo file affects both.
    const Member* c = store.find(QStringLiteral("100001"));
    const Member* s = store.find(QStringLiteral("100002"));
    ASSERT_TRUE(c && s);
    EXPECT_EQ(c->rating, 5);
    EXPECT_EQ(c->supervisorLevel, 0);
    EXPECT_EQ(s->rating, 7);
    EXPECT_EQ(s->supervisorLevel, 11);
    EXPECT_TRUE(MemberStore::verifyPassword(QStringLiteral("demo"), c->passwordHash));
    EXPECT_TRUE(MemberStore::verifyPassword(QStringLiteral("demo"), s->passwordHash));
}

TEST(MemberStore, SaveLoadAndMalformedFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("members.txt"));
    MemberStore store;
    // The name contains the character that separates the fields in the file, and must still come
    // back whole.
    store.add(Member { QStringLiteral("42"), MemberStore::hashPassword(QStringLiteral("pw"), 1000), 3, 0,
        QStringLiteral("Ann; Smith") });
    ASSERT_TRUE(store.save(path));
    MemberStore back;
    ASSERT_TRUE(back.load(path));
    ASSERT_TRUE(back.find(QStringLiteral("42")));
    EXPECT_EQ(back.find(QStringLiteral("42"))->name, QStringLiteral("Ann; Smith"));

    const struct {
        const char* text;
        const char* where;
    } bad[] = {
        { "# ok\n42;pw;3;0;plain text password\n", ":2:" },
        { "abc;pbkdf2-sha256$1$00$00;3;0;x\n", ":1:" },
        { "42;pbkdf2-sha256$1$00$00;three;0;x\n", ":1:" },
        { "42;pbkdf2-sha256$1$00$00\n", ":1:" },
    };
    for (const auto& b : bad) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b.text);
        f.close();
        QString error;
        MemberStore s;
        EXPECT_FALSE(s.load(path, &error)) << b.text;
        EXPECT_TRUE(error.contains(QLatin1String(b.where))) << error.toStdString();
    }
}

TEST(MemberStore, AddingAMemberReadsThePasswordFromStdin)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("members.txt"));
    QProcess p;
    // The member file does not exist yet, so adding the first member has to create it.
    p.start(kelm::test::binaryDir() + QStringLiteral("/sim/kelm-sim"),
        { QStringLiteral("--members"), path, QStringLiteral("--add-member"), QStringLiteral("123456"),
            QStringLiteral("--rating"), QStringLiteral("6"), QStringLiteral("--name"), QStringLiteral("New Member") });
    ASSERT_TRUE(p.waitForStarted());
    p.write("s3cret-pass\n");
    // Closing the channel ends the input, so the program cannot wait for more after the password
    // line.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_FALSE(text.contains("s3cret-pass"));
    MemberStore store;
    ASSERT_TRUE(store.load(path));
    const Member* m = store.find(QStringLiteral("123456"));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->rating, 6);
    EXPECT_EQ(m->name, QStringLiteral("New Member"));
    EXPECT_TRUE(MemberStore::verifyPassword(QStringLiteral("s3cret-pass"), m->passwordHash));
}
