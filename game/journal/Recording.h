#pragma once
#include <cstdint>
#include <memory>

#include "engine/console/Binding.h"
#include "engine/scene/Node.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace gunworks {

// One entry of the records list: the company's logo, its name as plain text over the rich
// content's transparent first line, the rich content, the victory mark and the record it shows.
class Recording : public engine::Component {
  public:
    engine::Image* logo = nullptr;
    engine::Label* content_default = nullptr;
    engine::Label* content = nullptr;
    engine::Node* clear = nullptr;
    int32_t index = 0;

    // A copy on another node knows none of this node's widgets; the journal finds them again.
    std::unique_ptr<engine::Component> Clone() const override {
        auto copy = std::make_unique<Recording>();
        copy->index = index;
        return copy;
    }
};

}  // namespace gunworks

template <>
struct engine::ConsoleRecord<gunworks::Recording> {
    static void Describe(RecordSchema<gunworks::Recording>& s) {
        using R = gunworks::Recording;
        s.Field("logo", &R::logo)
            .Field("content_default", &R::content_default)
            .Field("content", &R::content)
            .Field("clear", &R::clear)
            .Field("index", &R::index);
    }
};
