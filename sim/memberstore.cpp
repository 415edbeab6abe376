/*
 * Keeps members in memory and in a text file with one line each, and checks passwords against
 * salted PBKDF2-SHA256 hashes. A hash is one text that carries its scheme, iteration count, salt
 * and key, so verifyPassword can repeat the derivation hashPassword made. Members are looked up by
 * id in a hash table, while a list beside it keeps the order of the file; load and add maintain
 * both together, and save writes along the list.
 */
#include "memberstore.h"

#include <QFile>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

namespace kelm::sim {

namespace {

constexpr int kKeyBytes = 32;
// Must stay a multiple of 4: the salt is filled as 32-bit words, four of them for 16 bytes.
constexpr int kSaltBytes = 16;
const QString kScheme = QStringLiteral("pbkdf2-sha256");

QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
        kKeyBytes);
}

} // namespace

bool MemberStore::isValidVid(const QString& vid)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,10}$"));
    return digits.match(vid).hasMatch();
}

QString MemberStore::hashPassword(const QString& password, int iterations)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
    return kScheme + QLatin1Char('$') + QString::number(iterations) + QLatin1Char('$')
        + QString::fromLatin1(salt.toHex()) + QLatin1Char('$')
        + QString::fromLatin1(derive(password, salt, iterations).toHex());
}

bool MemberStore::verifyPassword(const QString& password, const QString& hash)
{
    const QStringList p = hash.split(QLatin1Char('$'));
    if (p.size() != 4 || p.at(0) != kScheme)
        return false;
    bool ok = false;
    // Taken from the stored text, so hashes made with different counts stay valid side by side;
    // the upper bound limits how long one check can take.
    const int iterations = p.at(1).toInt(&ok);
    if (!ok || iterations < 1 || iterations > 10'000'000)
        return false;
    const QByteArray salt = QByteArray::fromHex(p.at(2).toLatin1());
    const QByteArray expected = QByteArray::fromHex(p.at(3).toLatin1());
    // The loop below reads kKeyBytes bytes of both keys, so a stored key of another length has to
    // be refused here.
    if (salt.isEmpty() || expected.size() != kKeyBytes)
        return false;
    const QByteArray key = derive(password, salt, iterations);
    unsigned char diff = 0;
    // Goes on after a difference, so the time taken does not show how much of the key matched.
    for (int i = 0; i < kKeyBytes; ++i)
        diff |= static_cast<unsigned char>(key.at(i) ^ expected.at(i));
    return diff == 0;
}

// Reads into locals and moves them in at the end, so a bad line leaves the store's earlier members
// in place.
bool MemberStore::load(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, f.errorString());
        return false;
    }
    QHash<QString, Member> members;
    QStringList order;
    int lineNo = 0;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNo;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fl = line.split(QLatin1Char(';'));
        bool okRating = false, okLevel = false;
        Member m;
        if (fl.size() >= 4) {
            m.vid = fl.at(0).trimmed();
            m.passwordHash = fl.at(1).trimmed();
            m.rating = fl.at(2).trimmed().toInt(&okRating);
            m.supervisorLevel = fl.at(3).trimmed().toInt(&okLevel);
            // A name may hold ";": "7;...;1;0;Tower;North" splits into six fields, and the last
            // two are joined again to "Tower;North".
            m.name = fl.mid(4).join(QLatin1Char(';')).trimmed();
        }
        if (fl.size() < 4 || !isValidVid(m.vid) || !okRating || !okLevel
            || !m.passwordHash.startsWith(kScheme + QLatin1Char('$'))) {
            if (error)
                *error = QStringLiteral("%1:%2: expected id;%3$...;rating;supervisor level;name")
                             .arg(path)
                             .arg(lineNo)
                             .arg(kScheme);
            return false;
        }
        // A repeated id keeps its first place in the order but takes the data of its last line.
        if (!members.contains(m.vid))
            order << m.vid;
        members.insert(m.vid, m);
    }
    members_ = std::move(members);
    order_ = std::move(order);
    return true;
}

// QSaveFile writes to a temporary file that commit renames over path, so a failed write keeps the
// old file. Comment lines that load skipped are not written back.
bool MemberStore::save(const QString& path, QString* error) const
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, f.errorString());
        return false;
    }
    QTextStream out(&f);
    out << "# kelm-sim members: id;password hash;controller rating;supervisor level;name\n";
    for (const QString& vid : order_) {
        const Member& m = members_.value(vid);
        out << m.vid << ';' << m.passwordHash << ';' << m.rating << ';' << m.supervisorLevel << ';' << m.name
            << '\n';
    }
    // Moves text still buffered in the stream into the file, which commit then closes.
    out.flush();
    if (!f.commit()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, f.errorString());
        return false;
    }
    return true;
}

void MemberStore::add(const Member& m)
{
    if (!members_.contains(m.vid))
        order_ << m.vid;
    members_.insert(m.vid, m);
}

// Returns null for an unknown id. The pointer leads into the hash table, so use it before the next
// add or load, which can invalidate it.
const Member* MemberStore::find(const QString& vid) const
{
    const auto it = members_.constFind(vid);
    return it == members_.constEnd() ? nullptr : &it.value();
}

} // namespace kelm::sim
