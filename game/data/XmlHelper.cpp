#include "game/data/XmlHelper.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/format/Numbers.h"
#include "game/lifecycle/Game.h"
#include "game/newgame/NewGameSetting.h"

namespace gunworks {

XmlAsset::XmlAsset(const std::filesystem::path& dir, const std::string& name)
    : file_((dir / (name + ".xml")).string()) {
    std::ifstream in(file_, std::ios::binary);
    if (!in) throw std::runtime_error(file_ + ": cannot open the text asset \"" + name + "\"");
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text_ = buffer.str();
    // Comments and processing instructions are kept so that one inside a list is reported, not skipped.
    pugi::xml_parse_result result = doc_.load_buffer(
        text_.data(), text_.size(), pugi::parse_default | pugi::parse_comments | pugi::parse_pi);
    if (!result)
        throw std::runtime_error(file_ + ":" + std::to_string(Line(result.offset)) + ": " +
                                 result.description());
}

int XmlAsset::Line(ptrdiff_t offset) const {
    offset = std::clamp<ptrdiff_t>(offset, 0, static_cast<ptrdiff_t>(text_.size()));
    return 1 + static_cast<int>(std::count(text_.begin(), text_.begin() + offset, '\n'));
}

namespace {

const char* KindName(pugi::xml_node_type type) {
    switch (type) {
        case pugi::node_comment:
            return "comment";
        case pugi::node_pi:
        case pugi::node_declaration:
            return "pi";
        case pugi::node_cdata:
            return "cdata";
        case pugi::node_doctype:
            return "doctype";
        default:
            return "text";
    }
}

}  // namespace

std::string XmlAsset::Path(pugi::xml_node node) {
    std::string path;
    for (; node && node.type() != pugi::node_document; node = node.parent()) {
        std::string step =
            node.type() == pugi::node_element ? node.name() : "#" + std::string(KindName(node.type()));
        if (pugi::xml_node parent = node.parent()) {
            int index = 0;
            for (pugi::xml_node s = parent.first_child(); s && s != node; s = s.next_sibling()) ++index;
            if (parent.type() != pugi::node_document) step += "[" + std::to_string(index) + "]";
        }
        path = "/" + step + path;
    }
    return path.empty() ? "/" : path;
}

void XmlAsset::Fail(pugi::xml_node node, const std::string& what) const {
    throw std::runtime_error(file_ + ":" + std::to_string(Line(node.offset_debug())) + ": " + Path(node) +
                             ": " + what);
}

pugi::xml_node XmlAsset::Root(const char* name) const {
    pugi::xml_node root = doc_.document_element();
    if (!root || std::string(root.name()) != name)
        Fail(root ? root : doc_.root(), std::string("no root element <") + name + ">");
    return root;
}

pugi::xml_node XmlAsset::Child(pugi::xml_node parent, const char* name) const {
    pugi::xml_node child = parent.child(name);
    if (!child) Fail(parent, std::string("no element <") + name + ">");
    return child;
}

pugi::xml_node XmlAsset::Element(pugi::xml_node node) const {
    if (node.type() != pugi::node_element) Fail(node, "every entry of a list must be an element");
    return node;
}

int32_t XmlAsset::ParseInt(pugi::xml_node row, const char* attribute) const {
    const char* text = row.attribute(attribute).value();
    auto value = engine::ParseInt(text);
    if (!value)
        Fail(row, std::string("attribute \"") + attribute + "\" is not a whole number: \"" + text + "\"");
    return *value;
}

float XmlAsset::ParseFloat(pugi::xml_node row, pugi::xml_attribute attribute) const {
    auto value = engine::ParseFloat(attribute.value());
    if (!value)
        Fail(row, std::string("attribute \"") + attribute.name() + "\" is not a number: \"" +
                      attribute.value() + "\"");
    return *value;
}

int32_t XmlHelper::ScalePrice(int32_t value, float multiplier) {
    return engine::RoundHalfEven(static_cast<float>(value) * multiplier);
}

namespace {

// Visits the list's children as rows 0, 1, ...; a row past `capacity` is an error.
template <class F>
void ForEachRow(const XmlAsset& xml, pugi::xml_node list, size_t capacity, F&& fill) {
    size_t k = 0;
    for (pugi::xml_node node : list.children()) {
        pugi::xml_node row = xml.Element(node);
        if (k >= capacity) xml.Fail(row, "more rows than the table holds (" + std::to_string(capacity) + ")");
        fill(row, k);
        ++k;
    }
}

}  // namespace

void XmlHelper::LoadXml_BuildingPrice(BuildingPrices& prices) const {
    static constexpr const char* columns[7] = {"stone", "coal",     "copper", "iron",
                                               "food",  "research", "money"};
    const float multiplier = newGameSetting ? newGameSetting->difficulty_BuildingPrice : 1.0f;
    XmlAsset xml(assetDir, "BuildingPrice");
    pugi::xml_node list = xml.Child(xml.Root("BuildingPrice"), "Normal");
    ForEachRow(xml, list, prices.size(), [&](pugi::xml_node row, size_t k) {
        for (size_t c = 0; c < 7; ++c) prices[k][c] = ScalePrice(xml.ParseInt(row, columns[c]), multiplier);
    });
}

void XmlHelper::LoadXml_ResearchPrice(ResearchPrices& prices, GunResearchPrices& gunprices) const {
    const float multiplier = newGameSetting ? newGameSetting->difficulty_ResearchPrice : 1.0f;
    XmlAsset xml(assetDir, "Research");
    pugi::xml_node root = xml.Root("Research");
    ForEachRow(xml, xml.Child(root, "Production"), prices.size(), [&](pugi::xml_node row, size_t k) {
        prices[k] = ScalePrice(xml.ParseInt(row, "price"), multiplier);
    });
    ForEachRow(xml, xml.Child(root, "Gun"), gunprices.size(), [&](pugi::xml_node row, size_t k) {
        gunprices[k] = ScalePrice(xml.ParseInt(row, "price"), multiplier);
    });
}

void XmlHelper::LoadXml_GunPartsInfoNew(PartsValues& partsValues, PartsRequired& partsRequired) const {
    XmlAsset xml(assetDir, "GunParts");
    pugi::xml_node root = xml.Root("GunParts");
    PartsForeach(xml, xml.Child(root, "stat"), partsValues);
    RequiredForeach(xml, xml.Child(root, "required"), partsRequired);
}

void XmlHelper::PartsForeach(const XmlAsset& xml, pugi::xml_node list, PartsValues& partsValues) const {
    static constexpr const char* columns[12] = {"damage", "firerate", "range",   "accuracy",
                                                "recoil", "sighted",  "hipfire", "magazine",
                                                "reload", "weight",   "iron",    "copper"};
    ForEachRow(xml, list, partsValues.size(), [&](pugi::xml_node row, size_t k) {
        for (size_t c = 0; c < 12; ++c) {
            pugi::xml_attribute a = row.attribute(columns[c]);
            if (!a) xml.Fail(row, std::string("no attribute \"") + columns[c] + "\"");
            partsValues[k][c] = xml.ParseFloat(row, a);
        }
    });
}

void XmlHelper::RequiredForeach(const XmlAsset& xml, pugi::xml_node list,
                                PartsRequired& partsRequired) const {
    ForEachRow(xml, list, partsRequired.size(), [&](pugi::xml_node row, size_t k) {
        partsRequired[k][0] = xml.ParseInt(row, "num");
        partsRequired[k][1] = xml.ParseInt(row, "level");
    });
}

void XmlHelper::LoadXml_EventEffect(EventEffects& eventEffect, EventEffects& eventEffect2) const {
    XmlAsset xml(assetDir, "Event");
    pugi::xml_node root = xml.Root("Event");
    EventEffectForeach(xml, xml.Child(root, "Choice1"), eventEffect);
    EventEffectForeach(xml, xml.Child(root, "Choice2"), eventEffect2);
}

void XmlHelper::EventEffectForeach(const XmlAsset& xml, pugi::xml_node list, EventEffects& effects) const {
    ForEachRow(xml, list, effects.size(), [&](pugi::xml_node row, size_t k) {
        for (pugi::xml_attribute a : row.attributes()) effects[k].push_back(xml.ParseFloat(row, a));
    });
}

XmlHelper& XmlHelper::Instance() {
    return Game::Current().xmlHelper();
}

void XmlHelper::Bind(Game& game) {
    assetDir = game.platform().assetDir / "data";
    newGameSetting = &game.newGameSetting();
}

}  // namespace gunworks
