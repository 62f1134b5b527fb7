#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Node.h"

namespace engine {

// Named whole numbers a layout gives a node for the screen's code to read (a card's number and
// kind), so what a list entry stands for is written beside the entry itself:
//   <pointer-area name="Card3" values="number=3 kind=1"/>
class NodeValues : public Component {
  public:
    std::map<std::string, int32_t, std::less<>> values;

    // The value named `key`, or `fallback` when the layout gives none.
    int32_t Get(std::string_view key, int32_t fallback = 0) const {
        auto it = values.find(key);
        return it == values.end() ? fallback : it->second;
    }
    bool Has(std::string_view key) const { return values.find(key) != values.end(); }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<NodeValues>(*this); }
};

}  // namespace engine
