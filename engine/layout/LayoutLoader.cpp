/*
 * Turns XML layout files into scene nodes carrying widgets. LoadFile and LoadString start a load
 * with an empty style table; LoadText checks the root element and lets a Builder walk its
 * children. Build makes one node at a time, detached: it reads and checks the attributes, builds
 * the child elements, then adds the parts the file left out, and the finished subtree joins its
 * parent. Includes run the same path again with the same style table, while templates are stored
 * in the scene. Once the outermost file is done the new widgets get OnAttached, and a bad element
 * or attribute ends the load with a LayoutError giving file and line.
 */
#include "engine/layout/LayoutLoader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <set>
#include <sstream>

#include "engine/scene/NodeValues.h"
#include "engine/widgets/Widgets.h"

namespace engine {

namespace {

// The outermost file stands at depth 0, and a file at depth 8 may include nothing more, so a chain
// holds at most nine files. A file that includes itself ends here with an error instead of
// recursing on.
constexpr int kMaxIncludeDepth = 8;
// Elements nest at most this deep in one load, includes counted in: the screens need a dozen, and
// the builder recurses once per level, so a damaged file must not take it down the stack.
constexpr int kMaxElementDepth = 64;

// The file being read (its path: includes are found beside it), how deep in includes it stands, and
// how deep in elements the include itself stands.
struct Source {
    std::shared_ptr<const XmlSource> xml;  // shared with the styles it defines, which outlive its reading
    std::filesystem::path file;
    // 0 marks the outermost file, the one whose load calls OnAttached.
    int depth = 0;
    int elementDepth = 0;
    LayoutSources* sources = nullptr;  // filled with each built node's file and line, when given
};

// A named set of text attributes: its <style> element, read by the same code as an element's own.
struct Style {
    Source src;
    pugi::xml_node xml;
    // Uses the full path, not the short name shown in messages, so files of the same name in two
    // folders stay distinct. DefineStyle compares these strings to recognise one style read twice.
    std::string Origin() const { return src.file.string() + ":" + std::to_string(src.xml->LineOf(xml)); }
};
// The styles of one load: the outermost file and everything it includes.
using Styles = std::map<std::string, Style, std::less<>>;

// One XML element while it is being read: typed access to its attributes, and errors that name the
// element. It holds `src` by reference, so the Source must outlive it. A missing attribute gives
// the caller's fallback, whereas a present but malformed one throws.
struct Element {
    const Source& src;
    pugi::xml_node xml;
    std::string path;  // node path of what the element builds, for messages
    std::set<std::string, std::less<>> allowed;
    const Style* style = nullptr;  // the named style the element refers to

    // Never returns, which is why the readers below can end in a Fail without returning a value.
    [[noreturn]] void Fail(const std::string& what) const {
        throw LayoutError(src.xml->Name(), src.xml->LineOf(xml), path + " <" + xml.name() + ">", what);
    }
    [[noreturn]] void Fail(pugi::xml_attribute a, const std::string& what) const {
        Fail("attribute " + std::string(a.name()) + "=\"" + a.value() + "\": " + what);
    }

    // Adds to what is already allowed. CheckAttributes compares against the set as it stands when
    // it runs, so a name has to be added before that call to be accepted.
    void Allow(std::initializer_list<const char*> names) { allowed.insert(names.begin(), names.end()); }
    void CheckAttributes() const {
        for (auto a : xml.attributes())
            if (!allowed.count(a.name())) Fail("unknown attribute '" + std::string(a.name()) + "'");
    }

    pugi::xml_attribute Attr(const char* name) const { return xml.attribute(name); }
    // True for an attribute that is present but empty: text="" counts as given.
    bool Has(const char* name) const { return !xml.attribute(name).empty(); }

    float Float(const char* name, float fallback) const {
        auto a = Attr(name);
        if (!a) return fallback;
        return ParseFloat(a, a.value());
    }
    // Spaces at both ends and one '+' are stripped by hand, because from_chars accepts neither.
    // `a` serves only the error message, so that one word of a list is reported with its whole
    // attribute.
    float ParseFloat(pugi::xml_attribute a, std::string_view s) const {
        while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
        while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
        if (!s.empty() && s.front() == '+') s.remove_prefix(1);
        float v = 0;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // The end pointer must reach the end of the text, so "12px" is refused rather than read as
        // 12. from_chars also understands "inf" and "nan", which isfinite turns away.
        if (s.empty() || ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v))
            Fail(a, "bad number '" + std::string(s) + "'");
        return v;
    }
    // Splits the attribute at white space and requires one of the listed counts. With {1, 2, 4},
    // "8 4" gives two numbers, while "8 4 2" fails with "expected 1 or 2 or 4 numbers". A missing
    // attribute reads as no numbers and fails too, so callers test for it first.
    std::vector<float> Floats(const char* name, std::initializer_list<size_t> counts) const {
        auto a = Attr(name);
        std::vector<float> out;
        std::istringstream in(a.value());
        std::string word;
        while (in >> word) out.push_back(ParseFloat(a, word));
        if (std::find(counts.begin(), counts.end(), out.size()) == counts.end()) {
            std::string want;
            for (size_t c : counts) want += (want.empty() ? "" : " or ") + std::to_string(c);
            Fail(a, "expected " + want + " numbers");
        }
        return out;
    }
    Vec2 Pair(const char* name, Vec2 fallback) const {
        if (!Has(name)) return fallback;
        auto v = Floats(name, {2});
        return {v[0], v[1]};
    }
    // Stricter than Float: no spaces and no '+' are accepted, and a value that does not fit an int
    // is an error.
    int Int(const char* name, int fallback) const {
        auto a = Attr(name);
        if (!a) return fallback;
        std::string_view s = a.value();
        int v = 0;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (s.empty() || ec != std::errc() || p != s.data() + s.size()) Fail(a, "bad whole number");
        return v;
    }
    bool Bool(const char* name, bool fallback) const {
        auto a = Attr(name);
        if (!a) return fallback;
        std::string_view s = a.value();
        if (s == "true" || s == "1" || s == "yes") return true;
        if (s == "false" || s == "0" || s == "no") return false;
        Fail(a, "expected true or false");
    }
    std::string Text(const char* name, std::string fallback = {}) const {
        auto a = Attr(name);
        return a ? std::string(a.value()) : fallback;
    }
    Color Colour(const char* name, Color fallback) const {
        auto a = Attr(name);
        if (!a) return fallback;
        std::string_view s = a.value();
        // Reads two hex digits at `i`. Both must be consumed, so "1G" fails instead of giving 1.
        // The length test below runs before any call, which keeps `i + 2` inside the text.
        auto hex = [&](size_t i) -> uint8_t {
            unsigned v = 0;
            auto [p, ec] = std::from_chars(s.data() + i, s.data() + i + 2, v, 16);
            if (ec != std::errc() || p != s.data() + i + 2) Fail(a, "expected #RRGGBB or #RRGGBBAA");
            return static_cast<uint8_t>(v);
        };
        if (s.size() != 7 && s.size() != 9) Fail(a, "expected #RRGGBB or #RRGGBBAA");
        if (s[0] != '#') Fail(a, "expected #RRGGBB or #RRGGBBAA");
        // "#FF8000" gives 255, 128, 0 with alpha 255, as seven characters carry no alpha;
        // "#FF800080" gives the same colour with alpha 128.
        return Color::FromRgba8(hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 255);
    }
    // Matches the whole value exactly, case included. The names passed over are gathered on the
    // way, so the error can list the full table.
    template <class E>
    E Choice(const char* name, E fallback, std::initializer_list<std::pair<const char*, E>> table) const {
        auto a = Attr(name);
        if (!a) return fallback;
        std::string names;
        for (auto& [n, v] : table) {
            if (std::string_view(a.value()) == n) return v;
            names += (names.empty() ? "" : ", ") + std::string(n);
        }
        Fail(a, "expected one of " + names);
    }
};

constexpr std::initializer_list<std::pair<const char*, HAlign>> kHAligns = {
    {"left", HAlign::Left}, {"center", HAlign::Center}, {"right", HAlign::Right}};
constexpr std::initializer_list<std::pair<const char*, VAlign>> kVAligns = {
    {"top", VAlign::Top}, {"middle", VAlign::Middle}, {"bottom", VAlign::Bottom}};

struct AnchorPreset {
    const char* name;
    float x0, y0, x1, y1;
};
// Anchor points as fractions of the parent, with y growing downwards: top is 0 and bottom is 1.
// Equal minimum and maximum on an axis fix that axis to a point; different ones stretch it.
constexpr AnchorPreset kAnchors[] = {
    {"top-left", 0, 0, 0, 0},       {"top", 0.5f, 0, 0.5f, 0},          {"top-right", 1, 0, 1, 0},
    {"left", 0, 0.5f, 0, 0.5f},     {"center", 0.5f, 0.5f, 0.5f, 0.5f}, {"right", 1, 0.5f, 1, 0.5f},
    {"bottom-left", 0, 1, 0, 1},    {"bottom", 0.5f, 1, 0.5f, 1},       {"bottom-right", 1, 1, 1, 1},
    {"stretch", 0, 0, 1, 1},        {"top-stretch", 0, 0, 1, 0},        {"middle-stretch", 0, 0.5f, 1, 0.5f},
    {"bottom-stretch", 0, 1, 1, 1}, {"left-stretch", 0, 0, 0, 1},       {"center-stretch", 0.5f, 0, 0.5f, 1},
    {"right-stretch", 1, 0, 1, 1},
};

// Accepted on whatever Build makes, whichever the kind. Include, template and style elements do
// not pass through that list and allow only their own names.
const char* const kCommon[] = {"name", "tag",     "active", "anchor", "pivot",   "pos",
                               "size", "offsets", "inset",  "values", "max-size", "aspect"};

// values="key=N key=N": named whole numbers for the screen's code; a key is a name without spaces or
// '=', each given once.
void ReadValues(const Element& e, Node& n) {
    auto a = e.Attr("values");
    if (!a) return;
    auto& v = n.Add<NodeValues>();
    std::istringstream in(a.value());
    std::string word;
    while (in >> word) {
        // Splits at the first '='. "cost=5" gives the key "cost" and the number 5; "=5", "cost="
        // and "cost" are refused, and "a=b=3" fails below because "b=3" is no number.
        const size_t eq = word.find('=');
        if (eq == std::string::npos || eq == 0 || eq + 1 == word.size())
            e.Fail(a, "expected key=number pairs, found '" + word + "'");
        const std::string key = word.substr(0, eq);
        std::string_view num = std::string_view(word).substr(eq + 1);
        int32_t x = 0;
        auto [p, ec] = std::from_chars(num.data(), num.data() + num.size(), x);
        if (ec != std::errc() || p != num.data() + num.size())
            e.Fail(a, "bad whole number '" + std::string(num) + "' for " + key);
        // emplace leaves an existing key alone and reports it, so a repeated key is an error and
        // does not silently replace the first number.
        if (!v.values.emplace(key, x).second) e.Fail(a, "the key '" + key + "' is given twice");
    }
    // An attribute that is empty or holds only spaces never enters the loop and is refused here.
    if (v.values.empty()) e.Fail(a, "expected key=number pairs");
}

void ReadRect(const Element& e, RectTransform& t) {
    if (auto a = e.Attr("anchor")) {
        std::string_view v = a.value();
        auto it =
            std::find_if(std::begin(kAnchors), std::end(kAnchors), [&](auto& p) { return v == p.name; });
        // Preset names are tried first. Text starting with a digit or '.' is then read as numbers,
        // and the rest is reported with the list of names, which also covers a value that starts
        // with '-'.
        if (it != std::end(kAnchors)) {
            t.anchorMin = {it->x0, it->y0};
            t.anchorMax = {it->x1, it->y1};
        } else if (!v.empty() && (std::isdigit(static_cast<unsigned char>(v[0])) || v[0] == '.')) {
            auto f = e.Floats("anchor", {2, 4});
            t.anchorMin = {f[0], f[1]};
            // Two numbers make a point anchor: "0.5 1" sets both minimum and maximum to (0.5, 1),
            // the same as "bottom". Four give minimum x, minimum y, maximum x, maximum y.
            t.anchorMax = f.size() == 4 ? Vec2{f[2], f[3]} : Vec2{f[0], f[1]};
        } else {
            std::string names;
            for (auto& p : kAnchors) names += (names.empty() ? "" : ", ") + std::string(p.name);
            e.Fail(a, "expected four numbers or one of " + names);
        }
        // The pivot follows the anchor on a fixed axis, so pos is measured from that corner or edge.
        t.pivot = {t.anchorMin.x == t.anchorMax.x ? t.anchorMin.x : 0.5f,
                   t.anchorMin.y == t.anchorMax.y ? t.anchorMin.y : 0.5f};
    }
    // Read after the anchor, so an explicit pivot replaces the one derived from it. With
    // "top-stretch" the derived pivot is (0.5, 0): x stretches from 0 to 1, y is fixed at 0.
    t.pivot = e.Pair("pivot", t.pivot);
    t.anchoredPosition = e.Pair("pos", t.anchoredPosition);
    t.size = e.Pair("size", t.size);
    t.maxSize = e.Pair("max-size", t.maxSize);
    if (e.Has("aspect")) {
        // A ratio of width to height, so 1.5 means half as wide again as high. Without the
        // attribute the rect's own default stays and is not checked.
        t.aspect = e.Float("aspect", 0.0f);
        if (!(t.aspect > 0.0f)) e.Fail(e.Attr("aspect"), "expected a width over height above 0");
    }
    if (e.Has("offsets") && e.Has("inset")) e.Fail("give offsets or inset, not both");
    if (e.Has("offsets")) {
        auto f = e.Floats("offsets", {1, 2, 4});
        // One number serves the four edges and two serve x and y: "10 4" becomes 10, 4, 10, 4.
        if (f.size() == 1) f = {f[0], f[0], f[0], f[0]};
        if (f.size() == 2) f = {f[0], f[1], f[0], f[1]};
        t.offsetMin = {f[0], f[1]};
        t.offsetMax = {f[2], f[3]};
    }
    if (e.Has("inset")) {
        // Inset: how far each edge (left top right bottom) sits inside the anchor box.
        auto f = e.Floats("inset", {1, 2, 4});
        if (f.size() == 1) f = {f[0], f[0], f[0], f[0]};
        if (f.size() == 2) f = {f[0], f[1], f[0], f[1]};
        // Offsets count outwards from the anchor box at both ends, so an inset is stored negated:
        // inset="10 4" gives offsetMin (-10, -4) and offsetMax (-10, -4), pulling each edge
        // inwards.
        t.offsetMin = {-f[0], -f[1]};
        t.offsetMax = {-f[2], -f[3]};
    }
}

// The text attributes an element gives itself, over `s`.
TextStyle ReadOwnText(const Element& e, TextStyle s, const char* colourAttr) {
    // Each attribute falls back to the value already in `s`, which lets calls be stacked, a later
    // one overriding only what it names. The positive checks look at the result, so an unsuitable
    // value that came in with `s` is caught as well.
    s.fontSize = e.Float("font-size", s.fontSize);
    if (s.fontSize <= 0) e.Fail(e.Attr("font-size"), "must be positive");
    s.color = e.Colour(colourAttr, s.color);
    s.align = e.Choice("align", s.align, kHAligns);
    s.valign = e.Choice("valign", s.valign, kVAligns);
    s.wrap = e.Bool("wrap", s.wrap);
    s.rich = e.Bool("rich", s.rich);
    s.spriteScale = e.Float("sprite-scale", s.spriteScale);
    if (s.spriteScale <= 0) e.Fail(e.Attr("sprite-scale"), "must be positive");
    return s;
}

// The text an element asks for: `s`, then its named style, then its own attributes. The style's
// colour is the text's, `colourAttr` on the element (a button's `color` is its background).
TextStyle ReadTextStyle(const Element& e, TextStyle s, const char* colourAttr) {
    // The style is read again from its own element for each use, over this element's base. If the
    // base is 20, the style says 30 and the element says 24, the size ends as 24; without the
    // element's attribute it is 30. Errors in the style point at the style's file, since its own
    // Source is passed.
    if (e.style) s = ReadOwnText(Element{e.style->src, e.style->xml, {}, {}}, s, "color");
    return ReadOwnText(e, s, colourAttr);
}

void ReadImage(const Element& e, Image& img) {
    img.sprite = e.Text("sprite", img.sprite);
    img.color = e.Colour("color", img.color);
    // Widths of the borders: "12 8" expands to 12, 8, 12, 8, and a single number is used four
    // times.
    if (e.Has("slice")) {
        auto f = e.Floats("slice", {1, 2, 4});
        if (f.size() == 1) f = {f[0], f[0], f[0], f[0]};
        if (f.size() == 2) f = {f[0], f[1], f[0], f[1]};
        img.slice = {f[0], f[1], f[2], f[3]};
    }
    img.preserveAspect = e.Bool("preserve-aspect", img.preserveAspect);
    img.raycastTarget = e.Bool("raycast", img.raycastTarget);
}

// text-entry="LIST:ENTRY": the label on `n` shows that entry of the game's text.
void ReadTextEntry(const Element& e, Node& n) {
    auto a = e.Attr("text-entry");
    if (!a) return;
    std::string_view v = a.value();
    const size_t colon = v.find(':');
    int entry = -1;
    // "Notice:3" gives the list "Notice" and entry 3. An empty list name, a missing number or
    // trailing characters leave -1, and a negative entry stays negative, so the one test below
    // refuses them.
    if (colon != std::string_view::npos && colon > 0) {
        auto [p, ec] = std::from_chars(v.data() + colon + 1, v.data() + v.size(), entry);
        if (ec != std::errc() || p != v.data() + v.size()) entry = -1;
    }
    if (entry < 0) e.Fail(a, "expected a list name and an entry number, as Notice:3");
    // Reuses the component when the node has one, so an entry given on a button or toggle replaces
    // the one its own Label child already carries.
    TextEntry* t = n.Get<TextEntry>();
    if (!t) t = &n.Add<TextEntry>();
    t->list = std::string(v.substr(0, colon));
    t->entry = entry;
    // The place in the layout is kept with the entry, so a later message about it can point at the
    // element.
    t->file = e.src.xml->Name();
    t->line = e.src.xml->LineOf(e.xml);
}

// A part filling its parent, `inset` pixels in from every edge.
Node& StretchedChild(Node& parent, const std::string& name, float inset = 0.0f) {
    // A part that exists already is returned as it is, its rect untouched and `inset` ignored;
    // this is how a part written in the file wins over the default.
    if (Node* n = parent.Find(name)) return *n;
    Node& n = parent.AddChild(name);
    n.rect.anchorMin = {0, 0};
    n.rect.anchorMax = {1, 1};
    n.rect.offsetMin = n.rect.offsetMax = {-inset, -inset};
    return n;
}

// A caption label child named "Label" (made unless the file gives one).
void Caption(const Element& e, Node& n, HAlign align, float leftInset = 0.0f) {
    // Must be asked before StretchedChild, which would create the node. With no Label, no text and
    // no entry there is nothing to show and none is made.
    bool given = n.Find("Label") != nullptr;
    if (!given && !e.Has("text") && !e.Has("text-entry")) return;
    Node& c = StretchedChild(n, "Label");
    // Moves only the left edge inwards, and only for a label made here; a label from the file
    // keeps its own rect.
    if (!given) c.rect.offsetMin.x = -leftInset;
    Label* l = c.Get<Label>();
    if (!l) {
        TextStyle s;
        s.align = align;
        s.valign = VAlign::Middle;
        s.wrap = false;
        l = &c.Add<Label>("", s);
    }
    // Starts from the style the label has now, so a Label from the file keeps its own settings
    // except those the element or its named style give.
    l->SetStyle(ReadTextStyle(e, l->Style(), "text-color"));
    if (e.Has("text")) l->SetText(e.Text("text"));
    ReadTextEntry(e, c);
}

// Builds the elements of one file. An include gets a Builder of its own for its Source, sharing
// the scene and the style table; scene, source and styles are held by reference and must outlive
// it.
class Builder {
  public:
    Builder(Scene& scene, const Source& src, Styles& styles) : scene_(scene), src_(src), styles_(styles) {}

    // Builds the element's children under `parent` (whose node path is `path`); the children stand
    // `depth` elements deep in the load.
    void Children(pugi::xml_node xml, Node& parent, const std::string& path, int depth) {
        std::set<std::string> names;
        // Starts from the live nodes already under the parent, so a name also clashes with a node
        // from an earlier load or with one standing before the include being read.
        for (Node* c : Existing(parent)) names.insert(c->name);
        for (auto child : xml.children()) {
            if (child.type() != pugi::node_element) continue;
            std::string kind = child.name();
            if (depth > kMaxElementDepth)
                Element{src_, child, path, {}}.Fail("elements nest deeper than " +
                                                    std::to_string(kMaxElementDepth) + " levels");
            if (kind == "template") {
                Template(child, path, depth);
                continue;
            }
            if (kind == "include") {
                Include(child, parent, path, depth);
                continue;
            }
            if (kind == "style") {
                DefineStyle(child, path);
                continue;
            }
            // Only gives the name checks below an element to report on; Build makes the one that
            // reads the attributes.
            Element probe{src_, child, path + "/" + child.attribute("name").value(), {}};
            std::string name = child.attribute("name").value();
            if (name.empty()) probe.Fail("every element needs a name");
            if (name.find('/') != std::string::npos) probe.Fail("a name cannot hold '/'");
            if (!names.insert(name).second)
                probe.Fail("another element under " + (path.empty() ? "/" : path) + " is already named '" +
                           name + "'");
            // The subtree is complete before it is added to the parent. Until then the node stands
            // alone, which is why its path is handed down as text.
            auto made = Build(child, path + "/" + name, depth);
            parent.AddChild(std::move(made));
        }
    }

    // Works in a fixed order: common attributes, then those of the kind, the attribute check, the
    // child elements, and last the widgets that depend on named parts. `defaultName` is used when
    // the element has no name attribute, which only a template's element may lack.
    std::unique_ptr<Node> Build(pugi::xml_node xml, const std::string& path, int depth,
                                const std::string& defaultName = {}) {
        Element e{src_, xml, path, {}};
        for (const char* a : kCommon) e.allowed.insert(a);
        std::string kind = xml.name();
        auto node = std::make_unique<Node>(e.Text("name", defaultName));
        Node& n = *node;
        // Keyed by the node's address, which stays the same when the unique_ptr is moved into the
        // tree. Parts made in code, such as Fill or Handle, get no entry; Binder finds their place
        // by climbing to the nearest recorded parent.
        if (src_.sources) (*src_.sources)[&n] = {src_.xml->Name(), src_.xml->LineOf(xml)};
        ReadRect(e, n.rect);
        n.SetActive(e.Bool("active", true));
        n.tag = e.Text("tag");
        ReadValues(e, n);

        auto interactable = [&](Widget& w) {
            e.Allow({"interactable"});
            w.interactable = e.Bool("interactable", true);
        };
        // Text attributes may come from a named style, defined earlier in the load.
        auto styled = [&] {
            e.Allow({"style"});
            if (auto a = e.Attr("style")) {
                auto it = styles_.find(std::string_view(a.value()));
                if (it == styles_.end()) e.Fail(a, "no style of that name is defined above");
                // The pointer is still used after the children are built, when captions read it,
                // and an include among those children may add styles meanwhile. std::map keeps its
                // elements in place on insertion, so it stays valid.
                e.style = &it->second;
            }
        };
        auto background = [&](bool always) {
            e.Allow({"sprite", "color", "slice", "preserve-aspect"});
            // A widget gets an image only when a sprite or colour is given; slice or
            // preserve-aspect alone makes none.
            if (always || e.Has("sprite") || e.Has("color")) ReadImage(e, n.Add<Image>());
        };

        // Scroll view children go into its Content unless one is named so.
        Node* childParent = &n;
        std::string childPath = path;
        // A plain node needs nothing beyond the common attributes; the empty branch keeps it from
        // being reported as unknown below.
        if (kind == "node") {
        } else if (kind == "image") {
            e.Allow({"sprite", "color", "slice", "preserve-aspect", "raycast"});
            ReadImage(e, n.Add<Image>());
        } else if (kind == "label") {
            e.Allow({"text", "text-entry", "font-size", "color", "align", "valign", "wrap", "rich",
                     "typewriter", "raycast", "fit", "fit-min", "sprite-scale"});
            styled();
            auto& l = n.Add<Label>(e.Text("text"), ReadTextStyle(e, TextStyle{}, "color"));
            ReadTextEntry(e, n);
            l.raycastTarget = e.Bool("raycast", false);
            // The bounds hold whether or not the label shrinks, so a bad fit-min is reported even
            // with fit="overflow".
            const float fitMin = e.Float("fit-min", 0.5f);
            if (fitMin <= 0.0f || fitMin > 1.0f) e.Fail(e.Attr("fit-min"), "must be above 0 and at most 1");
            l.SetFit(e.Choice("fit", Label::Fit::Overflow,
                              {{"overflow", Label::Fit::Overflow}, {"shrink", Label::Fit::Shrink}}),
                     fitMin);
            if (e.Has("typewriter")) {
                float cps = e.Float("typewriter", 40.0f);
                if (cps <= 0) e.Fail(e.Attr("typewriter"), "characters per second must be positive");
                n.Add<Typewriter>().charactersPerSecond = cps;
            }
        } else if (kind == "button") {
            background(false);
            e.Allow({"text", "text-entry", "font-size", "text-color"});
            styled();
            interactable(n.Add<Button>());
        } else if (kind == "graph") {
            e.Allow({"grid-color", "min-span"});
            auto& g = n.Add<LineGraph>();
            g.raycastTarget = true;
            g.gridColor = e.Colour("grid-color", g.gridColor);
            g.minSpan = e.Float("min-span", g.minSpan);
            if (!(g.minSpan > 0.0f)) e.Fail(e.Attr("min-span"), "must be above 0");
        } else if (kind == "pointer-area") {
            e.Allow({"draggable"});
            n.Add<PointerArea>().draggable = e.Bool("draggable", false);
        } else if (kind == "slider") {
            background(false);
            e.Allow({"min", "max", "whole", "value", "fill-sprite", "fill-color", "handle-sprite",
                     "handle-color", "handle-size"});
        } else if (kind == "toggle") {
            background(false);
            e.Allow({"on", "group", "check-sprite", "check-color", "text", "text-entry", "font-size",
                     "text-color"});
            styled();
        } else if (kind == "toggle-group") {
            e.Allow({"allow-switch-off"});
            n.Add<ToggleGroup>().allowSwitchOff = e.Bool("allow-switch-off", false);
        } else if (kind == "dropdown") {
            background(false);
            e.Allow({"options", "value", "item-sprite", "item-color", "selected-color", "item-height",
                     "font-size", "text-color"});
            styled();
        } else if (kind == "input") {
            background(false);
            e.Allow(
                {"text", "limit", "content", "placeholder", "font-size", "text-color", "placeholder-color"});
            styled();
        } else if (kind == "scroll") {
            background(false);
            e.Allow({"vertical", "horizontal", "inertia", "content-size", "bar"});
            // Looks only at the names of direct children, so a Content that an include would bring
            // in is not seen. A null childParent is just the sign that one was found; the else
            // branch then sets it back to the scroll node.
            for (auto c : xml.children())
                if (std::string_view(c.attribute("name").value()) == "Content") childParent = nullptr;
            if (childParent) {
                // Made before the children are read, because they are built straight into it. It
                // spans the full width and hangs from the top edge, so extra height extends
                // downwards.
                Node& content = n.AddChild("Content");
                content.rect.anchorMin = {0, 0};
                content.rect.anchorMax = {1, 0};
                content.rect.pivot = {0.5f, 0};
                // Starts as high as the scroll view's own size attribute; content-size may replace
                // it further down.
                content.rect.size = {0, n.rect.size.y};
                childParent = &content;
                childPath = path + "/Content";
            } else {
                childParent = &n;
            }
        } else {
            e.Fail("unknown element");
        }
        // Stands before the children, so a misspelt attribute is reported before errors deeper in
        // the element.
        e.CheckAttributes();

        // Children stand one level deeper than their element, which is what the limit on nesting
        // counts.
        Children(xml, *childParent, childPath, depth + 1);

        // Widgets with parts: configure after the file's own children, so a given part wins.
        if (kind == "button") {
            Caption(e, n, HAlign::Center);
        } else if (kind == "slider") {
            auto& s = n.Add<Slider>();
            interactable(s);
            Node& fill = StretchedChild(n, "Fill");
            if (!fill.Get<Image>())
                fill.Add<Image>(e.Text("fill-sprite"), e.Colour("fill-color", Color{0.3f, 0.6f, 1.0f, 1.0f}))
                    .raycastTarget = false;
            if (!n.Find("Handle")) {
                Node& h = n.AddChild("Handle");
                // Without handle-size the handle is a square as high as the slider's size:
                // size="200 24" gives 24 by 24.
                h.rect.size = e.Pair("handle-size", {n.rect.size.y, n.rect.size.y});
                h.Add<Image>(e.Text("handle-sprite"), e.Colour("handle-color", Color{})).raycastTarget =
                    false;
            }
            float min = e.Float("min", 0.0f), max = e.Float("max", 1.0f);
            // Equal bounds pass. The defaults are 0 and 1, so min="5" alone fails, because max is
            // still 1.
            if (max < min) e.Fail("max is below min");
            s.SetWholeNumbers(e.Bool("whole", false));
            s.SetRange(min, max);
            // Comes after the whole-number setting and the range, so the first value is set with
            // both in place. It defaults to the lower bound: min="10" without a value starts at
            // 10.
            s.Set(e.Float("value", min), false);
        } else if (kind == "toggle") {
            auto& t = n.Add<Toggle>();
            interactable(t);
            t.inGroup = e.Bool("group", false);
            if (!n.Find("Checkmark")) {
                // The box is the left square of the rect; the checkmark sits inside it.
                Node& c = n.AddChild("Checkmark");
                c.rect.anchorMin = {0, 0};
                c.rect.anchorMax = {0, 1};
                c.rect.pivot = {0, 0.5f};
                c.rect.size = {n.rect.size.y, 0};
                // Pulls the top and bottom edges in by 15 percent of the height. For a toggle 40
                // high the mark is placed in a column 40 wide, with 6 pixels free above and below.
                c.rect.offsetMin = c.rect.offsetMax = {0, -n.rect.size.y * 0.15f};
                c.Add<Image>(e.Text("check-sprite"), e.Colour("check-color", Color{0.2f, 0.8f, 0.3f, 1}))
                    .raycastTarget = false;
            }
            // The caption starts 12 pixels to the right of the box: for a height of 40, its left
            // edge is 52 pixels in.
            Caption(e, n, HAlign::Left, n.rect.size.y + 12.0f);
            t.Set(e.Bool("on", false), false);
        } else if (kind == "dropdown") {
            auto& d = n.Add<Dropdown>();
            interactable(d);
            std::string opts = e.Text("options");
            size_t start = 0;
            // Cuts at each '|': "Low|High" gives two options, and "Low|" gives "Low" and an empty
            // one. `opts` does not change in the loop, so the condition only skips an empty list;
            // the break on the last piece ends it.
            while (!opts.empty()) {
                size_t bar = opts.find('|', start);
                d.options.push_back(opts.substr(start, bar == std::string::npos ? bar : bar - start));
                if (bar == std::string::npos) break;
                start = bar + 1;
            }
            d.itemSprite = e.Text("item-sprite");
            d.itemColor = e.Colour("item-color", d.itemColor);
            d.selectedColor = e.Colour("selected-color", d.selectedColor);
            d.itemHeight = e.Float("item-height", 0.0f);
            int v = e.Int("value", 0);
            // The first option is 0, so three options allow values 0 to 2. The range is tested
            // only when the file lists options.
            if (!d.options.empty() && (v < 0 || v >= static_cast<int>(d.options.size())))
                e.Fail(e.Attr("value"), "no such option");
            // Made here and not by Caption, which makes no label without text, an attribute a
            // dropdown does not take. Caption then finds this one as given, so it keeps the 16
            // pixel inset and only gets the text style applied.
            if (!n.Find("Label")) {
                Node& c = StretchedChild(n, "Label", 16.0f);
                TextStyle s;
                s.valign = VAlign::Middle;
                s.wrap = false;
                s.rich = false;
                c.Add<Label>("", s);
            }
            Caption(e, n, HAlign::Left);
            d.Set(v, false);
        } else if (kind == "input") {
            auto& in = n.Add<TextInput>();
            interactable(in);
            in.characterLimit = e.Int("limit", 0);
            if (in.characterLimit < 0) e.Fail(e.Attr("limit"), "cannot be negative");
            in.contentType = e.Choice("content", TextInput::ContentType::Standard,
                                      {{"standard", TextInput::ContentType::Standard},
                                       {"integer", TextInput::ContentType::Integer}});
            TextStyle s;
            s.valign = VAlign::Middle;
            s.wrap = false;
            s.rich = false;
            s = ReadTextStyle(e, s, "text-color");
            // The placeholder shares the text's style except for its colour. It is made before
            // Text, so when both are made here the typed text is the later sibling and lies on
            // top.
            if (!n.Find("Placeholder") && e.Has("placeholder")) {
                TextStyle ps = s;
                ps.color = e.Colour("placeholder-color", Color{0.6f, 0.6f, 0.6f, 1});
                StretchedChild(n, "Placeholder", 16.0f).Add<Label>(e.Text("placeholder"), ps);
            }
            // The font attributes reach only labels made here; a Text or Placeholder written in
            // the file keeps its own style, unlike a button's Label.
            if (!n.Find("Text")) StretchedChild(n, "Text", 16.0f).Add<Label>("", s);
            in.Set(e.Text("text"), false);
        } else if (kind == "scroll") {
            auto& sv = n.Add<ScrollView>();
            interactable(sv);
            sv.vertical = e.Bool("vertical", true);
            sv.horizontal = e.Bool("horizontal", false);
            sv.inertia = e.Bool("inertia", true);
            sv.bar = e.Bool("bar", false);
            if (e.Has("content-size")) {
                // Done after the children, so it applies to a Content written in the file as well
                // and replaces the size given there.
                Node* c = n.Find("Content");
                c->rect.size = e.Pair("content-size", c->rect.size);
            }
        }
        return node;
    }

    // Builds the single element as a detached tree and stores it in the scene under the template's
    // name. It never joins `parent`, so the OnAttached walk at the end of the load does not reach
    // it.
    void Template(pugi::xml_node xml, const std::string& path, int depth) {
        Element e{src_, xml, path + " template " + xml.attribute("name").value(), {}};
        e.Allow({"name"});
        e.CheckAttributes();
        std::string name = e.Text("name");
        if (name.empty()) e.Fail("a template needs a name");
        pugi::xml_node only;
        for (auto c : xml.children()) {
            if (c.type() != pugi::node_element) continue;
            if (only) e.Fail("a template holds exactly one element");
            only = c;
        }
        if (!only) e.Fail("a template holds exactly one element");
        // Templates belong to the scene and not to one load, so a name taken by an earlier load is
        // refused too.
        if (scene_.Template(name)) e.Fail("a template named '" + name + "' exists already");
        std::string childName = only.attribute("name").value();
        // The element may leave out its name and then takes the template's. For a template "Row"
        // with an unnamed element, messages show the path "template Row/Row".
        auto tree =
            Build(only, "template " + name + "/" + (childName.empty() ? name : childName), depth + 1, name);
        scene_.AddTemplate(name, std::move(tree));
    }

    void DefineStyle(pugi::xml_node xml, const std::string& path) {
        const std::string name = xml.attribute("name").value();
        Element e{src_, xml, path + " style " + name, {}};
        e.Allow({"name", "font-size", "color", "align", "valign", "wrap", "rich"});
        e.CheckAttributes();
        // Only direct children of the root element pass; a style inside a node or template is
        // refused, although the walk meets it there too.
        if (xml.parent() != src_.xml->Document().document_element())
            e.Fail("styles stand at the top of a layout file, outside every element");
        if (name.empty()) e.Fail("a style needs a name");
        ReadOwnText(e, TextStyle{}, "color");  // a bad value is reported here, at the style
        // Copies the Source, and with it a share in the parsed document, so the element can still
        // be read after an included file is finished.
        const Style style{src_, xml};
        // The first definition is kept. A second one is accepted only with the same origin, and
        // paths are compared as they are spelt.
        auto [it, added] = styles_.emplace(name, style);
        // A file included twice (the shared styles, by two parts of one screen) defines the same style.
        if (!added && it->second.Origin() != style.Origin())
            e.Fail("a style named '" + name + "' is defined already, at " + it->second.Origin());
    }

    void Include(pugi::xml_node xml, Node& parent, const std::string& path, int depth) {
        Element e{src_, xml, path, {}};
        e.Allow({"file"});
        e.CheckAttributes();
        if (!e.Has("file")) e.Fail("an include needs a file");
        if (src_.depth >= kMaxIncludeDepth) e.Fail("includes nest too deep (a file includes itself?)");
        // The file is looked up beside the including one. An include adds no element level: at
        // depth 5 it passes 4, and LoadText starts the included elements at 4 + 1 = 5. They become
        // children of the include's own parent, under the same path.
        LoadInto(scene_, src_.file.parent_path() / e.Text("file"), parent, src_.depth + 1, depth - 1, path,
                 styles_, src_.sources);
    }

    static void LoadInto(Scene& scene, const std::filesystem::path& file, Node& parent, int depth,
                         int elementDepth, const std::string& parentPath, Styles& styles,
                         LayoutSources* sources);
    static void LoadText(Scene& scene, const Source& src, Node& parent, const std::string& parentPath,
                         Styles& styles);

  private:
    // Leaves out nodes already marked destroyed, so their names can be used again.
    static std::vector<Node*> Existing(Node& parent) {
        std::vector<Node*> out;
        for (auto& c : parent.Children())
            if (!c->IsDestroyed()) out.push_back(c.get());
        return out;
    }
    Scene& scene_;
    const Source& src_;
    Styles& styles_;
};

// Builds one parsed file under `parent`; shared by both entry points and by includes. The root
// element only wraps the content: it makes no node and takes no attributes.
void Builder::LoadText(Scene& scene, const Source& src, Node& parent, const std::string& parentPath,
                       Styles& styles) {
    pugi::xml_node root = src.xml->Document().document_element();
    if (std::string_view(root.name()) != "layout") {
        throw LayoutError(src.xml->Name(), src.xml->LineOf(root), "<" + std::string(root.name()) + ">",
                          "the root element must be <layout>");
    }
    if (root.first_attribute()) {
        throw LayoutError(src.xml->Name(), src.xml->LineOf(root), "<layout>",
                          "unknown attribute '" + std::string(root.first_attribute().name()) + "'");
    }
    Builder b(scene, src, styles);
    // New nodes are appended, so those from this index on are the ones this load added; children
    // that stood there before are not told again.
    size_t before = parent.ChildCount();
    b.Children(root, parent, parentPath, src.elementDepth + 1);
    // Only the outermost load tells the new widgets they are in place (an include is part of it).
    if (src.depth == 0) {
        std::function<void(Node&)> attach = [&](Node& n) {
            // A node's own widgets are told before those of its children. By now the whole load
            // stands in the scene, included files too, so a widget can look up nodes that came
            // later in the file.
            for (auto& c : n.Components()) c->OnAttached();
            for (auto& c : n.Children()) attach(*c);
        };
        for (size_t i = before; i < parent.ChildCount(); ++i) attach(*parent.Child(i));
    }
}

void Builder::LoadInto(Scene& scene, const std::filesystem::path& file, Node& parent, int depth,
                       int elementDepth, const std::string& parentPath, Styles& styles,
                       LayoutSources* sources) {
    // Messages show just the file name, while the full path goes into the Source for finding
    // includes and comparing styles.
    auto xml = std::make_shared<const XmlSource>(file, file.filename().string());
    LoadText(scene, Source{std::move(xml), file, depth, elementDepth, sources}, parent, parentPath, styles);
}

}  // namespace

void LayoutLoader::LoadFile(const std::filesystem::path& file, Node* parent) {
    Node& p = parent ? *parent : scene_.Root();
    // Lives for this call only, so a second load cannot refer to styles the first one defined.
    Styles styles;
    Builder::LoadInto(scene_, file, p, 0, 0, p.Path(), styles, sources_);
}

void LayoutLoader::LoadString(std::string_view xml, std::string_view fileName, Node* parent) {
    Node& p = parent ? *parent : scene_.Root();
    // Built in place: a parsed source does not move.
    std::shared_ptr<const XmlSource> source(
        new XmlSource(XmlSource::FromText(std::string(fileName), std::string(xml))));
    Styles styles;
    // `fileName` is used both in messages and as the path that includes are resolved against: with
    // "ui/menu.xml", file="a.xml" is looked up as "ui/a.xml".
    Builder::LoadText(scene_, Source{std::move(source), std::string(fileName), 0, 0, sources_}, p, p.Path(),
                      styles);
}

}  // namespace engine
