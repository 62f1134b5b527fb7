/*
 * Exercises a console that reaches a program's live data by text paths: reading, writing, calling,
 * and the exact wording of refusals. The fixture registers one Manager under the class name
 * PlayerHelper; tests then change the struct and read it back through the console, or write
 * through the console and look at the struct. Record types nested in it become reachable through
 * ConsoleRecord specialisations that list their members. Refusals arrive as ConsoleError, and the
 * tests compare the whole message. The last test leaves the fixture aside and checks how Value
 * formats and compares.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/console/Console.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

struct Order {
    int32_t remainOrder = 0;
    std::vector<int32_t> requirement;
};
struct Rival {
    std::string name;
    float money = 0.0f;
};
enum class Mode { Idle, Build, Demolish };

}  // namespace

// The unnamed namespace is closed around these specialisations because C++ wants them in a
// namespace that encloses engine, and they must be declared before Bind first makes use of them.
template <>
struct engine::ConsoleRecord<Order> {
    // The quoted names are what a path has to spell. They are independent of the member names, so
    // renaming a member keeps scripts working as long as its string stays.
    static void Describe(RecordSchema<Order>& s) {
        s.Field("remainOrder", &Order::remainOrder).Field("requirement", &Order::requirement);
    }
};
template <>
struct engine::ConsoleRecord<Rival> {
    static void Describe(RecordSchema<Rival>& s) {
        s.Field("name", &Rival::name).Field("money", &Rival::money);
    }
};

namespace {

// A manager with one of each kind of field, registered the way the game's managers do it.
struct Manager {
    int32_t PlayerNum = 3;
    float speed = 1.5f;
    bool flag = false;
    std::string nameString = "Acme";
    // The console shows an enum as its number: Build reads as 1, and writing 2 gives Demolish.
    Mode mode = Mode::Build;
    std::array<float, 7> changes{};
    // Three outer entries of four cells each, so [2][3] is the last cell.
    std::vector<std::vector<int32_t>> buildingMap =
        std::vector<std::vector<int32_t>>(3, std::vector<int32_t>(4, 0));
    int grid[2][3] = {{1, 2, 3}, {4, 5, 6}};
    // Four columns by three rows, indexed column first: Count is 4 for the grid and 3 for one of
    // its columns.
    Grid<int32_t> tiles{4, 3, 0};
    Grid<int32_t> noCells;
    // std::vector<bool> packs its elements and hands out proxies instead of bool references, so an
    // element can't be reached through a plain bool pointer.
    std::vector<bool> done = {false, true};
    Order currentOrder;
    std::vector<Rival> rivals;
    Node* money_text = nullptr;
    int32_t money = 0;
    int32_t Money() const { return money; }
    // The clamp shows whether a console write went through the setter or straight into money.
    void SetMoney(int32_t v) { money = std::max(0, v); }
    // Log of the operations that ran; a refused call must leave it unchanged.
    std::vector<std::string> calls;

    // The lambdas hold this and the fields are read live, so the Manager must stay at the same
    // address while the console uses its bindings. order.remainOrder is one registered name with a
    // dot in it: no field is called order, and it shares its storage with
    // currentOrder.remainOrder.
    void Bind(Console& c) {
        c.Class("PlayerHelper")
            .Field("PlayerNum", PlayerNum)
            .Field("speed", speed)
            .Field("flag", flag)
            .Field("nameString", nameString)
            .Field("mode", mode)
            .Field("changes", changes)
            .Field("buildingMap", buildingMap)
            .Field("grid", grid)
            .Field("tiles", tiles)
            .Field("noCells", noCells)
            .Field("done", done)
            .Field("currentOrder", currentOrder)
            .Field("rivals", rivals)
            .Field("money_text", money_text)
            .Field("order.remainOrder", currentOrder.remainOrder)
            .Property(
                "Money", [this] { return Money(); }, [this](int32_t v) { SetMoney(v); })
            .ReadOnly("Twice", [this] { return money * 2; })
            .Operation("Reset", [this] { calls.push_back("Reset"); })
            .Operation("Speed",
                       [this](float s, bool b, std::string n, int i) {
                           // std::to_string writes a float with six decimals, so a speed of 2 is
                           // logged as 2.000000.
                           calls.push_back(std::to_string(s) + " " + (b ? "on" : "off") + " " + n + " " +
                                           std::to_string(i));
                       })
            .Operation("Add", [](int a, int b) { return a + b; });
    }
};

// GoogleTest builds a new fixture for each test, so a write made in one test can't reach the next.
struct ConsoleTest : ::testing::Test {
    Console console;
    Manager m;
    void SetUp() override { m.Bind(console); }
    // Both looking up the path and reading its value may throw, so both sit inside the try and the
    // caller gets the message whichever one refuses.
    std::string Found(std::string_view path) {
        try {
            console.Resolve(path)->Get();
        } catch (const ConsoleError& e) {
            return e.what();
        }
        return "no error";
    }
};

}  // namespace

TEST_F(ConsoleTest, ReadsEveryKindOfFieldByPath) {
    m.buildingMap[2][3] = 9;
    m.changes[6] = 0.25f;
    // Last column and last row; with the indices swapped this would ask for row 3, which a grid of
    // three rows lacks.
    m.tiles.At(3, 2) = 7;
    m.currentOrder.remainOrder = 40;
    m.currentOrder.requirement = {7, 8};
    // Filled after Bind, so the console has to consult the vector at each read: a size or element
    // address kept from registration would be out of date.
    m.rivals = {{"Bolt", 10.0f}, {"Cog", 20.5f}};
    struct Case {
        const char* path;
        std::string formatted;
    } cases[] = {
        {"PlayerHelper.PlayerNum", "3"},
        {"PlayerHelper.speed", "1.5"},
        {"PlayerHelper.flag", "false"},
        {"PlayerHelper.nameString", "\"Acme\""},
        {"PlayerHelper.mode", "1"},
        {"PlayerHelper.changes[6]", "0.25"},
        {"PlayerHelper.changes.Count", "7"},
        {"PlayerHelper.buildingMap[2][3]", "9"},
        {"PlayerHelper.buildingMap.Count", "3"},
        {"PlayerHelper.buildingMap[0].Count", "4"},
        {"PlayerHelper.grid[1][2]", "6"},
        {"PlayerHelper.tiles[3][2]", "7"},  // x across, y down
        {"PlayerHelper.tiles.Count", "4"},
        {"PlayerHelper.tiles[0].Count", "3"},
        {"PlayerHelper.done[1]", "true"},
        {"PlayerHelper.currentOrder.remainOrder", "40"},
        {"PlayerHelper.currentOrder.requirement[1]", "8"},
        {"PlayerHelper.currentOrder.requirement.Count", "2"},
        {"PlayerHelper.order.remainOrder", "40"},
        {"PlayerHelper.rivals.Count", "2"},
        {"PlayerHelper.rivals[1].name", "\"Cog\""},
        {"PlayerHelper.rivals[1].money", "20.5"},
        {"PlayerHelper.money_text", "none"},
    };
    for (auto& c : cases) EXPECT_EQ(console.Get(c.path).Format(), c.formatted) << c.path;
}

TEST_F(ConsoleTest, WritesConvertAndPropertiesKeepTheirRules) {
    console.Set("PlayerHelper.Money", Value::Int(-50));
    EXPECT_EQ(m.money, 0);  // the setter clamps
    console.Set("PlayerHelper.Money", Value::Int(1000));
    // Computed at the time of the read from the money just set: 1000 * 2.
    EXPECT_EQ(console.Get("PlayerHelper.Twice").AsInt(), 2000);
    console.Set("PlayerHelper.speed", Value::Int(2));  // a whole number fits a float field
    EXPECT_EQ(m.speed, 2.0f);
    console.Set("PlayerHelper.buildingMap[1][2]", Value::Int(5));
    EXPECT_EQ(m.buildingMap[1][2], 5);
    console.Set("PlayerHelper.tiles[1][2]", Value::Int(4));
    EXPECT_EQ(m.tiles.At(1, 2), 4);
    console.Set("PlayerHelper.done[0]", Value::Bool(true));
    EXPECT_TRUE(m.done[0]);
    console.Set("PlayerHelper.mode", Value::Int(2));
    EXPECT_EQ(m.mode, Mode::Demolish);
    // The list was empty until now; index 0 needs an entry before its name can be written.
    m.rivals.resize(1);
    console.Set("PlayerHelper.rivals[0].name", Value::Text("New"));
    EXPECT_EQ(m.rivals[0].name, "New");

    // Each row must be refused without a conversion being forced. 1LL << 40 has only zeros in its
    // low 32 bits, so plain truncation would store 0 in PlayerNum.
    struct Bad {
        const char* path;
        Value v;
        const char* message;
    } bad[] = {
        {"PlayerHelper.PlayerNum", Value::Float(2.5), "expected a whole number found 2.5"},
        {"PlayerHelper.PlayerNum", Value::Int(1LL << 40),
         "expected a whole number that fits int found 1099511627776"},
        {"PlayerHelper.flag", Value::Int(1), "expected true or false found 1"},
        {"PlayerHelper.nameString", Value::Int(1), "expected a text in quotes found 1"},
        {"PlayerHelper.Twice", Value::Int(1), "expected a property with a setter found a read-only property"},
        {"PlayerHelper.changes", Value::Int(1),
         "expected a field that can be written found read-only float[7]"},
    };
    for (auto& b : bad) {
        try {
            console.Set(b.path, b.v);
            ADD_FAILURE() << b.path << " accepted " << b.v.Format();
        } catch (const ConsoleError& e) {
            EXPECT_STREQ(e.what(), b.message);
        }
    }
    // Two rows above aimed at PlayerNum, so its starting value shows that the check comes before
    // the write.
    EXPECT_EQ(m.PlayerNum, 3);
}

TEST_F(ConsoleTest, BadReferencesSayWhatIsWrong) {
    struct Case {
        const char* path;
        const char* message;
    } cases[] = {
        {"PlayerHelper.Mony", "expected a registered field found no field PlayerHelper.Mony"},
        {"Nobody.field", "expected a registered field found no field Nobody.field"},
        {"PlayerHelper", "expected a reference Class.field found 'PlayerHelper'"},
        {"PlayerHelper.changes[7]", "expected an index from 0 to 6 found 7"},
        {"PlayerHelper.changes[-1]", "expected a whole number index in [ ] found 'PlayerHelper.changes[-1]'"},
        {"PlayerHelper.changes[2", "expected a closing ] in a reference found 'PlayerHelper.changes[2'"},
        {"PlayerHelper.PlayerNum[0]", "expected an array or list found int"},
        {"PlayerHelper.tiles[4][0]", "expected a column from 0 to 3 found 4"},
        {"PlayerHelper.tiles[0][3]", "expected a row from 0 to 2 found 3"},
        {"PlayerHelper.changes", "expected a single value found float[7]"},
        {"PlayerHelper.currentOrder.nope", "expected a record field named nope found no such field"},
        {"PlayerHelper.rivals[0].name",
         "expected an index into a list with entries found index 0 of an empty list"},
        {"PlayerHelper.speed.", "expected a name after '.' found 'PlayerHelper.speed.'"},
        // A cell before any map exists: a grid with no cells, or none at all (the game's maps before
        // a game has started).
        {"PlayerHelper.noCells[0][0]",
         "expected a column of a grid with cells found column 0 of an empty grid"},
        {"PlayerHelper.noMap[3][4]", "expected a grid to index found no grid: there is no map yet"},
    };
    // Registered by its full path, outside the Class chain, with a function that yields the grid's
    // address. It returns null here to stand for a map that isn't created yet, and has to be in
    // place before the loop reaches the noMap row.
    console.AddBinding("PlayerHelper.noMap", [] {
        return console_detail::Bind<Grid<int32_t>>([]() -> Grid<int32_t>* { return nullptr; });
    });
    for (auto& c : cases) EXPECT_EQ(Found(c.path), c.message) << c.path;
}

// The pointer was null when SetUp registered it, so this passes only if the console reads the
// member again at Get.
TEST_F(ConsoleTest, WidgetFieldsReadAsTheirNodeWhenBindFillsThemLater) {
    Scene scene;
    Node& label = scene.Root().AddChild("Hud").AddChild("Money");
    m.money_text = &label;
    Value v = console.Get("PlayerHelper.money_text");
    ASSERT_EQ(v.kind(), Value::Kind::Node);
    EXPECT_EQ(v.AsNode(), &label);
    EXPECT_EQ(v.Format(), "/Hud/Money");
}

TEST_F(ConsoleTest, OperationsConvertTypedArgumentsAndRefuseBadOnes) {
    console.Call("PlayerHelper.Reset", {});
    console.Call("PlayerHelper.Speed",
                 {Value::Int(2), Value::Bool(true), Value::Text("x y"), Value::Int(-4)});
    EXPECT_EQ(console.Call("PlayerHelper.Add", {Value::Int(2), Value::Int(3)}).AsInt(), 5);
    EXPECT_EQ(m.calls, (std::vector<std::string>{"Reset", "2.000000 on x y -4"}));
    // Returns the refusal's text, or "no error" when the call went through, so that an accepted
    // call fails the comparison.
    auto message = [&](std::string_view name, std::vector<Value> args) -> std::string {
        try {
            console.Call(name, args);
        } catch (const ConsoleError& e) {
            return e.what();
        }
        return "no error";
    };
    EXPECT_EQ(message("PlayerHelper.Reset", {Value::Int(1)}), "expected 0 arguments found 1");
    // Arguments are numbered from 1 in the message, and a quoted "2" isn't turned into a number.
    EXPECT_EQ(message("PlayerHelper.Add", {Value::Int(1), Value::Text("2")}),
              "expected a whole number as argument 2 found \"2\"");
    EXPECT_EQ(message("PlayerHelper.Nope", {}),
              "expected a registered operation found no operation PlayerHelper.Nope");
    // Still the two entries from the successful calls: Reset with a surplus argument was refused
    // before its body ran.
    EXPECT_EQ(m.calls.size(), 2u);
    console.Unregister("PlayerHelper");
    EXPECT_FALSE(console.HasOperation("PlayerHelper.Reset"));
    EXPECT_TRUE(console.Names().empty());
}

TEST(ConsoleValue, FormatsAndComparesAsScriptsNeed) {
    // Quotes, backslashes and newlines come out escaped, so the result stays on one line inside
    // its own quotes.
    EXPECT_EQ(Value::Text("a \"b\"\\\nc").Format(), "\"a \\\"b\\\"\\\\\\nc\"");
    // Widened to double, 0.1f is about 0.10000000149; formatting must not show those extra digits.
    EXPECT_EQ(Value::Float(0.1f).Format(), "0.1");
    EXPECT_EQ(Value::Float(1e20).Format(), "1e+20");
    EXPECT_EQ(Value::Float(0.1).Format(), "0.1");
    // Without exact, floats match within a small tolerance: a difference of 0.00009 from 1.0
    // passes and 0.0002 does not. With exact, both sides are compared as floats; neighbours near
    // 0.3 lie about 3e-8 apart, so adding 1e-7f lands on a different one. Int and Float compare by
    // value, but Bool never equals Int here.
    struct Case {
        Value actual, expected;
        bool exact, match;
    } cases[] = {
        {Value::Float(0.30000001f), Value::Float(0.3), false, true},
        {Value::Float(1.00009), Value::Float(1.0), false, true},
        {Value::Float(1.0002), Value::Float(1.0), false, false},
        {Value::Float(0.1f + 0.2f), Value::Float(0.3), true, true},  // both round to the same float
        {Value::Float(0.3f + 1e-7f), Value::Float(0.3), true, false},
        {Value::Int(1000), Value::Float(1000.0), false, true},
        {Value::Int(3), Value::Int(4), false, false},
        {Value::Bool(true), Value::Int(1), false, false},
        {Value::Text("a"), Value::Text("a"), false, true},
        {Value::Text("a"), Value::Text("A"), false, false},
    };
    for (auto& c : cases)
        EXPECT_EQ(ValuesMatch(c.actual, c.expected, c.exact), c.match)
            << c.actual.Format() << " vs " << c.expected.Format();
}
