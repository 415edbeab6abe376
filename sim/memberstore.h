#pragma once
// The members kelm-sim knows: member id, salted password hash, controller rating, supervisor
// level and name. One member per line, fields separated by ";", "#" starts a comment:
//   100001;pbkdf2-sha256$100000$<salt hex>$<key hex>;5;0;Demo Controller
// Passwords are never stored in plain text: only a PBKDF2-SHA256 key of the password and a
// random salt.
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace kelm::sim {

struct Member {
    QString vid;
    QString passwordHash;
    int rating = 1;
    int supervisorLevel = 0;
    QString name;
};

class MemberStore {
public:
    static constexpr int kDefaultIterations = 100000;

    // Reads a members file; false with a message naming the line on a malformed file.
    bool load(const QString& path, QString* error = nullptr);
    bool save(const QString& path, QString* error = nullptr) const;

    void add(const Member& m); // replaces a member with the same id
    const Member* find(const QString& vid) const;
    qsizetype size() const { return order_.size(); }

    static QString hashPassword(const QString& password, int iterations = kDefaultIterations);
    // Constant-time comparison of the derived key.
    static bool verifyPassword(const QString& password, const QString& hash);
    static bool isValidVid(const QString& vid);

private:
    QHash<QString, Member> members_;
    QStringList order_;
};

} // namespace kelm::sim
