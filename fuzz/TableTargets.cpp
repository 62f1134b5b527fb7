// The four data tables, each read by the game's own loader from a file of its name.
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "engine/xml/XmlSource.h"
#include "fuzz/Targets.h"
#include "game/data/XmlHelper.h"

namespace gunworks::fuzz {

namespace fs = std::filesystem;

namespace {

// Bytes as the table NAME.xml of a data folder, read by `load`; a fault must be an XmlError.
template <class Load>
int FuzzTable(const uint8_t* data, size_t size, const char* name, Load&& load) {
    const fs::path dir = Scratch() / "tables";
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::ofstream(dir / (std::string(name) + ".xml"), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    XmlHelper xml;
    xml.assetDir = dir;
    try {
        load(xml);
    } catch (const engine::XmlError&) {
    }
    return 0;
}

}  // namespace

int FuzzTableBuildingPrice(const uint8_t* data, size_t size) {
    return FuzzTable(data, size, "BuildingPrice", [](const XmlHelper& xml) {
        XmlHelper::BuildingPrices prices{};
        xml.LoadXml_BuildingPrice(prices);
    });
}

int FuzzTableResearch(const uint8_t* data, size_t size) {
    return FuzzTable(data, size, "Research", [](const XmlHelper& xml) {
        XmlHelper::ResearchPrices prices{};
        XmlHelper::GunResearchPrices gunPrices{};
        xml.LoadXml_ResearchPrice(prices, gunPrices);
    });
}

int FuzzTableGunParts(const uint8_t* data, size_t size) {
    return FuzzTable(data, size, "GunParts", [](const XmlHelper& xml) {
        auto values = std::make_unique<XmlHelper::PartsValues>();
        auto required = std::make_unique<XmlHelper::PartsRequired>();
        xml.LoadXml_GunPartsInfoNew(*values, *required);
    });
}

// The events manager makes 20 empty lists per choice before it reads the table.
int FuzzTableEvent(const uint8_t* data, size_t size) {
    return FuzzTable(data, size, "Event", [](const XmlHelper& xml) {
        XmlHelper::EventEffects effects(20), effects2(20);
        xml.LoadXml_EventEffect(effects, effects2);
    });
}

}  // namespace gunworks::fuzz
