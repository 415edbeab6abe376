#pragma once
// Where tests find their fixtures. Tests write only into QTemporaryDir folders.
#include <QString>

namespace kelm::test {

inline QString testsDir() { return QStringLiteral(KELM_TESTS_DIR); }
inline QString sourceDir() { return QStringLiteral(KELM_SOURCE_DIR); }
inline QString binaryDir() { return QStringLiteral(KELM_BINARY_DIR); }
// Fixture file below tests/, e.g. fixture("sector/data/minimal.ksx").
inline QString fixture(const QString& relative) { return testsDir() + QLatin1Char('/') + relative; }

} // namespace kelm::test
