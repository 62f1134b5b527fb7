/*
 * Loads the numeric game tables from XML assets into containers supplied by the caller. Each
 * loader opens its asset, finds a named list and hands it to ForEachRow, which turns a row's
 * position into its table index and rejects surplus rows. Building and research prices pass
 * through ScalePrice with a difficulty multiplier, while gun parts and event effects are stored as
 * read. A fault throws part way, so the rows before it are already written.
 */
#include "game/data/XmlHelper.h"

#include "engine/console/Console.h"
#include "engine/format/Numbers.h"
#include "engine/layout/Binder.h"
#include "game/lifecycle/Game.h"
#include "game/newgame/NewGameSetting.h"

namespace gunworks {

// pugixml drops comments and processing instructions by default. Keeping them lets Element report
// one that stands among the rows.
XmlAsset::XmlAsset(const std::filesystem::path& dir, const std::string& name)
    : XmlSource(dir / (name + ".xml"), {}, pugi::parse_default | pugi::parse_comments | pugi::parse_pi) {}

// A price of 5 at multiplier 0.5 gives 2.5 and becomes 2, while 7 gives 3.5 and becomes 4.
int32_t XmlHelper::ScalePrice(int32_t value, float multiplier) {
    return engine::RoundHalfEven(static_cast<float>(value) * multiplier);
}

namespace {

// Visits the list's children as rows 0, 1, ...; a row past `capacity` is an error.
template <class F>
void ForEachRow(const XmlAsset& xml, pugi::xml_node list, size_t capacity, F&& fill) {
    // Fewer rows than the capacity are accepted, and the slots left over keep their former values.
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
    // The order here is the column index in the price table: stone is 0 and money is 6.
    static constexpr const char* columns[7] = {"stone", "coal",     "copper", "iron",
                                               "food",  "research", "money"};
    const float multiplier = Difficulty(&NewGameSetting::difficulty_BuildingPrice);
    XmlAsset xml(assetDir, "BuildingPrice");
    pugi::xml_node list = xml.Child(xml.Root("BuildingPrice"), "Normal");
    ForEachRow(xml, list, prices.size(), [&](pugi::xml_node row, size_t k) {
        for (size_t c = 0; c < 7; ++c) prices[k][c] = ScalePrice(xml.ParseInt(row, columns[c]), multiplier);
    });
}

void XmlHelper::LoadXml_ResearchPrice(ResearchPrices& prices, GunResearchPrices& gunprices) const {
    const float multiplier = Difficulty(&NewGameSetting::difficulty_ResearchPrice);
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
            // pugixml returns an empty handle for a missing attribute, not an error, and
            // ParseFloat is given only the handle, so the missing name is reported here.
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

// The number of attributes may differ from row to row, and their names are ignored. Values are
// appended, so reading into lists that already hold effects would add to them. The outer vector
// must be sized beforehand: with an empty one the first row fails.
void XmlHelper::EventEffectForeach(const XmlAsset& xml, pugi::xml_node list, EventEffects& effects) const {
    ForEachRow(xml, list, effects.size(), [&](pugi::xml_node row, size_t k) {
        for (pugi::xml_attribute a : row.attributes()) effects[k].push_back(xml.ParseFloat(row, a));
    });
}

// Takes a pointer to the multiplier's field so that each loader can name its own. The settings
// instance is touched only while a game exists.
float XmlHelper::Difficulty(float NewGameSetting::*multiplier) {
    return Game::Exists() ? NewGameSetting::Instance().*multiplier : 1.0f;
}

void XmlHelper::Bind(engine::Binder& b) {
    assetDir = platform().assetDir / "data";
    b.Console()
        .ReadOnly("assetDir", [this] { return assetDir.string(); })
        .Operation("ScalePrice",
                   [](int32_t value, float multiplier) { return ScalePrice(value, multiplier); });
}

}  // namespace gunworks
