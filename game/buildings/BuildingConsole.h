/*
 * Lets the console walk from a list of buildings to one building and on to one of its fields. No
 * step keeps a building's address: each binding holds a function that finds its target again, and
 * the bindings made from it wrap a copy of that function. A field picked earlier therefore follows
 * whatever now stands at its index, and resolves to null once the index is past the end.
 */
#pragma once
#include <array>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/console/Binding.h"
#include "game/buildings/BaseBuilding.h"

namespace gunworks {

// A building as the console shows it: the fields of its class (outPut for a producing building,
// popSupply for the house, range and multiply for the power plant) and its cell.
class BuildingBinding final : public engine::Binding {
  public:
    explicit BuildingBinding(std::function<BaseBuilding*()> locate) : locate_(std::move(locate)) {}
    std::string TypeName() const override { return "building"; }
    engine::BindingPtr Member(std::string_view name) const override {
        auto l = locate_;
        // The tag names the class to cast to and the member pointer names the field in it. The
        // cast runs again at each access because the index may by then hold a building of another
        // class, which gives null instead of a wrong field.
        auto field = [&](auto tag, auto member) -> engine::BindingPtr {
            using C = typename decltype(tag)::type;
            using M = std::remove_reference_t<decltype(std::declval<C&>().*member)>;
            return engine::console_detail::Bind<M>([l, member]() -> M* {
                auto* c = dynamic_cast<C*>(l());
                return c ? &(c->*member) : nullptr;
            });
        };
        // This pointer serves only to test existence and class now; the returned bindings locate
        // the building themselves.
        BaseBuilding* b = l();
        if (!b) throw engine::ConsoleError("a building", "nothing (it is gone)");
        if (name == "buildingNum")
            return field(std::type_identity<BaseBuilding>{}, &BaseBuilding::buildingNum);
        if (name == "currentEfficiency")
            return field(std::type_identity<BaseBuilding>{}, &BaseBuilding::currentEfficiency);
        if (name == "active") return field(std::type_identity<BaseBuilding>{}, &BaseBuilding::active);
        // A member pointer cannot reach into the nested cell, so the coordinates get their own
        // lambdas.
        if (name == "x")
            return engine::console_detail::Bind<int>([l]() -> int* { return l() ? &l()->cell.x : nullptr; });
        if (name == "y")
            return engine::console_detail::Bind<int>([l]() -> int* { return l() ? &l()->cell.y : nullptr; });
        // The class test is part of the condition, so asking a house for outPut falls through to
        // the error at the end.
        if (name == "outPut" && dynamic_cast<ResourceBuilding*>(b))
            return field(std::type_identity<ResourceBuilding>{}, &ResourceBuilding::outPut);
        if (name == "popSupply" && dynamic_cast<PopBuilding*>(b))
            return field(std::type_identity<PopBuilding>{}, &PopBuilding::popSupply);
        if (name == "range" && dynamic_cast<AoEBuilding*>(b))
            return field(std::type_identity<AoEBuilding>{}, &AoEBuilding::range);
        if (name == "multiply" && dynamic_cast<AoEBuilding*>(b))
            return field(std::type_identity<AoEBuilding>{}, &AoEBuilding::multiply);
        throw engine::ConsoleError("a building field named " + std::string(name), "no such field");
    }

  private:
    std::function<BaseBuilding*()> locate_;
};

// A list of buildings, read afresh on every access.
class BuildingListBinding final : public engine::Binding {
  public:
    explicit BuildingListBinding(std::function<std::vector<BaseBuilding*>()> list) : list_(std::move(list)) {}
    std::string TypeName() const override { return "building list"; }
    std::optional<size_t> Count() const override { return list_().size(); }
    engine::BindingPtr Index(int64_t i) const override {
        const size_t n = list_().size();
        // The sign is tested first, since -1 cast to unsigned would be huge. The size is made
        // signed before subtracting, so an empty list reports "0 to -1" and does not wrap around.
        if (i < 0 || static_cast<uint64_t>(i) >= n)
            throw engine::ConsoleError("an index from 0 to " + std::to_string(static_cast<int64_t>(n) - 1),
                                       std::to_string(i));
        auto list = list_;
        const size_t at = static_cast<size_t>(i);
        // The index is a position, not an identity: with five buildings, removing number 2 makes
        // index 3 show the former number 4, and index 4 gives null.
        return std::make_unique<BuildingBinding>([list, at]() -> BaseBuilding* {
            auto v = list();
            return at < v.size() ? v[at] : nullptr;
        });
    }

  private:
    std::function<std::vector<BaseBuilding*>()> list_;
};

// The eight lists of buildings by number.
class BuildingListsBinding final : public engine::Binding {
  public:
    using Lists = std::array<std::vector<BaseBuilding*>, 8>;
    // The array is not owned and must outlive this binding and those made from it.
    explicit BuildingListsBinding(const Lists* lists) : lists_(lists) {}
    std::string TypeName() const override { return "building list[8]"; }
    std::optional<size_t> Count() const override { return lists_->size(); }
    engine::BindingPtr Index(int64_t i) const override {
        if (i < 0 || i >= 8) throw engine::ConsoleError("an index from 0 to 7", std::to_string(i));
        const Lists* lists = lists_;
        // The lambda returns the vector by value, so each read copies the list, while the pointers
        // in it still lead to the real buildings.
        return std::make_unique<BuildingListBinding>([lists, i] { return (*lists)[static_cast<size_t>(i)]; });
    }

  private:
    const Lists* lists_;
};

}  // namespace gunworks
