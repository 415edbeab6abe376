#pragma once
// Frequencies of the communication box: the network forms of COM1 to COM3 (PSETCOMMFREQ), the
// list form of a network code, and the "//" frequency command of the message line.
#include <QString>

namespace kelm {

struct oConnection;

// CFREQnX := networkFrequencyForm(CFREQn) for COM1 to COM3.
void PSETCOMMFREQ(oConnection& con);

// "22800" -> "122.800" (the ATC list's column).
QString frequencyFromNetworkForm(const QString& code);

// The "//" command's frequency f (the rest of the line).
struct FrequencyCommand {
    bool inRange = false; // between 117.999 and 137.001 (or "199.999"): the line is cleared
    bool applies = false; // taken: a full form ending in 0 or 5, a short form on the 25 kHz
                          // grid, or "199.999"
    QString frequency;    // as taken: f, or "000.000" form when f was shorter than 7
};
FrequencyCommand parseFrequencyCommand(const QString& rest);

} // namespace kelm
