#include "comms/ui/soundplayer.h"

#include <QSoundEffect>
#include <QUrl>

namespace kelm {

namespace {
constexpr qsizetype kMaxEffects = 32; // eleven cues; more would be files from elsewhere
}

SoundPlayer::SoundPlayer(QObject* parent)
    : QObject(parent)
{
}

void SoundPlayer::play(const QString& file)
{
    QSoundEffect* e = effects_.value(file);
    if (!e) {
        if (effects_.size() >= kMaxEffects)
            return;
        e = new QSoundEffect(this);
        e->setSource(QUrl::fromLocalFile(file));
        connect(e, &QSoundEffect::statusChanged, this, [this, e, file] {
            if (e->status() == QSoundEffect::Error && !reported_.contains(file)) {
                reported_.insert(file);
                emit problem(QStringLiteral("Sound file cannot be played: ") + file);
            }
        });
        effects_.insert(file, e);
        // Loading is asynchronous: the first play starts once the file is read.
        connect(e, &QSoundEffect::loadedChanged, this, [this, e, file] {
            if (e->isLoaded() && pending_.remove(file))
                e->play();
        });
    }
    if (e->isLoaded())
        e->play();
    else
        pending_.insert(file);
}

} // namespace kelm
