/*
 * Turns an include name into the path of an existing entry, one component at a time, with the
 * spelling of the listing in place of the one asked for. findFile and findFolder both go through
 * resolve, which keeps the path as a list of parts below the root and asks entryIn for the real
 * name of each. entryIn lists a folder on the first question about it and answers from listings_
 * afterwards, so a file added later is not seen by the same object.
 */
#include "sector/includeresolver.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace kelm {

// The map is held by pointer and must outlive the resolver. The root is cleaned once here because
// resolve compares it as plain text with cleaned folders.
IncludeResolver::IncludeResolver(const QString& root, const MemoryFiles* files)
    : root_(QDir::cleanPath(root))
    , files_(files)
{
}

QString IncludeResolver::findFile(const QString& folder, const QString& name, bool* refused)
{
    return resolve(folder, name, false, refused);
}

QString IncludeResolver::findFolder(const QString& name)
{
    return resolve(root_, name, true, nullptr);
}

QString IncludeResolver::entryIn(const QString& dir, const QString& entry, bool wantDir)
{
    auto it = listings_.find(dir);
    if (it == listings_.end()) {
        Listing listing;
        QStringList files, dirs;
        if (files_) {
            const QString prefix = dir + QLatin1Char('/');
            for (auto f = files_->constKeyValueBegin(); f != files_->constKeyValueEnd(); ++f) {
                if (!f->first.startsWith(prefix))
                    continue;
                // For the folder "/s" the path "/s/Include/a.txt" leaves "Include/a.txt"; the
                // slash in it shows that "Include" is a subfolder.
                const QString rest = f->first.mid(prefix.size());
                const qsizetype slash = rest.indexOf(QLatin1Char('/'));
                if (slash < 0)
                    files.append(rest);
                else if (!dirs.contains(rest.left(slash)))
                    dirs.append(rest.left(slash));
            }
            // In name order, as the disk listing gives them.
            files.sort();
            dirs.sort();
        } else {
            const QDir d(dir);
            const auto filter = QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
            files = d.entryList(QDir::Files | filter, QDir::Name);
            dirs = d.entryList(QDir::Dirs | filter, QDir::Name);
        }
        // Exact names first so that an exact match wins over a case-folded one.
        for (const QString& f : std::as_const(files)) {
            listing.files.insert(f, f);
            listing.files.insert(f.toLower(), f);
        }
        for (const QString& f : std::as_const(dirs)) {
            listing.dirs.insert(f, f);
            listing.dirs.insert(f.toLower(), f);
        }
        it = listings_.insert(dir, listing);
    }
    const QHash<QString, QString>& names = wantDir ? it->dirs : it->files;
    auto exact = names.constFind(entry);
    if (exact != names.constEnd() && exact.value() == entry)
        return entry;
    auto folded = names.constFind(entry.toLower());
    return folded != names.constEnd() ? folded.value() : QString();
}

QString IncludeResolver::resolve(const QString& folder, const QString& name, bool wantDir, bool* refused)
{
    if (refused)
        *refused = false;
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Absolute names (a leading separator or a drive letter) lead outside the include folder.
    if (n.startsWith(QLatin1Char('/')) || (n.size() >= 2 && n.at(1) == QLatin1Char(':'))) {
        if (refused)
            *refused = true;
        return {};
    }
    const QString base = QDir::cleanPath(folder);
    // The separator is part of the test, so that a neighbour such as "/s/Include2" does not count
    // as lying below "/s/Include".
    if (base != root_ && !base.startsWith(root_ + QLatin1Char('/'))) {
        if (refused)
            *refused = true;
        return {};
    }
    QStringList parts;
    if (base.size() > root_.size())
        parts = base.mid(root_.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);

    const QStringList components = n.split(QLatin1Char('/'));
    QList<QString> wanted;
    for (const QString& raw : components) {
        if (raw.isEmpty() || raw == QLatin1String("."))
            continue;
        wanted.append(raw);
    }
    if (wanted.isEmpty())
        return {};
    // From the folder "/s/Include/a" the name "..\B.TXT" first empties the parts, then looks up
    // "B.TXT" in the root itself. A further ".." would find no part left to remove, which is how
    // leaving the root is noticed.
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        QString c = wanted.at(i);
        if (c == QLatin1String("..")) {
            if (parts.isEmpty()) {
                if (refused)
                    *refused = true;
                return {};
            }
            parts.removeLast();
            continue;
        }
        // Windows ignores trailing blanks and dots of a name.
        while (!c.isEmpty() && (c.back() == QLatin1Char(' ') || c.back() == QLatin1Char('.')
                                || c.back() == QLatin1Char('\t')))
            c.chop(1);
        // A component made up of dots and blanks alone, such as "...", names nothing and is passed
        // over.
        if (c.isEmpty())
            continue;
        // The components before the last must be folders; the last is matched against files or
        // folders as the caller asked.
        const bool last = i == wanted.size() - 1;
        const QString dir = parts.isEmpty() ? root_ : root_ + QLatin1Char('/') + parts.join(QLatin1Char('/'));
        const QString real = entryIn(dir, c, last ? wantDir : true);
        if (real.isEmpty())
            return {};
        parts.append(real);
    }
    // The name led back to the root itself, which does not count as a find.
    if (parts.isEmpty())
        return {};
    return root_ + QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

} // namespace kelm
