// Communications figures: incoming "#TM" lines routed to their panes and appended (lines per
// second; a flood of 500 lines/s must cost the GUI thread a small share of each second), and the
// communication box bringing a pane up to date and repainting it with a full history.
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "comms/commfreq.h"
#include "comms/commsstate.h"
#include "comms/panehistory.h"
#include "comms/ui/paneview.h"
#include "comms/ui/tfcommb.h"
#include "net/connection.h"
#include "net/tcpdispatcher.h"

using namespace kelm;

namespace {

struct Station {
    oConnection con;
    CommsState comms;
    TcpDispatcher dispatch;
    Station()
    {
        con.CALLS = QStringLiteral("EHAA_CTR");
        con.NFACILITY = 6;
        con.CFREQ1 = QStringLiteral("123.850");
        con.CFREQ2 = QStringLiteral("122.800");
        con.LFREQ2 = true;
        PSETCOMMFREQ(con);
        comms.env.RCON = &con;
        comms.env.send = [](const QString&) { };
        dispatch.registerHandler(QStringLiteral("#TM"), [this](const QString& t) { comms.PANTCPMESS(t); });
    }
};

// 10,000 lines as a busy session has them: most on the own frequencies, some on the ATC channel,
// chats, and lines for other frequencies that go nowhere.
QStringList sessionLines()
{
    QStringList l;
    for (int i = 0; i < 10000; ++i) {
        switch (i % 10) {
        case 0:
        case 1:
        case 2:
        case 3:
            l << QStringLiteral("#TMKLM%1:@23850:EHAA Radar, KLM%1 passing FL%2 for FL250").arg(i % 300).arg(100 + i % 150);
            break;
        case 4:
        case 5:
            l << QStringLiteral("#TMDLH%1:@22800:Unicom, DLH%1 taxiing to runway 24").arg(i % 300);
            break;
        case 6:
            l << QStringLiteral("#TMEHAM_APP:@49999:EHAA_CTR, release KLM%1 please").arg(i % 300);
            break;
        case 7:
            l << QStringLiteral("#TMEHAM_TWR:EHAA_CTR:chat line %1").arg(i);
            break;
        default:
            l << QStringLiteral("#TMBAW%1:@31500:somewhere else %1").arg(i);
        }
    }
    return l;
}

void BM_IncomingTextRouted(benchmark::State& state)
{
    const QStringList lines = sessionLines();
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<Station>();
        state.ResumeTiming();
        for (const QString& l : lines)
            s->dispatch.dispatch(l);
        benchmark::DoNotOptimize(s->comms.pane(commtab::Com1).size());
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * lines.size());
    state.counters["lines/s"] = benchmark::Counter(double(state.iterations() * lines.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_IncomingTextRouted)->Unit(benchmark::kMillisecond);

// A long session: 20,000 lines into one pane, which keeps its newest 5,000 (time per line).
void BM_PaneHistoryLongSession(benchmark::State& state)
{
    const QString line = QStringLiteral("KLM1234 (17)> EHAA Radar, KLM1234 passing FL120 for FL250");
    for (auto _ : state) {
        PaneHistory h;
        for (int i = 0; i < 20000; ++i)
            h.append(line);
        benchmark::DoNotOptimize(h.size());
    }
    state.SetItemsProcessed(state.iterations() * 20000);
}
BENCHMARK(BM_PaneHistoryLongSession)->Unit(benchmark::kMillisecond);

// The box shown during a flood: 500 lines arrive (one second at the flood rate) and the box
// brings its pane up to date once, as its 50 ms timer does. The share of a second it costs is
// the figure that matters.
void BM_CommBoxFloodSecond(benchmark::State& state)
{
    Station s;
    TfCommB box(s.comms, {});
    box.resize(600, 300);
    box.show();
    const QStringList lines = sessionLines();
    qsizetype next = 0;
    for (auto _ : state) {
        for (int i = 0; i < 500; ++i)
            s.dispatch.dispatch(lines.at(next++ % lines.size()));
        box.flush();
        box.paneView(commtab::Com1)->viewport()->repaint();
    }
    state.counters["share of a second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CommBoxFloodSecond)->Unit(benchmark::kMillisecond);

// Repainting a pane that holds its full history (5,000 lines), scrolled to the end.
void BM_CommBoxRepaintFullHistory(benchmark::State& state)
{
    Station s;
    for (int i = 0; i < int(PaneHistory::kMaxLines); ++i)
        s.comms.PANTCPMESS(QStringLiteral("KLM%1:@23850:EHAA Radar, KLM%1 passing FL120 for FL250").arg(i));
    TfCommB box(s.comms, {});
    box.resize(600, 300);
    box.show();
    box.flush();
    PaneView* pane = box.paneView(commtab::Com1);
    QImage image(pane->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        pane->viewport()->render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
    state.counters["lines held"] = double(pane->blockCount());
}
BENCHMARK(BM_CommBoxRepaintFullHistory)->Unit(benchmark::kMillisecond);

} // namespace
