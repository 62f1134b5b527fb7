#include "engine/text/FontMetrics.h"

namespace engine {

namespace {
std::shared_ptr<const FontMetrics>& Installed() {
    static std::shared_ptr<const FontMetrics> metrics = std::make_shared<FixedFontMetrics>();
    return metrics;
}
}  // namespace

const FontMetrics& DefaultFontMetrics() {
    return *Installed();
}

// Passing null goes back to the fixed metrics, so a label never measures with a missing font.
void SetDefaultFontMetrics(std::shared_ptr<const FontMetrics> metrics) {
    Installed() = metrics ? std::move(metrics) : std::make_shared<FixedFontMetrics>();
}

}  // namespace engine
