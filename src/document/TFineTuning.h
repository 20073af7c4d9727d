#pragma once
// The printer fine-tuning settings, in 1/32 inch: added to the layout's top and
// left margins and to its vertical and horizontal pitch when printing.

namespace qm {

// The range of each value, as the fine-tuning dialog offers it.
inline constexpr int MinFineTuning = -8;
inline constexpr int MaxFineTuning = 8;

struct TFineTuning
{
    int TopMarginNudge = 0;
    int LeftMarginNudge = 0;
    int VerticalSpacing = 0;
    int HorizontalSpacing = 0;

    bool operator==(const TFineTuning&) const = default;
};

} // namespace qm
