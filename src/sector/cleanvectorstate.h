#pragma once
// Clears the upper halves of the x86 vector registers.
//
// Some library code (seen after reading a large sector file) leaves them dirty; every later
// plain SSE instruction of the thread then pays a transition penalty, and the geodesy of the
// sector parse ran seven times slower. The parse clears the state before its heavy work.
namespace kelm {

void clearVectorUpperState();

} // namespace kelm
