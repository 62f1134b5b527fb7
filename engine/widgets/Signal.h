#pragma once
#include <functional>
#include <vector>

namespace engine {

// A list of handlers raised together, as a widget's onClick or onValueChanged.
// Copying a signal (a template instance, a cloned component) leaves the copy without handlers:
// a handler captures the object it was wired for, so each copy is wired again by its owner.
template <class... Args>
class Signal {
  public:
    Signal() = default;
    Signal(const Signal&) {}
    Signal& operator=(const Signal&) { return *this; }

    void AddListener(std::function<void(Args...)> fn) { handlers_.push_back(std::move(fn)); }
    void RemoveAllListeners() { handlers_.clear(); }
    size_t ListenerCount() const { return handlers_.size(); }
    // Runs the handlers present when the call starts; a handler may add or remove listeners.
    void Invoke(Args... args) const {
        auto copy = handlers_;
        for (auto& h : copy) h(args...);
    }

  private:
    std::vector<std::function<void(Args...)>> handlers_;
};

}  // namespace engine
