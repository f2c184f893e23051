#include "reports/ReportFrameLines.h"

#include <algorithm>
#include <cmath>

namespace ReportFrameLines {

namespace {

// Device pixels: sides computed from millimetres meet within rounding.
constexpr double FrameTouch = 0.05;

// A side along one axis: its position across the axis and its span along it.
struct Span
{
    long long lane; // the position across, on a grid of FrameTouch: sides in one lane are one line
    double across;
    double from;
    double to;
};

void joinSpans(std::vector<Span> &spans, bool horizontal, std::vector<QLineF> &out)
{
    std::sort(spans.begin(), spans.end(), [](const Span &a, const Span &b) {
        return a.lane != b.lane ? a.lane < b.lane : a.from < b.from;
    });
    const auto addLine = [&](const Span &s) {
        out.push_back(horizontal ? QLineF(s.from, s.across, s.to, s.across) : QLineF(s.across, s.from, s.across, s.to));
    };
    std::size_t i = 0;
    while (i < spans.size()) {
        Span run = spans[i++];
        while (i < spans.size() && spans[i].lane == run.lane && spans[i].from <= run.to + FrameTouch) {
            run.to = std::max(run.to, spans[i].to);
            ++i;
        }
        addLine(run);
    }
}

} // namespace

std::vector<QLineF> join(const std::vector<QLineF> &lines)
{
    std::vector<Span> horizontal, vertical;
    std::vector<QLineF> out;
    for (const QLineF &l : lines) {
        if (std::abs(l.y1() - l.y2()) <= FrameTouch / 10)
            horizontal.push_back({std::llround(l.y1() / FrameTouch), l.y1(), std::min(l.x1(), l.x2()), std::max(l.x1(), l.x2())});
        else if (std::abs(l.x1() - l.x2()) <= FrameTouch / 10)
            vertical.push_back({std::llround(l.x1() / FrameTouch), l.x1(), std::min(l.y1(), l.y2()), std::max(l.y1(), l.y2())});
        else
            out.push_back(l);
    }
    joinSpans(horizontal, true, out);
    joinSpans(vertical, false, out);
    return out;
}

} // namespace ReportFrameLines
