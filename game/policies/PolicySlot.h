#pragma once

namespace engine {
class Image;
class Label;
class Node;
}  // namespace engine

namespace gunworks {

// A slot of the policy board: the adopted policy's text and icon, in a frame of its type's colour.
struct PolicySlot {
    engine::Label* content = nullptr;
    engine::Image* icon = nullptr;
    engine::Image* frame = nullptr;
    engine::Node* node = nullptr;
};

}  // namespace gunworks
