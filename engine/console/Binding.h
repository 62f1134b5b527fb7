/*
 * Turns C++ data into bindings that the console can walk by index and field name, then read or
 * write as a Value. Bind picks the binding class from the static type. Bindings over stored data
 * hold a Locator, a function that finds the target, and a child's Locator calls its parent's, so a
 * path becomes a chain of closures. Records join in through RecordSchema, which
 * ConsoleRecord<T>::Describe fills. A missing owner passes down the chain as a null pointer, which
 * the scalar and widget bindings turn into a ConsoleError.
 */
#pragma once
#include <array>
#include <concepts>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/console/Value.h"
#include "engine/core/Grid.h"
#include "engine/scene/Node.h"

namespace engine {

// A console lookup or write that cannot be done, phrased as what was expected and what was found,
// so that a script can report "FILE:LINE: expected ... found ...".
class ConsoleError : public std::runtime_error {
  public:
    // The base class is built first and makes its own message text, so moving both strings into
    // the members afterwards does not harm it.
    ConsoleError(std::string expected, std::string found)
        : std::runtime_error("expected " + expected + " found " + found),
          expected_(std::move(expected)),
          found_(std::move(found)) {}
    const std::string& expected() const { return expected_; }
    const std::string& found() const { return found_; }

  private:
    std::string expected_, found_;
};

class Binding;
using BindingPtr = std::unique_ptr<Binding>;

// A place the console reaches by a path: a value, an array or list, a record, a widget field.
// Bindings locate their target afresh on every access, so a list that grows or a widget that Bind
// fills later is always read as it is now.
class Binding {
  public:
    virtual ~Binding() = default;
    virtual std::string TypeName() const = 0;
    // The defaults refuse, or give no count, so a new kind of binding overrides just what it
    // supports. TypeName supplies the "found" part of these errors.
    virtual Value Get() const { throw ConsoleError("a single value", TypeName()); }
    virtual void Set(const Value&) {
        throw ConsoleError("a field that can be written", "read-only " + TypeName());
    }
    // Arrays, lists and grids: the number of elements (REF.Count).
    virtual std::optional<size_t> Count() const { return std::nullopt; }
    virtual BindingPtr Index(int64_t) const { throw ConsoleError("an array or list", TypeName()); }
    virtual BindingPtr Member(std::string_view name) const {
        throw ConsoleError("a record with a field " + std::string(name), TypeName());
    }
};

// Records (the game's structs) list their fields for the console by specialising ConsoleRecord:
//   template <> struct engine::ConsoleRecord<Order> {
//       static void Describe(RecordSchema<Order>& s) { s.Field("remainOrder", &Order::remainOrder); }
//   };
template <class T>
class RecordSchema;
// Declared without a body, so a type that has no specialisation fails the concept below instead of
// breaking the build there.
template <class T>
struct ConsoleRecord;

// Holds when Describe accepts a schema of T. The specialisation must be visible before the first
// test of T, because the answer may not change later in the program.
template <class T>
concept DescribedRecord = requires(RecordSchema<T>& s) {
    ConsoleRecord<T>::Describe(s);
};

namespace console_detail {

// These traits sort types for Bind and TypeNameOf. They match the exact type, so callers strip
// const before asking.
template <class T>
struct IsStdVector : std::false_type {};
template <class T, class A>
struct IsStdVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsGrid : std::false_type {};
template <class T>
struct IsGrid<Grid<T>> : std::true_type {
    using element = T;
};
template <class T>
struct IsSharedRecord : std::false_type {};
// Only a pointer to a described record counts. The const is ignored for that test but kept in
// element, so a shared_ptr<const Order> leads to a binding over const Order.
template <class T>
struct IsSharedRecord<std::shared_ptr<T>> : std::bool_constant<DescribedRecord<std::remove_cv_t<T>>> {
    using element = T;
};
template <class T>
struct IsStdArray : std::false_type {};
template <class T, size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

template <class T>
concept Scalar =
    std::is_same_v<T, bool> || std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string>;

template <class T>
concept WidgetPointer = std::is_pointer_v<T> &&
    (std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, Node> ||
     std::is_base_of_v<Component, std::remove_pointer_t<T>>);

// bool is an arithmetic type too, so it must be caught before the last branch, which would call it
// "int".
template <class T>
std::string ScalarName() {
    if constexpr (std::is_same_v<T, bool>)
        return "bool";
    else if constexpr (std::is_same_v<T, std::string>)
        return "string";
    else if constexpr (std::is_enum_v<T>)
        return "enum";
    else if constexpr (std::is_floating_point_v<T>)
        return "float";
    else
        return "int";
}

// Enums and whole numbers of any width become a 64-bit Int, so a script sees an enum as its number
// and not by name.
template <Scalar T>
Value ToValue(const T& v) {
    if constexpr (std::is_same_v<T, bool>)
        return Value::Bool(v);
    else if constexpr (std::is_same_v<T, std::string>)
        return Value::Text(v);
    else if constexpr (std::is_enum_v<T>)
        return Value::Int(static_cast<int64_t>(v));
    else if constexpr (std::is_floating_point_v<T>)
        return Value::Float(v);
    else
        return Value::Int(static_cast<int64_t>(v));
}

// Converts a script or console value to a field's type, refusing what does not fit.
template <Scalar T>
T FromValue(const Value& v) {
    // Kinds are not mixed: a bool field refuses 1 and 0, and a text field refuses a number. Float
    // fields are looser and take whatever IsNumber accepts.
    if constexpr (std::is_same_v<T, bool>) {
        if (v.kind() != Value::Kind::Bool) throw ConsoleError("true or false", v.Format());
        return v.AsBool();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (v.kind() != Value::Kind::Text) throw ConsoleError("a text in quotes", v.Format());
        return v.AsText();
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!v.IsNumber()) throw ConsoleError("a number", v.Format());
        return static_cast<T>(v.AsFloat());
    } else {
        using I = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>,
                                              std::type_identity<T>>::type;
        if (v.kind() != Value::Kind::Int) throw ConsoleError("a whole number", v.Format());
        const int64_t i = v.AsInt();
        // The limits are those of I, which for an enum is its underlying type. The test for a
        // negative must come before the cast: for a uint64_t field, -1 would turn into the largest
        // value and pass.
        if constexpr (std::is_unsigned_v<I>) {
            if (i < 0 || static_cast<uint64_t>(i) > std::numeric_limits<I>::max())
                throw ConsoleError("a whole number that fits " + ScalarName<T>(), v.Format());
        } else {
            // An int16_t field takes 32767 but refuses 40000.
            if (i < std::numeric_limits<I>::min() || i > std::numeric_limits<I>::max())
                throw ConsoleError("a whole number that fits " + ScalarName<T>(), v.Format());
        }
        return static_cast<T>(static_cast<I>(i));
    }
}

// Returns null when the target or an owner on the way to it is gone. The pointer may go stale as
// soon as the data changes, so bindings use it at once and keep the function, not the pointer.
template <class T>
using Locator = std::function<T*()>;

// Declared ahead of its definition because sequences and grids call it for their elements, while
// Bind itself needs those classes.
template <class T>
BindingPtr Bind(Locator<T> locate);

template <class T>
std::string TypeNameOf();

// A field reached through a pointer.
template <Scalar T>
class ScalarBinding final : public Binding {
  public:
    explicit ScalarBinding(Locator<T> l) : locate_(std::move(l)) {}
    std::string TypeName() const override { return ScalarName<T>(); }
    Value Get() const override { return ToValue<T>(*Target()); }
    void Set(const Value& v) override {
        // The write must drop out at compile time for a const T, since it would not build.
        // Otherwise the right side runs first, so a value that does not fit is refused before the
        // target is looked up.
        if constexpr (std::is_const_v<T>)
            throw ConsoleError("a field that can be written", "a constant");
        else
            *Target() = FromValue<T>(v);
    }

  private:
    // Get and Set both come through here, so a missing owner gives the same error for either.
    T* Target() const {
        T* p = locate_();
        if (!p) throw ConsoleError("a field", "nothing (its owner is gone)");
        return p;
    }
    Locator<T> locate_;
};

// A value reached through a getter and an optional setter: properties, bits of a vector<bool>.
template <Scalar T>
class FunctionBinding final : public Binding {
  public:
    // An empty set marks the property as read-only; RecordSchema::Computed passes nullptr for
    // this.
    FunctionBinding(std::function<T()> get, std::function<void(T)> set)
        : get_(std::move(get)), set_(std::move(set)) {}
    std::string TypeName() const override { return ScalarName<T>(); }
    Value Get() const override { return ToValue<T>(get_()); }
    void Set(const Value& v) override {
        // Tested before the value is converted, so a read-only property is reported as such even
        // when the value has the wrong kind.
        if (!set_) throw ConsoleError("a property with a setter", "a read-only property");
        set_(FromValue<T>(v));
    }

  private:
    std::function<T()> get_;
    std::function<void(T)> set_;
};

// A widget field: it reads as the widget's node, and a script asks the widget for text, tint, value.
template <WidgetPointer T>
class WidgetBinding final : public Binding {
  public:
    explicit WidgetBinding(Locator<T> l) : locate_(std::move(l)) {}
    std::string TypeName() const override { return "widget"; }
    Value Get() const override {
        T* p = locate_();
        // Two nulls are told apart. A null p means the owner of the field is gone, which is an
        // error; a null *p means the field exists but points to no widget, and that is passed on
        // as a null widget.
        if (!p) throw ConsoleError("a widget field", "nothing (its owner is gone)");
        if constexpr (std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, Node>)
            return Value::Widget(*p);
        else
            return Value::Widget(*p ? &(*p)->node() : nullptr);
    }

  private:
    Locator<T> locate_;
};

// Gives the element type of all three sequence kinds, since a C array has no value_type to ask
// for.
template <class T>
struct Element;
template <class U, class A>
struct Element<std::vector<U, A>> {
    using type = U;
};
template <class U, size_t N>
struct Element<std::array<U, N>> {
    using type = U;
};
template <class U, size_t N>
struct Element<U[N]> {
    using type = U;
};

// Arrays (std::array, C arrays) and lists (std::vector), any depth.
template <class C>
class SequenceBinding final : public Binding {
  public:
    using E = typename Element<std::remove_cv_t<C>>::type;
    explicit SequenceBinding(Locator<C> l) : locate_(std::move(l)) {}
    std::string TypeName() const override { return TypeNameOf<C>(); }
    std::optional<size_t> Count() const override {
        C* c = locate_();
        // A missing container counts as 0 and not as "no count", so Index can dereference the
        // result and reports an empty list.
        return c ? std::size(*c) : 0;
    }
    BindingPtr Index(int64_t i) const override {
        const size_t n = *Count();
        // Handled apart, so that the range below never reads "0 to -1". With 3 entries, index 3 is
        // refused as outside 0 to 2.
        if (n == 0)
            throw ConsoleError("an index into a list with entries",
                               "index " + std::to_string(i) + " of an empty list");
        if (i < 0 || static_cast<uint64_t>(i) >= n)
            throw ConsoleError("an index from 0 to " + std::to_string(static_cast<int64_t>(n) - 1),
                               std::to_string(i));
        // The child gets its own copy of the locator, so it goes on working after this binding is
        // deleted.
        Locator<C> parent = locate_;
        const size_t at = static_cast<size_t>(i);
        // vector<bool> packs its elements into bits, so there is no bool* for a Locator to return;
        // a getter and a setter take its place.
        if constexpr (std::is_same_v<std::remove_cv_t<C>, std::vector<bool>>) {
            return std::make_unique<FunctionBinding<bool>>([parent, at] { return bool((*parent())[at]); },
                                                           [parent, at](bool b) { (*parent())[at] = b; });
        } else {
            using EP = std::conditional_t<std::is_const_v<C>, const E, E>;
            // EP carries the const of the container over to the element, so entries of a const
            // list stay unwritable.
            return Bind<EP>([parent, at]() -> EP* {
                C* c = parent();
                // The size is tested again on each access, because the list may have shrunk since
                // Index checked it.
                return c && at < std::size(*c) ? &(*c)[at] : nullptr;
            });
        }
    }

  private:
    Locator<C> locate_;
};

// A Grid<T> reads as grid[x][y], x across, like the game's maps; grid.Count is the width and
// grid[x].Count the height.
template <class G>
class GridBinding final : public Binding {
  public:
    using E = typename IsGrid<std::remove_cv_t<G>>::element;
    explicit GridBinding(Locator<G> l) : locate_(std::move(l)) {}
    std::string TypeName() const override { return TypeNameOf<E>() + " grid"; }
    std::optional<size_t> Count() const override {
        G* g = locate_();
        return g ? static_cast<size_t>(g->Width()) : 0;
    }
    BindingPtr Index(int64_t x) const override {
        // Before a game has made its map the grid is not there, or has no cells: say so, not "0 to -1".
        if (!locate_()) throw ConsoleError("a grid to index", "no grid: there is no map yet");
        const size_t w = *Count();
        if (w == 0)
            throw ConsoleError("a column of a grid with cells",
                               "column " + std::to_string(x) + " of an empty grid");
        if (x < 0 || static_cast<uint64_t>(x) >= w)
            throw ConsoleError("a column from 0 to " + std::to_string(static_cast<int64_t>(w) - 1),
                               std::to_string(x));
        // The first index picks only a column and touches no cell. For grid[3][5] this makes the
        // column with x = 3, and its Index(5) leads to At(3, 5).
        return std::make_unique<Column>(locate_, static_cast<int32_t>(x));
    }

  private:
    class Column final : public Binding {
      public:
        Column(Locator<G> l, int32_t x) : locate_(std::move(l)), x_(x) {}
        std::string TypeName() const override { return TypeNameOf<E>() + " grid column"; }
        std::optional<size_t> Count() const override {
            G* g = locate_();
            // The grid may have been replaced by a narrower one since the column was made; the
            // column then counts 0 cells, and Index reports it as empty.
            return g && x_ < g->Width() ? static_cast<size_t>(g->Height()) : 0;
        }
        BindingPtr Index(int64_t y) const override {
            if (!locate_()) throw ConsoleError("a grid to index", "no grid: there is no map yet");
            const size_t h = *Count();
            if (h == 0)
                throw ConsoleError("a row of a grid with cells",
                                   "row " + std::to_string(y) + " of an empty grid");
            if (y < 0 || static_cast<uint64_t>(y) >= h)
                throw ConsoleError("a row from 0 to " + std::to_string(static_cast<int64_t>(h) - 1),
                                   std::to_string(y));
            Locator<G> l = locate_;
            const int32_t x = x_, yy = static_cast<int32_t>(y);
            // Reads and writes by value ask for no bool*, so this works even where At does not
            // return a plain reference.
            if constexpr (std::is_same_v<E, bool>) {
                return std::make_unique<FunctionBinding<bool>>([l, x, yy] { return bool(l()->At(x, yy)); },
                                                               [l, x, yy](bool b) { l()->At(x, yy) = b; });
            } else {
                using EP = std::conditional_t<std::is_const_v<G>, const E, E>;
                return Bind<EP>([l, x, yy]() -> EP* {
                    G* g = l();
                    // Contains is asked on each access, so a cell that a changed grid no longer
                    // has gives null instead of a bad At call.
                    return g && g->Contains(x, yy) ? &g->At(x, yy) : nullptr;
                });
            }
        }

      private:
        Locator<G> locate_;
        int32_t x_;
    };
    Locator<G> locate_;
};

// A record has no single value, so this overrides just Member and leaves Get, Set, Count and Index
// to the defaults.
template <class T>
class RecordBinding final : public Binding {
  public:
    explicit RecordBinding(Locator<T> l) : locate_(std::move(l)) {}
    std::string TypeName() const override { return "record"; }
    // Defined at the end, where RecordSchema is complete.
    BindingPtr Member(std::string_view name) const override;

  private:
    Locator<T> locate_;
};

// Names grow from the inside out: a vector of int vectors is "int list list", and int[2][3] reads
// "int[3][2]", inner size first.
template <class T>
std::string TypeNameOf() {
    using U = std::remove_cv_t<T>;
    if constexpr (Scalar<U>)
        return ScalarName<U>();
    else if constexpr (WidgetPointer<U>)
        return "widget";
    else if constexpr (IsStdVector<U>::value)
        return TypeNameOf<typename Element<U>::type>() + " list";
    else if constexpr (IsGrid<U>::value)
        return TypeNameOf<typename IsGrid<U>::element>() + " grid";
    else if constexpr (IsStdArray<U>::value)
        return TypeNameOf<typename Element<U>::type>() + "[" + std::to_string(std::tuple_size<U>::value) +
               "]";
    else if constexpr (std::is_array_v<U>)
        return TypeNameOf<typename Element<U>::type>() + "[" + std::to_string(std::extent_v<U>) + "]";
    else
        return "record";
}

template <class T>
BindingPtr Bind(Locator<T> locate) {
    using U = std::remove_cv_t<T>;
    // The first match wins. U, without const, is used for the tests, while the binding is made for
    // T and so keeps the const. A type that matches no branch stops the build at the assert.
    if constexpr (Scalar<U>)
        return std::make_unique<ScalarBinding<T>>(std::move(locate));
    else if constexpr (WidgetPointer<U>)
        return std::make_unique<WidgetBinding<T>>(std::move(locate));
    else if constexpr (IsStdVector<U>::value || IsStdArray<U>::value || std::is_array_v<U>)
        return std::make_unique<SequenceBinding<T>>(std::move(locate));
    else if constexpr (IsGrid<U>::value)
        return std::make_unique<GridBinding<T>>(std::move(locate));
    else if constexpr (DescribedRecord<U>)
        return std::make_unique<RecordBinding<T>>(std::move(locate));
    else if constexpr (IsSharedRecord<U>::value) {
        // A record shared by reference reads as the record it points to.
        using R = typename IsSharedRecord<U>::element;
        // Either step can be null, the field's owner or the shared pointer itself, and both give a
        // null record. As get() is called on each access, a field later pointed at another record
        // is followed.
        return std::make_unique<RecordBinding<R>>([locate]() -> R* {
            T* p = locate();
            return p ? p->get() : nullptr;
        });
    } else
        static_assert(DescribedRecord<U>,
                      "the console cannot show this type: describe it with ConsoleRecord<T>");
}

}  // namespace console_detail

// The field list of one record type, kept as names with functions that make bindings. Those
// functions take the record's locator as an argument, so one schema serves every record of the
// type.
template <class T>
class RecordSchema {
  public:
    // M comes from the member pointer and decides the binding. A member type the console cannot
    // show fails to build at this call, not at a lookup. Calls can be chained.
    template <class M>
    RecordSchema& Field(std::string name, M T::*member) {
        members_.push_back({std::move(name), [member](console_detail::Locator<T> rec) {
                                // The outer function runs once for each lookup, the inner one on
                                // each access, so the member's address follows a record that has
                                // moved within its list.
                                return console_detail::Bind<M>([rec, member]() -> M* {
                                    T* r = rec();
                                    return r ? &(r->*member) : nullptr;
                                });
                            }});
        return *this;
    }
    // A value worked out from the record, read-only: `quality` of a goods record.
    template <class V>
    RecordSchema& Computed(std::string name, V (*get)(const T&)) {
        members_.push_back({std::move(name), [get](console_detail::Locator<T> rec) -> BindingPtr {
                                return std::make_unique<console_detail::FunctionBinding<V>>(
                                    [rec, get]() -> V {
                                        T* r = rec();
                                        // The getter returns a value and has no null to pass on,
                                        // so a missing record must throw here.
                                        if (!r) throw ConsoleError("a record", "nothing (it is gone)");
                                        return get(*r);
                                    },
                                    nullptr);
                            }});
        return *this;
    }
    // Gives null for an unknown name and leaves the error to the caller. If a name was added
    // twice, the first one is found.
    BindingPtr Find(std::string_view name, console_detail::Locator<T> rec) const {
        for (auto& m : members_)
            if (m.name == name) return m.make(std::move(rec));
        return nullptr;
    }
    static const RecordSchema& Get() {
        // A static local, so Describe runs on first use and once for each record type, even when
        // several threads ask together.
        static const RecordSchema schema = [] {
            RecordSchema s;
            ConsoleRecord<T>::Describe(s);
            return s;
        }();
        return schema;
    }

  private:
    struct Member {
        std::string name;
        std::function<BindingPtr(console_detail::Locator<T>)> make;
    };
    std::vector<Member> members_;
};

template <class T>
BindingPtr console_detail::RecordBinding<T>::Member(std::string_view name) const {
    using U = std::remove_cv_t<T>;
    Locator<T> l = locate_;
    BindingPtr b = RecordSchema<U>::Get().Find(name, [l]() -> U* { return const_cast<U*>(l()); });
    // Turns Find's null into an error, so callers of Member get either a usable binding or an
    // exception.
    if (!b) throw ConsoleError("a record field named " + std::string(name), "no such field");
    return b;
}

}  // namespace engine
