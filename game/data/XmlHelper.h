#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/xml/XmlSource.h"
#include "game/lifecycle/Manager.h"

namespace gunworks {

class NewGameSetting;

// One XML text asset of the data folder ("BuildingPrice" is DIR/BuildingPrice.xml), parsed with its
// comments, so a comment among a table's rows is reported rather than skipped. The tables and text
// ship with the game, so a fault is a build fault: it throws engine::XmlError
// ("FILE:LINE: /Root/List[0]/row[3]: what").
class XmlAsset : public engine::XmlSource {
  public:
    XmlAsset(const std::filesystem::path& dir, const std::string& name);
};

// Reads the four data tables into the arrays their owners allocate. Prices are scaled by the
// difficulty multipliers of the game at the moment they are read.
class XmlHelper : public Manager<XmlHelper> {
  public:
    // The asset folder of the game.
    void Bind(engine::Binder& b) override;

    using BuildingPrices = std::array<std::array<int32_t, 7>, 8>;
    using ResearchPrices = std::array<int32_t, 36>;
    using GunResearchPrices = std::array<int32_t, 10>;
    using PartsValues = std::array<std::array<float, 12>, 120>;
    using PartsRequired = std::array<std::array<int32_t, 2>, 120>;
    using EventEffects = std::vector<std::vector<float>>;

    std::filesystem::path assetDir = GUNWORKS_ASSET_DIR "/data";

    void LoadXml_BuildingPrice(BuildingPrices& prices) const;
    void LoadXml_ResearchPrice(ResearchPrices& prices, GunResearchPrices& gunprices) const;
    void LoadXml_GunPartsInfoNew(PartsValues& partsValues, PartsRequired& partsRequired) const;
    // Appends each row's attributes, in document order, to the list of its event.
    void LoadXml_EventEffect(EventEffects& eventEffect, EventEffects& eventEffect2) const;

    // A price as read, scaled: the nearest integer (halves to even) of float(value) x multiplier.
    static int32_t ScalePrice(int32_t value, float multiplier);
    // The running game's difficulty multiplier; 1 when no game runs (the data check, the table tests).
    static float Difficulty(float NewGameSetting::*multiplier);

  private:
    void PartsForeach(const XmlAsset& xml, pugi::xml_node list, PartsValues& partsValues) const;
    void RequiredForeach(const XmlAsset& xml, pugi::xml_node list, PartsRequired& partsRequired) const;
    void EventEffectForeach(const XmlAsset& xml, pugi::xml_node list, EventEffects& effects) const;
};

}  // namespace gunworks
