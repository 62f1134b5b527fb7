#pragma once
#include <cstddef>
#include <typeinfo>

namespace engine {
class Binder;
}  // namespace engine

namespace gunworks {

struct Platform;

// What every manager of the game has: the steps the game runs for it, in the order of the registry
// (game/lifecycle/Managers.cpp). Each step is optional.
class ManagerBase {
  public:
    virtual ~ManagerBase() = default;
    // Creation, before the layouts are in the scene.
    virtual void Awake() {}
    // Finds the manager's widgets, wires their handlers and registers with the console.
    virtual void Bind(engine::Binder&) {}
    // Before the first frame.
    virtual void Start() {}
    // Once a frame, for the managers the registry marks as stepped; frame seconds in real time.
    virtual void Update(float /*frameSeconds*/) {}

  protected:
    // The engine services of the running game.
    static const Platform& platform();
};

// The registry row of T, by position; the registry defines it.
size_t ManagerSlot(const std::type_info& type);
ManagerBase& ManagerAt(size_t slot);

// A manager of the game: T::Instance() finds the one object of class T in the running game.
template <class T>
class Manager : public ManagerBase {
  public:
    static T& Instance() {
        static const size_t slot = ManagerSlot(typeid(T));
        return static_cast<T&>(ManagerAt(slot));
    }
};

}  // namespace gunworks
