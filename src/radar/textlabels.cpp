/*
 * Resolves label fonts and keeps laid-out texts for reuse. TextCache::draw and TextCache::size
 * both go through get, so a text measured first is already laid out when it is drawn with the same
 * font.
 */
#include "radar/textlabels.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelm {

namespace {
constexpr double kDefaultPointSize = 8.0;
constexpr double kMaxPointSize = 200.0;
// Laid-out texts kept at most; a sector with more distinct labels starts over.
constexpr qsizetype kMaxCachedTexts = 200000;

bool familyInstalled(const QString& family)
{
    // The answer for a family is kept for the life of the process, so a font installed later is
    // not noticed.
    static QHash<QString, bool> known;
    auto it = known.constFind(family);
    if (it != known.constEnd())
        return *it;
    const bool found = QFontDatabase::families().contains(family, Qt::CaseInsensitive);
    known.insert(family, found);
    return found;
}
} // namespace

QFont labelFont(const QString& family, double pointSize)
{
    QFont font;
    if (!family.isEmpty() && familyInstalled(family)) {
        font.setFamily(family);
    } else {
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        if (family.contains(QLatin1String("semibold"), Qt::CaseInsensitive))
            font.setWeight(QFont::DemiBold);
        else if (family.contains(QLatin1String("bold"), Qt::CaseInsensitive))
            font.setWeight(QFont::Bold);
    }
    // Written as a negated comparison so that NaN also takes the default. Infinity gives 8 points
    // too, while 500 is capped at 200.
    if (!(pointSize > 0.0) || !std::isfinite(pointSize))
        pointSize = kDefaultPointSize;
    font.setPointSizeF(std::min(pointSize, kMaxPointSize));
    return font;
}

double TextCache::lineHeight(const QFont& font) { return QFontMetricsF(font).height(); }

const QStaticText& TextCache::get(const QString& text, const QFont& font)
{
    // The zero character keeps font key and text apart, so two different pairs do not run together
    // into one key.
    QString key = font.key();
    key += QChar(0);
    key += text;
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        // Clearing or inserting invalidates references handed out earlier, so use a returned text
        // before the next call to get.
        if (texts_.size() >= kMaxCachedTexts)
            texts_.clear();
        QStaticText st(text);
        st.setTextFormat(Qt::PlainText);
        st.setPerformanceHint(QStaticText::AggressiveCaching);
        st.prepare(QTransform(), font);
        it = texts_.insert(key, st);
    }
    return *it;
}

void TextCache::draw(QPainter& painter, const QPointF& topLeft, const QString& text, const QFont& font)
{
    if (text.isEmpty())
        return;
    // The painter's font must equal the one the text was laid out with, or the prepared layout
    // would not fit.
    if (painter.font() != font)
        painter.setFont(font);
    painter.drawStaticText(QPointF(std::round(topLeft.x()), std::round(topLeft.y())), get(text, font));
}

QSizeF TextCache::size(const QString& text, const QFont& font)
{
    if (text.isEmpty())
        return {0, lineHeight(font)};
    return get(text, font).size();
}

} // namespace kelm
