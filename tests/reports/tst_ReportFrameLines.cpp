// The frame sides of a table drawn as the fewest strokes: what is joined,
// what must stay apart, and that no covered stretch is lost on the way.

#include "reports/ReportFrameLines.h"

#include "../support/TestMain.h"

#include <algorithm>

namespace {

using Lines = std::vector<QLineF>;

// Lines in a fixed order, each pointing right or down, to compare outcomes.
Lines normalisedFrameLines(Lines lines)
{
    for (QLineF &l : lines) {
        if (l.x2() < l.x1() || (l.x1() == l.x2() && l.y2() < l.y1()))
            l = QLineF(l.p2(), l.p1());
    }
    std::sort(lines.begin(), lines.end(), [](const QLineF &a, const QLineF &b) {
        return std::tie(a.p1().ry(), a.p1().rx(), a.p2().ry(), a.p2().rx())
               < std::tie(b.p1().ry(), b.p1().rx(), b.p2().ry(), b.p2().rx());
    });
    return lines;
}

// The four sides of a cell, as the painter collects them.
void addCell(Lines &lines, double x, double y, double w, double h)
{
    lines.emplace_back(x, y, x, y + h);
    lines.emplace_back(x, y, x + w, y);
    lines.emplace_back(x + w, y, x + w, y + h);
    lines.emplace_back(x, y + h, x + w, y + h);
}

} // namespace

Q_DECLARE_METATYPE(Lines)

class TReportFrameLinesTest : public QObject
{
    Q_OBJECT

private slots:
    void join_data()
    {
        QTest::addColumn<Lines>("sides");
        QTest::addColumn<Lines>("expected");

        Lines grid;
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col)
                addCell(grid, col * 10.0, row * 5.0, 10, 5);
        QTest::newRow("two rows of three cells: 3 rules across, 4 down")
            << grid
            << Lines{{0, 0, 30, 0}, {0, 5, 30, 5}, {0, 10, 30, 10}, {0, 0, 0, 10}, {10, 0, 10, 10}, {20, 0, 20, 10}, {30, 0, 30, 10}};

        QTest::newRow("a gap stays a gap")
            << Lines{{0, 0, 10, 0}, {12, 0, 20, 0}}
            << Lines{{0, 0, 10, 0}, {12, 0, 20, 0}};

        QTest::newRow("rounding between rows still joins")
            << Lines{{0, 0, 0, 5.0000001}, {0, 5, 0, 10}}
            << Lines{{0, 0, 0, 10}};

        // Sides a hair apart across share a line; the stretch of the first,
        // broken by a gap, must survive the join with the second.
        QTest::newRow("near lanes keep every stretch")
            << Lines{{0, 10.0, 5, 10.0}, {20, 10.0, 25, 10.0}, {0, 10.001, 8, 10.001}}
            << Lines{{0, 10.0, 8, 10.0}, {20, 10.0, 25, 10.0}};

        QTest::newRow("reversed and overlapping")
            << Lines{{10, 0, 0, 0}, {5, 0, 15, 0}}
            << Lines{{0, 0, 15, 0}};

        QTest::newRow("slanted lines pass unchanged")
            << Lines{{0, 0, 10, 10}, {0, 0, 10, 10}}
            << Lines{{0, 0, 10, 10}, {0, 0, 10, 10}};
    }

    void join()
    {
        QFETCH(Lines, sides);
        QFETCH(Lines, expected);
        const Lines joined = normalisedFrameLines(ReportFrameLines::join(sides));
        const Lines want = normalisedFrameLines(expected);
        QCOMPARE(joined.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            QVERIFY2(qAbs(joined[i].x1() - want[i].x1()) < 0.01 && qAbs(joined[i].y1() - want[i].y1()) < 0.01
                         && qAbs(joined[i].x2() - want[i].x2()) < 0.01 && qAbs(joined[i].y2() - want[i].y2()) < 0.01,
                     qPrintable(QStringLiteral("line %1").arg(i)));
        }
    }
};

JELAVA_TEST_GUILESS_MAIN(TReportFrameLinesTest)
#include "tst_ReportFrameLines.moc"
