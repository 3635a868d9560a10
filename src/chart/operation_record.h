// The record of what was drawn on a canvas since it was last cleared: every
// operation with its geometry in the logical frame of the moment, kept within
// a fixed number so that tracking the pointer cannot grow memory without bound.
#pragma once

#include <QRgb>

#include <cmath>
#include <cstddef>
#include <deque>
#include <limits>
#include <vector>

namespace smith {

struct CanvasOp {
    enum Kind : unsigned char { Circle, Arc, Line, Box, Pset, Scale };
    Kind kind;
    float a, b, c, d, e, f; // geometry in the logical frame of the moment
    QRgb colour;
};

// Geometry reaches the canvas as doubles and is kept in single precision. A
// finite value beyond what a float holds stays finite at the largest float of
// its sign (converting it as it is would be undefined); infinities and NaN are
// kept as what they are. Every figure is recorded and rendered from this value.
inline float toRecorded(double v)
{
    constexpr double kLargest = std::numeric_limits<float>::max();
    if (v >= -kLargest && v <= kLargest)
        return float(v);
    if (std::isnan(v))
        return std::numeric_limits<float>::quiet_NaN();
    if (std::isinf(v))
        return v > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return v > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
}

// One operation with its geometry brought into the float range.
inline CanvasOp makeOp(CanvasOp::Kind kind, double a, double b, double c, double d, double e, QRgb colour)
{
    return {kind, toRecorded(a), toRecorded(b), toRecorded(c), toRecorded(d), toRecorded(e), 0, colour};
}

class OperationRecord
{
public:
    static constexpr size_t kMaxOps = 16384;

    // The oldest operation makes room for a new one once kMaxOps are held.
    void add(const CanvasOp &op);
    void clear();
    const std::deque<CanvasOp> &ops() const { return m_ops; }
    size_t dropped() const { return m_dropped; }
    // How many times the record was cleared: tells a reader comparing two
    // looks at it whether it started afresh in between.
    size_t clears() const { return m_clears; }

    // Figures that belong to the window rather than to the drawing: kept
    // across clears and never dropped.
    void addFixed(const CanvasOp &op) { m_fixed.push_back(op); }
    const std::vector<CanvasOp> &fixed() const { return m_fixed; }

private:
    std::deque<CanvasOp> m_ops;
    std::vector<CanvasOp> m_fixed;
    size_t m_dropped = 0;
    size_t m_clears = 0;
};

} // namespace smith
