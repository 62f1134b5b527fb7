#pragma once
#include <functional>
#include <memory>
#include <span>
#include <typeinfo>

#include "game/lifecycle/Manager.h"

namespace gunworks {

// One row of the registry: a manager's name (its console class and the name in error messages), how
// to make it, and whether the frame loop steps it.
struct ManagerRow {
    const char* name;
    const std::type_info* type;
    std::function<std::unique_ptr<ManagerBase>()> make;
    bool stepped;
};

// Every manager of the game, in the order the game makes, binds and starts them.
std::span<const ManagerRow> ManagerTable();

}  // namespace gunworks
