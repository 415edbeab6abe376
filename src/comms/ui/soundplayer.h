#pragma once
// Plays wave files with Qt Multimedia: one loaded QSoundEffect per file, started and left to
// play on its own, so the GUI thread never waits for a sound. A file that cannot be played is
// reported once.
#include <QHash>
#include <QObject>
#include <QSet>

class QSoundEffect;

namespace kelm {

class SoundPlayer : public QObject {
    Q_OBJECT
public:
    explicit SoundPlayer(QObject* parent = nullptr);
    void play(const QString& file);

signals:
    void problem(const QString& message);

private:
    QHash<QString, QSoundEffect*> effects_;
    QSet<QString> reported_;
    QSet<QString> pending_; // asked to play before the file was loaded
};

} // namespace kelm
