#pragma once
// The printer fine-tuning settings, in 1/32 inch: added to the layout's top and
// left margins and to its vertical and horizontal pitch when printing.

namespace qm {

struct TFineTuning
{
    int TopMarginNudge = 0;
    int LeftMarginNudge = 0;
    int VerticalSpacing = 0;
    int HorizontalSpacing = 0;

    bool operator==(const TFineTuning&) const = default;
};

} // namespace qm
