#pragma once

namespace kelm {

// Qt's platform set-up can leave the upper halves of the AVX registers dirty on the GUI thread;
// until they are cleared, every SSE instruction pays a transition penalty (libm-heavy code such
// as the geodesy ran about five times slower). Call once after the QApplication exists.
// Qt's own string and hash routines (QHash<QString> look-ups, toUpper, ...) leave them dirty
// again, so loops that mix those with geodesy call it as well: it costs about a nanosecond.
void clearVectorState();

} // namespace kelm
