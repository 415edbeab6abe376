#pragma once
// What a request to close the main window leads to.
namespace kelm {

enum class CloseStep {
    Confirm,   // connected: ask to disconnect first, stay open
    WaitMetar, // a METAR download runs: show "CLOSING.." and try again in a second
    Close,     // the program ends
};

constexpr CloseStep FCLOSESTEP(bool connected, bool readingMetar)
{
    if (connected)
        return CloseStep::Confirm;
    if (readingMetar)
        return CloseStep::WaitMetar;
    return CloseStep::Close;
}

} // namespace kelm
