#pragma once
// Traffic labels rendered once into images and blitted while their content stays the same: a
// label is redrawn only when one of its texts, colours, boxes or highlights changes (a new
// report, the ident flash), not at every blink or mouse move. Entries not used in the last two
// paints are dropped, so the cache never holds more than the labels on screen.
#include <QHash>
#include <QImage>
#include <QPointF>
#include <QString>

#include <vector>

namespace kelm {

class LabelImageCache {
public:
    struct Entry {
        QImage image;  // device pixel ratio set; transparent outside the label
        QPointF origin; // label-local position of the image's top-left corner
        std::vector<double> widths; // text width of each line, in the label's order
    };

    // Begins a paint: entries of the paint before last are dropped.
    void beginPaint();
    // The entry of key, or nullptr.
    const Entry* find(const QString& key);
    const Entry& insert(const QString& key, Entry entry);
    qsizetype size() const { return current_.size() + previous_.size(); }
    void clear();

private:
    QHash<QString, Entry> current_;
    QHash<QString, Entry> previous_;
};

} // namespace kelm
