// SIDs and STARs: the routes shown from the airports screen, with their names and point labels.
#include "radar/mappainters.h"

namespace kelm {

void paintProcedures(PaintContext& ctx, bool sids)
{
    const QList<oStarSid>& list = sids ? ctx.sector.ASID : ctx.sector.ASTAR;
    const QColor path = toQColor(sids ? ctx.colors.CL_SID : ctx.colors.CL_STAR);
    const QColor label = toQColor(sids ? ctx.colors.CL_SID_LBL : ctx.colors.CL_STAR_LBL);
    const QFont font = labelFont(ctx.settings.CNAVFNT, ctx.settings.NNAVFNT);
    const double lineHeight = TextCache::lineHeight(font);
    for (const oStarSid& proc : list) {
        if (!proc.LVIS)
            continue;
        if (ctx.settings.LVORL && label.isValid() && proc.CPOS.LVIS) {
            const QPointF at = ctx.start(proc.CPOS);
            if (ctx.labelMayShow(at)) {
                ctx.p.setPen(label);
                ctx.texts.draw(ctx.p, at, proc.CNM, font);
            }
        }
        if (proc.ARTE.isEmpty())
            continue;
        // The path is drawn whatever lies on screen; the batch clips it. A point without a
        // position leaves the pen where it is.
        LineBatch batch(ctx.box);
        QPointF pen = ctx.start(proc.ARTE[0]);
        for (const SectorItem& pt : proc.ARTE) {
            if (!pt.LVIS)
                continue;
            const QPointF at = ctx.start(pt);
            if (pt.LBRAKE)
                batch.breakChain();
            else
                batch.add(pen, at);
            pen = at;
        }
        if (path.isValid()) {
            ctx.p.setPen(linePen(path));
            batch.flush(ctx.p);
        }
        if (!proc.LVISL || !label.isValid())
            continue;
        ctx.p.setPen(label);
        for (qsizetype i = 0; i < proc.ARTE.size(); ++i) {
            const SectorItem& pt = proc.ARTE[i];
            if (!pt.LVIS)
                continue;
            const QPointF at = ctx.start(pt);
            if (!ctx.labelMayShow(at))
                continue;
            const SectorItemExtra& x = proc.ARTE.extra(i);
            ctx.texts.draw(ctx.p, at, x.CDESC2, font);
            if (!x.CDESCSIDSTAR.isEmpty())
                ctx.texts.draw(ctx.p, {at.x(), at.y() + lineHeight}, x.CDESCSIDSTAR, font);
        }
    }
}

} // namespace kelm
