#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <tuple>
#include <utility>

struct SDL_Texture;

namespace engine::sdl {

// Null is allowed; kept out of line so the caches' headers need no SDL.
void DestroyTexture(SDL_Texture* texture);

// Orders tuple keys whose first member is a name, comparing the name as a string_view, so a lookup
// with a view allocates nothing.
struct NamedKeyLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        return View(a) < View(b);
    }

  private:
    template <class Name, class... Rest>
    static std::tuple<std::string_view, const Rest&...> View(const std::tuple<Name, Rest...>& key) {
        return std::apply(
            [](const Name& name, const Rest&... rest) {
                return std::tuple<std::string_view, const Rest&...>(name, rest...);
            },
            key);
    }
};

// Textures made on first use and kept while they are drawn. The cache owns the `texture` of every
// value it holds: a value not asked for during the last kKeepFrames frames is destroyed at a frame's
// end (a ticking clock or a panel animating its size would otherwise leave one behind per frame), and
// Clear or the destructor destroys the rest. A value may hold no texture: what could not be made is
// remembered, so it is not retried every frame.
template <class Key, class Value, class Less = NamedKeyLess>
class TextureCache {
  public:
    static constexpr uint64_t kKeepFrames = 90;
    // Looking for stale entries every frame would cost more than the textures they hold.
    static constexpr uint64_t kSweepEvery = 30;

    TextureCache() = default;
    ~TextureCache() { Clear(); }
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The value for `key`, marked as drawn this frame; `make()` builds it the first time.
    template <class K, class Make>
    const Value& Get(const K& key, Make&& make) {
        auto it = entries_.find(key);
        if (it == entries_.end())
            it = entries_.emplace(Key(key), Entry{std::forward<Make>(make)(), frame_}).first;
        it->second.lastUsed = frame_;
        return it->second.value;
    }

    void EndFrame() {
        ++frame_;
        if (frame_ % kSweepEvery != 0) return;
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (frame_ - it->second.lastUsed > kKeepFrames) {
                DestroyTexture(it->second.value.texture);
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }

    void Clear() {
        for (auto& [key, e] : entries_) DestroyTexture(e.value.texture);
        entries_.clear();
    }

    size_t Size() const { return entries_.size(); }

  private:
    struct Entry {
        Value value;
        uint64_t lastUsed = 0;
    };
    std::map<Key, Entry, Less> entries_;
    uint64_t frame_ = 0;
};

}  // namespace engine::sdl
