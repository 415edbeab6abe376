#pragma once
// Creating the QGuiApplication (font and platform set-up in libraries we do not build) leaves the
// upper halves of the AVX registers of the GUI thread in use. Until something clears them, every
// SSE instruction of our code and of the maths library pays a transition penalty: sin, cos and the
// geodesy run about 25 times slower. Hot passes on the GUI thread call this first; it costs one
// instruction and does nothing on a processor without AVX.
namespace kelm {

void clearUpperVectorState();

} // namespace kelm
