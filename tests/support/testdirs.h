#pragma once
// Where tests find their fixtures, and writing one. Tests write only into QTemporaryDir folders.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

namespace kelm::test {

inline QString testsDir() { return QStringLiteral(KELM_TESTS_DIR); }
inline QString sourceDir() { return QStringLiteral(KELM_SOURCE_DIR); }
inline QString binaryDir() { return QStringLiteral(KELM_BINARY_DIR); }
// Fixture file below tests/, e.g. fixture("sector/data/minimal.ksx").
inline QString fixture(const QString& relative) { return testsDir() + QLatin1Char('/') + relative; }

// Writes a file, making its folder; a file that cannot be written fails the test.
inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
}

} // namespace kelm::test
