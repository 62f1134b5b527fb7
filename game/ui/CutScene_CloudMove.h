#pragma once
#include <memory>

#include "engine/scene/Node.h"

namespace gunworks {

// A cloud of the cut scenes: drifts left on real frame time, whatever the pause or the game speed,
// and starts again from the right once it has gone past its left end. Attached to each node the
// cut-scene layout tags "cloud"; it steps only while its scene shows.
class CutScene_CloudMove : public engine::Component {
  public:
    // Layout units a second.
    static constexpr float kSpeed = 20.0f;
    // At or past this x the cloud goes back to (20, 0).
    static constexpr float kWrapX = -660.8f;
    static constexpr float kStartX = 20.0f;

    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<CutScene_CloudMove>();
    }
    void Update(float frameSeconds) override;
    bool UpdatesEachFrame() const override { return true; }

    // The rect of the cloud's own image, taken on its first step.
    engine::RectTransform* cloud = nullptr;
};

}  // namespace gunworks
