#include "game/data/TextHelper.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "engine/console/Console.h"
#include "engine/format/Format.h"
#include "engine/scene/Node.h"
#include "engine/storage/Settings.h"
#include "engine/widgets/Label.h"
#include "game/data/XmlHelper.h"
#include "game/lifecycle/Game.h"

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
    // A language name ("Korean") or a locale, read by the same rule the number formats use.
    return locale == "Korean" || engine::CultureFromLocaleName(locale) == engine::Culture::Korean;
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
        if (i < FixedTextCopies.size())
            for (engine::Label* copy : FixedTextCopies[i])
                if (copy) copy->SetText(String_Notice[i]);
    }
}

TextHelper& TextHelper::Instance() {
    return Game::Current().textHelper();
}

void TextHelper::Bind(Game& game, engine::Console& console) {
    settings = &game.platform().settings;
    assetDir = game.platform().assetDir / "data";
    const std::string language = game.platform().systemLanguage;
    systemLanguage = [language] { return language; };

    FixedTexts.clear();
    FixedTextCopies.clear();
    for (const Game::FixedTextSlot& s : Game::FixedTextSlots()) {
        const size_t slot = static_cast<size_t>(s.slot);
        if (FixedTexts.size() <= slot) {
            FixedTexts.resize(slot + 1, nullptr);
            FixedTextCopies.resize(slot + 1);
        }
        for (const std::string& path : s.labels) {
            engine::Label* label = game.Need(path).Get<engine::Label>();
            if (!label) throw std::runtime_error("layout: " + path + " is not a label");
            if (!FixedTexts[slot])
                FixedTexts[slot] = label;
            else
                FixedTextCopies[slot].push_back(label);
        }
    }

    console.Class("TextHelper")
        .Field("String_CoName", String_CoName)
        .Field("String_ClientName", String_ClientName)
        .Field("String_Notice", String_Notice)
        .Field("String_BuildingName", String_BuildingName)
        .Field("String_Content", String_Content)
        .Field("String_BuildingContent", String_BuildingContent)
        .Field("String_ResearchName", String_ResearchName)
        .Field("String_ResearchContent", String_ResearchContent)
        .Field("String_GunParts", String_GunParts)
        .Field("String_GunPartsDetail", String_GunPartsDetail)
        .Field("String_GunPartsInfo", String_GunPartsInfo)
        .Field("String_GunResearch", String_GunResearch)
        .Field("String_GunResearchContent", String_GunResearchContent)
        .Field("String_Event", String_Event)
        .Field("String_EventChoice", String_EventChoice)
        .Field("String_EventChoice2", String_EventChoice2)
        .Field("String_Dialogue", String_Dialogue)
        .Field("String_SceneDialogue", String_SceneDialogue)
        .Field("String_PolicyType", String_PolicyType)
        .Field("String_Policy", String_Policy)
        .Field("String_PolicyContent", String_PolicyContent)
        .Field("String_PolicyCondition", String_PolicyCondition)
        .Field("FixedTexts", FixedTexts)
        .Operation("GetLanguage", [this] { return GetLanguage(); })
        .Operation("Text_Init", [this] { Text_Init(); });
}

}  // namespace gunworks
