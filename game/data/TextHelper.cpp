#include "game/data/TextHelper.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "engine/storage/Settings.h"
#include "engine/widgets/Label.h"
#include "game/data/XmlHelper.h"

namespace gunworks {

struct TextHelper::Source {
    const XmlAsset& xml;
    pugi::xml_node language;
};

std::string TextHelper::SystemLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return {};
}

bool TextHelper::IsKorean(const std::string& locale) {
    return locale.rfind("ko", 0) == 0;
}

std::string TextHelper::GetLanguage() {
    if (!settings) return IsKorean(systemLanguage ? systemLanguage() : std::string()) ? "Korean" : "English";
    if (!settings->HasKey("language"))
        settings->SetInt("language", IsKorean(systemLanguage ? systemLanguage() : std::string()) ? 0 : 1);
    return settings->GetInt("language", 1) == 0 ? "Korean" : "English";
}

void TextHelper::Text_Init() {
    Read("Language", GetLanguage());
    FixedTextsWrite();
}

void TextHelper::Read(const std::string& filepath, const std::string& language) {
    XmlAsset xml(assetDir, filepath);
    pugi::xml_node root = xml.Root("Language");
    Source source{xml, xml.Child(root, language.c_str())};
    source_ = &source;
    struct List {
        const char* name;
        std::vector<std::string>& field;
    };
    const List lists[] = {
        {"CoName", String_CoName},
        {"ClientName", String_ClientName},
        {"Notice", String_Notice},
        {"Building", String_BuildingName},
        {"Content", String_Content},
        {"BuildingContent", String_BuildingContent},
        {"Research", String_ResearchName},
        {"ResearchContent", String_ResearchContent},
        {"Gunparts", String_GunParts},
        {"GunpartsDetail", String_GunPartsDetail},
        {"GunpartsInfo", String_GunPartsInfo},
        {"GunResearch", String_GunResearch},
        {"GunResearchContent", String_GunResearchContent},
        {"Event", String_Event},
        {"EventChoice", String_EventChoice},
        {"EventChoice2", String_EventChoice2},
        {"Dialogue", String_Dialogue},
        {"SceneDialogue", String_SceneDialogue},
        {"PolicyType", String_PolicyType},
        {"Policy", String_Policy},
        {"PolicyContent", String_PolicyContent},
        {"PolicyCondition", String_PolicyCondition},
    };
    try {
        for (const List& list : lists) Sub_Read(list.name, list.field);
    } catch (...) {
        source_ = nullptr;
        throw;
    }
    source_ = nullptr;
}

void TextHelper::Sub_Read(const std::string& str, std::vector<std::string>& list) {
    list.clear();
    pugi::xml_node element = source_->xml.Child(source_->language, str.c_str());
    for (pugi::xml_node node : element.children())
        list.emplace_back(source_->xml.Element(node).attribute("con").value());
}

void TextHelper::FixedTextsWrite() {
    for (size_t i = 0; i < FixedTexts.size(); ++i) {
        if (!FixedTexts[i]) continue;
        if (i >= String_Notice.size())
            throw std::runtime_error("Language: fixed label " + std::to_string(i) +
                                     " has no \"Notice\" entry (" + std::to_string(String_Notice.size()) +
                                     " entries)");
        FixedTexts[i]->SetText(String_Notice[i]);
    }
}

}  // namespace gunworks
