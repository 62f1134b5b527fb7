#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "engine/console/Binding.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"

namespace gunworks {

// One entry of the goods list, on the entry's node. It shows the record whose `index` is `Index`;
// the entries' order in the list is the view's, not the records'.
class GoodsEntity : public engine::Component {
  public:
    // Texts by column: 0 price, 1 quality, 2 overall value, 3 quantity.
    static constexpr int kPrice = 0, kQuality = 1, kOverall = 2, kQuantity = 3;

    engine::Image* background = nullptr;
    engine::Button* button = nullptr;
    engine::Image* logo = nullptr;
    std::array<engine::Label*, 4> texts{};
    int32_t Index = -1;

    // A copy on another node knows none of this node's widgets; its owner finds them again.
    std::unique_ptr<engine::Component> Clone() const override {
        auto copy = std::make_unique<GoodsEntity>();
        copy->Index = Index;
        return copy;
    }
};

}  // namespace gunworks

template <>
struct engine::ConsoleRecord<gunworks::GoodsEntity> {
    static void Describe(RecordSchema<gunworks::GoodsEntity>& s) {
        s.Field("background", &gunworks::GoodsEntity::background)
            .Field("button", &gunworks::GoodsEntity::button)
            .Field("logo", &gunworks::GoodsEntity::logo)
            .Field("texts", &gunworks::GoodsEntity::texts)
            .Field("Index", &gunworks::GoodsEntity::Index);
    }
};
