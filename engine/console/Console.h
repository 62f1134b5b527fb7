#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/console/Binding.h"

namespace engine {

// The game's console: every manager registers its fields, properties and player actions under
// "Class.name", and scripts and the developer console reach them by those names.
//
//   void PlayerHelper::Bind(engine::Console& console) {
//       console.Class("PlayerHelper")
//           .Field("PlayerNum", PlayerNum)                     // int, float, bool, string, enum
//           .Field("money_text", money_text)                   // a widget field (Node* or widget*)
//           .Property("Money", [this] { return Money(); }, [this](int32_t v) { SetMoney(v); })
//           .Operation("SetCorporationInfo", [this] { SetCorporationInfo(); });
//   }
//
// Arrays and lists (std::array, C arrays, std::vector, nested) are indexed as `name[i][j]` and give
// their length as `name.Count`. Records are reached member by member (`currentOrder.remainOrder`)
// once their type is described with ConsoleRecord<T>; or register one member by its dotted path:
// `.Field("currentOrder.remainOrder", currentOrder.remainOrder)`.
class Console {
  public:
    using Operation = std::function<Value(const std::vector<Value>&)>;

    class ClassScope {
      public:
        // A field by reference. The referenced object must outlive its registration (Unregister).
        template <class T>
        ClassScope& Field(std::string name, T& field) {
            T* p = &field;
            console_.AddBinding(Qualify(name), [p] { return console_detail::Bind<T>([p] { return p; }); });
            return *this;
        }
        // A property: reads go through `get`, writes through `set`, so a script obeys its rules.
        template <class G, class S>
        ClassScope& Property(std::string name, G get, S set) {
            using T = std::decay_t<std::invoke_result_t<G>>;
            console_.AddBinding(Qualify(name), [get, set] {
                return std::make_unique<console_detail::FunctionBinding<T>>(get, [set](T v) { set(v); });
            });
            return *this;
        }
        template <class G>
        ClassScope& ReadOnly(std::string name, G get) {
            using T = std::decay_t<std::invoke_result_t<G>>;
            console_.AddBinding(Qualify(name), [get] {
                return std::make_unique<console_detail::FunctionBinding<T>>(get, nullptr);
            });
            return *this;
        }
        // An operation with typed arguments (bool, whole numbers, floats, enums, std::string).
        template <class F>
        ClassScope& Operation(std::string name, F f) {
            console_.AddOperation(Qualify(name), MakeOperation(std::function(f)));
            return *this;
        }

      private:
        friend class Console;
        ClassScope(Console& c, std::string cls) : console_(c), class_(std::move(cls)) {}
        std::string Qualify(const std::string& name) const { return class_ + "." + name; }
        Console& console_;
        std::string class_;
    };

    ClassScope Class(std::string className) { return ClassScope(*this, std::move(className)); }

    void AddBinding(std::string fullName, std::function<BindingPtr()> make);
    void AddOperation(std::string fullName, Operation op);
    // Drops everything registered under "Class.".
    void Unregister(std::string_view className);

    // Resolves "Class.field[i][j].member.Count". Throws ConsoleError naming what is wrong.
    BindingPtr Resolve(std::string_view path) const;
    Value Get(std::string_view path) const { return Resolve(path)->Get(); }
    void Set(std::string_view path, const Value& v) const { Resolve(path)->Set(v); }
    bool HasOperation(std::string_view name) const { return operations_.count(name) != 0; }
    Value Call(std::string_view name, const std::vector<Value>& args) const;

    // Every registered field and operation name, sorted.
    std::vector<std::string> Names() const;

  private:
    template <class R, class... A>
    static Operation MakeOperation(std::function<R(A...)> f) {
        return [f](const std::vector<Value>& args) -> Value {
            if (args.size() != sizeof...(A))
                throw ConsoleError(
                    std::to_string(sizeof...(A)) + " argument" + (sizeof...(A) == 1 ? "" : "s"),
                    std::to_string(args.size()));
            return Invoke(f, args, std::index_sequence_for<A...>{});
        };
    }
    template <class R, class... A, size_t... I>
    static Value Invoke(const std::function<R(A...)>& f, const std::vector<Value>& args,
                        std::index_sequence<I...>) {
        // Convert every argument first (left to right), so a bad one leaves the game untouched.
        std::tuple<std::decay_t<A>...> converted{ConvertArg<std::decay_t<A>>(args[I], I)...};
        if constexpr (std::is_void_v<R>) {
            std::apply(f, std::move(converted));
            return {};
        } else {
            return console_detail::ToValue<std::decay_t<R>>(std::apply(f, std::move(converted)));
        }
    }
    template <class T>
    static T ConvertArg(const Value& v, size_t index) {
        try {
            return console_detail::FromValue<T>(v);
        } catch (const ConsoleError& e) {
            throw ConsoleError(e.expected() + " as argument " + std::to_string(index + 1), e.found());
        }
    }

    std::map<std::string, std::function<BindingPtr()>, std::less<>> bindings_;
    std::map<std::string, Operation, std::less<>> operations_;
};

}  // namespace engine
