/*
 * Slides the node's rect left by speed times frame time, resetting both coordinates at the wrap
 * point.
 */
#include "game/ui/CutScene_CloudMove.h"

namespace gunworks {

void CutScene_CloudMove::Update(float frameSeconds) {
    if (!cloud) cloud = &node().rect;
    cloud->anchoredPosition.x -= kSpeed * frameSeconds;
    if (cloud->anchoredPosition.x <= kWrapX) cloud->anchoredPosition = {kStartX, 0.0f};
}

}  // namespace gunworks
