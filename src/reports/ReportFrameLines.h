#pragma once

#include <QLineF>
#include <vector>

// The sides of a table's cells as the fewest strokes that cover them:
// horizontal sides on the same height, and vertical sides on the same
// offset, that touch or overlap become one line; a side drawn twice (the
// right of one cell, the left of the next) is drawn once. Slanted lines
// pass unchanged.
namespace ReportFrameLines {

std::vector<QLineF> join(const std::vector<QLineF> &lines);

} // namespace ReportFrameLines
