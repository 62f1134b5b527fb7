#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace gunworks {

class Game;
class NewGameSetting;

// One XML text asset, parsed, with what an error report needs: the file, and the line and element
// path of a node. The tables and text ship with the game, so a fault is a build fault: it throws
// std::runtime_error("FILE:LINE: /Root/List/row[3]: what").
class XmlAsset {
  public:
    XmlAsset(const std::filesystem::path& dir, const std::string& name);
    const pugi::xml_document& Document() const { return doc_; }
    // The root element of that name, else throws.
    pugi::xml_node Root(const char* name) const;
    // The first child element of that name, else throws.
    pugi::xml_node Child(pugi::xml_node parent, const char* name) const;
    // The node as an element (a comment, processing instruction or text node throws).
    pugi::xml_node Element(pugi::xml_node node) const;
    int32_t ParseInt(pugi::xml_node row, const char* attribute) const;
    float ParseFloat(pugi::xml_node row, pugi::xml_attribute attribute) const;
    [[noreturn]] void Fail(pugi::xml_node node, const std::string& what) const;

  private:
    std::string file_;
    std::string text_;
    pugi::xml_document doc_;
    int Line(ptrdiff_t offset) const;
    static std::string Path(pugi::xml_node node);
};

// Reads the four data tables into the arrays their owners allocate. Prices are scaled by the
// difficulty multipliers of the game at the moment they are read.
class XmlHelper {
  public:
    static XmlHelper& Instance();
    // The asset folder and the difficulty of the game.
    void Bind(Game& game);

    using BuildingPrices = std::array<std::array<int32_t, 7>, 8>;
    using ResearchPrices = std::array<int32_t, 36>;
    using GunResearchPrices = std::array<int32_t, 10>;
    using PartsValues = std::array<std::array<float, 12>, 120>;
    using PartsRequired = std::array<std::array<int32_t, 2>, 120>;
    using EventEffects = std::vector<std::vector<float>>;

    std::filesystem::path assetDir = GUNWORKS_ASSET_DIR "/data";
    // Where the multipliers come from; without it every multiplier is 1.
    const NewGameSetting* newGameSetting = nullptr;

    void LoadXml_BuildingPrice(BuildingPrices& prices) const;
    void LoadXml_ResearchPrice(ResearchPrices& prices, GunResearchPrices& gunprices) const;
    void LoadXml_GunPartsInfoNew(PartsValues& partsValues, PartsRequired& partsRequired) const;
    // Appends each row's attributes, in document order, to the list of its event.
    void LoadXml_EventEffect(EventEffects& eventEffect, EventEffects& eventEffect2) const;

    // A price as read, scaled: the nearest integer (halves to even) of float(value) x multiplier.
    static int32_t ScalePrice(int32_t value, float multiplier);

  private:
    void PartsForeach(const XmlAsset& xml, pugi::xml_node list, PartsValues& partsValues) const;
    void RequiredForeach(const XmlAsset& xml, pugi::xml_node list, PartsRequired& partsRequired) const;
    void EventEffectForeach(const XmlAsset& xml, pugi::xml_node list, EventEffects& effects) const;
};

}  // namespace gunworks
