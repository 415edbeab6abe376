#pragma once
// The profile file (".cpr"): sections of Key=Value lines. This is the format alone: reading text
// into the records and writing the records as text; loading and applying a profile is profileops.
#include <span>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include "profile/sndfl.h"
#include "profile/preferences.h"
#include "profile/proffile.h"

namespace kelm {

// The records a profile file fills.
struct ProfileData {
    oProfFile& prof;
    oPreferences& pref;
    oSndFl& snd;
};

// What reading tells beyond the records.
struct ProfileReadResult {
    qint32 numFreq = 1;          // "NumFreq": COM1 plus the first numFreq - 1 monitors
    bool passwordInFile = false; // an older file still holds a "PassW" value
    // Sign-on fields left empty because they held ":" or a line break, each with its reason.
    QStringList refused;
};

// Applies every Key=Value line of `text`; keys absent from the text leave their field alone.
ProfileReadResult parseProfile(QByteArrayView text, ProfileData data);

// The whole file, CR LF ended. "PassW" is always written empty: passwords live in the keychain.
QByteArray formatProfile(const oProfFile& prof, const oPreferences& pref, const oSndFl& snd,
                         const QString& icaoCtr);

// The "NumFreq" value of a connection: the highest n (2..9) whose monitor is on, else 1.
qint32 profileNumFreq(const oConnection& con);

// Kinds of keys, for tests and tools that walk the table.
enum class ProfileKeyKind { Section, Flag, Int, Float, Text, Password, NumFreq, IcaoCtr };

// What a number outside its range becomes.
enum class ProfileKeyOutside { NearestLimit, Fallback };

struct ProfileKeyInfo {
    const char* key;
    ProfileKeyKind kind;
    int maxLength;    // texts: longest value kept
    qint32 fallback;  // numbers: what a value that is not a number gives
    double floatFallback;
    // Numbers: the range every value read is brought into (the settings screen's limits where
    // it has a slider; the fallback always lies inside).
    qint32 min = 0;
    qint32 max = 0;
    ProfileKeyOutside outside = ProfileKeyOutside::NearestLimit;
    double floatMin = 0;
    double floatMax = 0;
};

// Every line of the written file, in order (sections included).
std::span<const ProfileKeyInfo> profileKeys();

} // namespace kelm
