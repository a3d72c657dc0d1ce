// SPDX-License-Identifier: MIT
// The headless model: graphs, their plots and axes.
#include "frame/runtime/model_internal.h"

namespace orrery::rt {

using namespace detail;

// Copies the points into a new plot, so the caller's arrays are needed only during the call. The
// result is the plot's handle or a status.
int model::PlotXY(int panel, int control, const void *x, const void *y, int count, int xType, int yType, int plotStyle,
           int pointStyle, int lineStyle, int pointFrequency, int color) {
    ControlRef c = LookupControl(panel, control);
    if (!c)
        return c.status;
    if (!x || !y)
        return kNullPointer;
    if (count < 1)
        return kIndexOutOfRange;
    auto valid = [](int type) { return type == kDataFloat || type == kDataDouble; };
    if (!valid(xType) || !valid(yType))
        return kInvalidDataType;
    // Floats are widened here, so a stored plot holds doubles whatever the types of x and y, which
    // may differ.
    auto read = [](const void *data, int type, int i) {
        return type == kDataDouble ? static_cast<const double *>(data)[i]
                                   : static_cast<double>(static_cast<const float *>(data)[i]);
    };
    // The handle is taken only after all checks have passed, so a refused call uses none up.
    Plot plot{c->nextPlot++, {}, {}, plotStyle, pointStyle, lineStyle, pointFrequency, color};
    plot.x.reserve(count);
    plot.y.reserve(count);
    for (int i = 0; i < count; ++i) {
        plot.x.push_back(read(x, xType, i));
        plot.y.push_back(read(y, yType, i));
    }
    c->plots.push_back(std::move(plot));
    return c->plots.back().handle;
}

int model::DeleteGraphPlot(int panel, int control, int plot, int refresh) {
    ControlRef c = LookupControl(panel, control);
    if (!c)
        return c.status;
    // This succeeds even on an empty graph. The handle counter keeps running, so later plots do
    // not repeat old handles.
    if (plot == kDeleteAllPlots) {
        c->plots.clear();
        return kOk;
    }
    // The plot is matched by handle, not position: erasing one shifts the positions of those after
    // it, but not their handles.
    auto it = std::find_if(c->plots.begin(), c->plots.end(), [plot](const Plot &p) { return p.handle == plot; });
    if (it == c->plots.end())
        return kIndexOutOfRange;
    c->plots.erase(it);
    return kOk;
}

int GetGraphPlots(int panel, int control, std::vector<Plot> *plots) {
    ControlRef c = LookupControl(panel, control);
    if (!c)
        return c.status;
    *plots = c->plots;
    return kOk;
}

int model::SetAxisScalingMode(int panel, int control, int axis, int mode, double min, double max) {
    ControlRef c = LookupControl(panel, control);
    if (!c)
        return c.status;
    // The check also guards the lookup in axes below, and relies on the axis codes lying between
    // kAxisX and kAxisRightY.
    if (axis < kAxisX || axis > kAxisRightY || (mode != kScaleManual && mode != kScaleAuto))
        return kIndexOutOfRange;
    state::AxisRange &range = c->axes[axis];
    if (mode == kScaleManual) {
        // Written as a negation so that a NaN limit is refused along with equal or reversed ones.
        // It comes before any write, so a refused range leaves the axis unchanged.
        if (!(min < max))
            return kInvalidAxisRange;
        range.min = min;
        range.max = max;
    }
    // Automatic mode changes only this field: after a manual range of 0 to 10, GetAxisScalingMode
    // still reports 0 and 10 beside the new mode.
    range.mode = mode;
    return kOk;
}

int GetAxisScalingMode(int panel, int control, int axis, int *mode, double *min, double *max) {
    ControlRef c = LookupControl(panel, control);
    if (!c)
        return c.status;
    if (axis < kAxisX || axis > kAxisRightY)
        return kIndexOutOfRange;
    const state::AxisRange &range = c->axes[axis];
    *mode = range.mode;
    *min = range.min;
    *max = range.max;
    return kOk;
}

} // namespace orrery::rt
