/*
 * Keeps two name-ordered maps, one of binding factories and one of operations, and turns a textual
 * reference into a binding. Resolve cuts the text into segments, picks the factory under the
 * longest registered name that matches, runs it and walks the remaining segments from there. Each
 * call builds its binding anew, so nothing is cached between calls. Malformed references and
 * unknown names end in a ConsoleError that carries what was expected and what was found.
 */
#include "engine/console/Console.h"

#include <cctype>

namespace engine {

void Console::AddBinding(std::string fullName, std::function<BindingPtr()> make) {
    // Registering a name again replaces its earlier factory.
    bindings_[std::move(fullName)] = std::move(make);
}

void Console::AddOperation(std::string fullName, Operation op) {
    operations_[std::move(fullName)] = std::move(op);
}

void Console::Unregister(std::string_view className) {
    // The trailing dot keeps "Map" from also matching "MapEditor.x".
    const std::string prefix = std::string(className) + ".";
    auto drop = [&](auto& m) {
        // Names with a common prefix are neighbours in an ordered map, so the loop starts at the
        // first and stops at the first mismatch; erase returns the next valid iterator.
        for (auto it = m.lower_bound(prefix);
             it != m.end() && it->first.compare(0, prefix.size(), prefix) == 0;)
            it = m.erase(it);
    };
    drop(bindings_);
    drop(operations_);
}

namespace {

struct Segment {
    bool isIndex = false;
    std::string name;
    int64_t index = 0;
};

// "A.list[2].x" becomes the names A and list, the index 2 and the name x. An empty path gives no
// segments, which Resolve then refuses.
std::vector<Segment> SplitPath(std::string_view path) {
    std::vector<Segment> out;
    size_t i = 0;
    auto bad = [&](const std::string& what) { throw ConsoleError(what, "'" + std::string(path) + "'"); };
    while (i < path.size()) {
        if (path[i] == '[') {
            size_t close = path.find(']', i);
            if (close == std::string_view::npos) bad("a closing ] in a reference");
            std::string_view digits = path.substr(i + 1, close - i - 1);
            // Nine digits give at most 999999999, so the accumulation below can't overflow.
            if (digits.empty() || digits.size() > 9) bad("a whole number index in [ ]");
            Segment s{true, {}, 0};
            for (char c : digits) {
                if (!std::isdigit(static_cast<unsigned char>(c))) bad("a whole number index in [ ]");
                s.index = s.index * 10 + (c - '0');
            }
            out.push_back(s);
            i = close + 1;
            if (i < path.size() && path[i] == '.') {
                ++i;
                if (i == path.size()) bad("a name after '.'");
            }
        } else {
            size_t end = path.find_first_of(".[", i);
            if (end == std::string_view::npos) end = path.size();
            // Reached when a name should start but a dot stands there, as in ".A" or "A..b".
            if (end == i) bad("a name in a reference");
            out.push_back({false, std::string(path.substr(i, end - i)), 0});
            i = end;
            if (i < path.size() && path[i] == '.') {
                ++i;
                if (i == path.size()) bad("a name after '.'");
            }
        }
    }
    return out;
}

// Reads a list's or array's length as a field of its own.
class CountBinding final : public Binding {
  public:
    explicit CountBinding(size_t n) : n_(n) {}
    std::string TypeName() const override { return "count"; }
    Value Get() const override { return Value::Int(static_cast<int64_t>(n_)); }

  private:
    size_t n_;
};

}  // namespace

BindingPtr Console::Resolve(std::string_view path) const {
    const std::vector<Segment> segs = SplitPath(path);
    if (segs.size() < 2 || segs[0].isIndex || segs[1].isIndex)
        throw ConsoleError("a reference Class.field", "'" + std::string(path) + "'");
    // The longest registered dotted name wins: "MarketManager.currentOrder.remainOrder" may be one entry.
    std::string name = segs[0].name;
    size_t used = 0;
    std::function<BindingPtr()> const* make = nullptr;
    // Only the leading names can form a registered name, so the search ends at the first index.
    for (size_t k = 1; k < segs.size() && !segs[k].isIndex; ++k) {
        name += "." + segs[k].name;
        auto it = bindings_.find(name);
        if (it != bindings_.end()) {
            make = &it->second;
            used = k + 1;
        }
    }
    if (!make) throw ConsoleError("a registered field", "no field " + segs[0].name + "." + segs[1].name);
    BindingPtr b = (*make)();
    for (size_t k = used; k < segs.size(); ++k) {
        const Segment& s = segs[k];
        if (s.isIndex) {
            b = b->Index(s.index);
        } else if (s.name == "Count" && k + 1 == segs.size() && b->Count()) {
            // Count means a length only as the last segment and on a binding that has one;
            // otherwise it is looked up as an ordinary member.
            b = std::make_unique<CountBinding>(*b->Count());
        } else {
            b = b->Member(s.name);
        }
    }
    return b;
}

Value Console::Call(std::string_view name, const std::vector<Value>& args) const {
    auto it = operations_.find(name);
    if (it == operations_.end())
        throw ConsoleError("a registered operation", "no operation " + std::string(name));
    return it->second(args);
}

std::vector<std::string> Console::Names() const {
    std::vector<std::string> out;
    for (auto& [n, b] : bindings_) out.push_back(n);
    for (auto& [n, o] : operations_) out.push_back(n);
    // Each map is sorted by itself, but their concatenation isn't. A name present in both appears
    // twice.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine
