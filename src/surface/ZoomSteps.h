#pragma once
// The zoom steps of the design panel: 50 % to 150 % in steps of 10, each the
// single-precision value the zoom has always reached by adding or taking
// 0.1 in wide precision from 100 % (so 150 % is slightly above 1.5 and 50 %
// slightly below 0.5), then 200, 300 and 400 %. Every zoom the window sets
// is one of them. A step above 150 % is offered only where the panel stays
// within MaxZoomedPixels a side, the largest panel 150 % of the largest label
// makes: a big label never asks for a backing image larger than before.

#include <QSize>
#include <vector>

namespace qm {

constexpr int MaxZoomedPixels = 6144;

// Every step, smallest first.
const std::vector<float>& ZoomSteps();

// The shown percentage of a zoom factor (Round of factor x 100).
int ZoomPercent(float Zoom);

// The next step up or down from Zoom for a label of FullSize pixels at
// 100 %; Zoom itself at either end.
float NextZoomStep(float Zoom, bool Up, QSize FullSize);

// The largest step at which a label of FullSize pixels at 100 % fits in
// Room (both sides, as the panel rounds its size); the smallest step when
// it fits at none.
float FitZoomStep(QSize FullSize, QSize Room);

} // namespace qm
