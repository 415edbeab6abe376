#pragma once
// Traffic labels (and target symbols) rendered once into images and blitted while their content
// stays the same: a label is redrawn only when one of its texts, colours, boxes or highlights
// changes (a new report, the ident flash), not at every blink or mouse move. Entries the last
// paint did not use are dropped, so the cache holds little more than what is on screen.
#include <QHash>
#include <QImage>
#include <QPointF>
#include <QString>

namespace kelm {

class LabelImageCache {
public:
    struct Entry {
        QImage image;  // device pixel ratio set; transparent outside the label
        QPointF origin; // label-local position of the image's top-left corner
        quint64 used = 0;
    };

    // Begins a paint: entries the last paint did not use are dropped.
    void beginPaint();
    // The entry of key, or nullptr.
    const Entry* find(const QString& key);
    const Entry& insert(const QString& key, Entry entry);
    qsizetype size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

    // Helpers for building keys without formatting numbers as text.
    static void appendKey(QString& key, quint32 v)
    {
        key += QChar(char16_t(v & 0xFFFF));
        key += QChar(char16_t(v >> 16));
    }

private:
    QHash<QString, Entry> entries_;
    quint64 paint_ = 0;
};

} // namespace kelm
