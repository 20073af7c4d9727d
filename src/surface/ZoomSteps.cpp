#include "surface/ZoomSteps.h"

#include "platform/Rounding.h"

namespace qm {

namespace {

// The panel's side at Zoom, rounded as TGBasePanel::SetZoom rounds it.
int Zoomed(int Side, float Zoom)
{
    return int(Round(double(Side) * double(Zoom)));
}

bool Allowed(float Step, QSize FullSize)
{
    return ZoomPercent(Step) <= 150 || (Zoomed(FullSize.width(), Step) <= MaxZoomedPixels &&
                                        Zoomed(FullSize.height(), Step) <= MaxZoomedPixels);
}

} // namespace

const std::vector<float>& ZoomSteps()
{
    static const std::vector<float> steps = [] {
        std::vector<float> down;
        std::vector<float> up;
        float zoom = 1.0f;
        for (int i = 0; i < 5; ++i) {
            zoom = static_cast<float>(static_cast<long double>(zoom) - 0.1L);
            down.insert(down.begin(), zoom);
        }
        zoom = 1.0f;
        for (int i = 0; i < 5; ++i) {
            zoom = static_cast<float>(static_cast<long double>(zoom) + 0.1L);
            up.push_back(zoom);
        }
        std::vector<float> all = down;
        all.push_back(1.0f);
        all.insert(all.end(), up.begin(), up.end());
        all.insert(all.end(), {2.0f, 3.0f, 4.0f});
        return all;
    }();
    return steps;
}

int ZoomPercent(float Zoom)
{
    return int(Round(double(Zoom) * 100));
}

float NextZoomStep(float Zoom, bool Up, QSize FullSize)
{
    const int now = ZoomPercent(Zoom);
    const std::vector<float>& steps = ZoomSteps();
    if (Up) {
        for (float step : steps)
            if (ZoomPercent(step) > now)
                return Allowed(step, FullSize) ? step : Zoom;
    } else {
        for (auto it = steps.rbegin(); it != steps.rend(); ++it)
            if (ZoomPercent(*it) < now)
                return *it;
    }
    return Zoom;
}

float FitZoomStep(QSize FullSize, QSize Room)
{
    const std::vector<float>& steps = ZoomSteps();
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        if (Allowed(*it, FullSize) && Zoomed(FullSize.width(), *it) <= Room.width() &&
            Zoomed(FullSize.height(), *it) <= Room.height())
            return *it;
    return steps.front();
}

} // namespace qm
