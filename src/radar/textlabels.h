#pragma once
// Label text for the map: fonts named in the profile (with a sensible fallback when the font is
// not installed or its size is 0) and laid-out texts kept between paints, since laying out a
// label costs more than drawing it.
#include <QFont>
#include <QHash>
#include <QPointF>
#include <QSizeF>
#include <QStaticText>
#include <QString>

class QPainter;

namespace kelm {

// The font for a family name and a point size; a size of 0 or less gives the default size,
// absurd sizes are capped, and a family that is not installed gives the system font (semi-bold
// when the name asks for it).
QFont labelFont(const QString& family, double pointSize);

class TextCache {
public:
    // Draws text with its top-left corner at the rounded point, in the painter's pen colour.
    void draw(QPainter& painter, const QPointF& topLeft, const QString& text, const QFont& font);
    QSizeF size(const QString& text, const QFont& font);
    // One text height of the font (the distance between label lines).
    static double lineHeight(const QFont& font);
    void clear() { texts_.clear(); }
    qsizetype count() const { return texts_.size(); }

private:
    const QStaticText& get(const QString& text, const QFont& font);
    QHash<QString, QStaticText> texts_;
};

} // namespace kelm
