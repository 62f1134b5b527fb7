/*
 * Reads one language's texts from an XML asset into the string lists and writes them into the
 * labels that declare an entry. Text_Init drives it: GetLanguage picks the language, Read fills
 * the lists, FindFixedTexts walks the screens, FixedTextsWrite fills the Notice labels, and
 * templates come last. The table kLists ties the asset's list names to the fields, and both the
 * reading and the label lookups go through it. Bind supplies the settings, folder and scene that
 * Text_Init works on, but reads no text itself.
 */
#include "game/data/TextHelper.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "engine/console/Console.h"
#include "engine/format/Format.h"
#include "engine/layout/Binder.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Settings.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/TextEntry.h"
#include "engine/xml/XmlSource.h"
#include "game/data/XmlHelper.h"
#include "game/lifecycle/Game.h"

namespace gunworks {

// The opened asset and its chosen language element, shared with Sub_Read through source_ for the
// length of one Read. It holds a reference, so the XmlAsset must outlive it.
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

// The stored setting is 0 for Korean; any other number gives English. Once stored, it wins over
// the device's language, so a later change of locale has no effect. Without a settings store the
// choice is worked out on each call and kept nowhere. An unset systemLanguage is tested for
// because calling an empty std::function throws.
std::string TextHelper::GetLanguage() {
    if (!settings) return IsKorean(systemLanguage ? systemLanguage() : std::string()) ? "Korean" : "English";
    if (!settings->HasKey("language"))
        settings->SetInt("language", IsKorean(systemLanguage ? systemLanguage() : std::string()) ? 0 : 1);
    return settings->GetInt("language", 1) == 0 ? "Korean" : "English";
}

// The lists must be read before the labels are searched, because FindFixedTexts checks entry
// numbers against them and writes from them. With no screens set, FixedTexts keeps the labels it
// already holds and they are only rewritten.
void TextHelper::Text_Init() {
    Read("Language", GetLanguage());
    if (screens) {
        // The labels are found anew each time: a screen made since the last read gets its text too.
        FixedTexts.clear();
        // Cleared together with FixedTexts, since both are indexed by the same entry number and
        // hold plain pointers to labels from the last search.
        FixedTextCopies.clear();
        FindFixedTexts(*screens);
    }
    FixedTextsWrite();
    // A list entry made later from a template (a record, a goods entry) shows the language read now.
    if (templates) templates->ForEachTemplate([this](engine::Node& t) { WriteTemplateTexts(t); });
}

namespace {

// Each list of the text asset and the field it fills.
struct ListField {
    const char* name;
    // A pointer to member, so one constant table serves for filling a list and for looking it up
    // by name.
    std::vector<std::string> TextHelper::*field;
};
constexpr ListField kLists[] = {
    {"CoName", &TextHelper::String_CoName},
    {"ClientName", &TextHelper::String_ClientName},
    {"Notice", &TextHelper::String_Notice},
    {"Building", &TextHelper::String_BuildingName},
    {"Content", &TextHelper::String_Content},
    {"BuildingContent", &TextHelper::String_BuildingContent},
    {"Research", &TextHelper::String_ResearchName},
    {"ResearchContent", &TextHelper::String_ResearchContent},
    {"Gunparts", &TextHelper::String_GunParts},
    {"GunpartsDetail", &TextHelper::String_GunPartsDetail},
    {"GunpartsInfo", &TextHelper::String_GunPartsInfo},
    {"GunResearch", &TextHelper::String_GunResearch},
    {"GunResearchContent", &TextHelper::String_GunResearchContent},
    {"Event", &TextHelper::String_Event},
    {"EventChoice", &TextHelper::String_EventChoice},
    {"EventChoice2", &TextHelper::String_EventChoice2},
    {"Dialogue", &TextHelper::String_Dialogue},
    {"SceneDialogue", &TextHelper::String_SceneDialogue},
    {"PolicyType", &TextHelper::String_PolicyType},
    {"Policy", &TextHelper::String_Policy},
    {"PolicyContent", &TextHelper::String_PolicyContent},
    {"PolicyCondition", &TextHelper::String_PolicyCondition},
};

}  // namespace

void TextHelper::Read(const std::string& filepath, const std::string& language) {
    XmlAsset xml(assetDir, filepath);
    pugi::xml_node root = xml.Root("Language");
    Source source{xml, xml.Child(root, language.c_str())};
    // Points at a local, so it has to be reset on both ways out, including when a list fails to
    // read; otherwise it would dangle after the return.
    source_ = &source;
    try {
        for (const ListField& list : kLists) Sub_Read(list.name, this->*list.field);
    } catch (...) {
        source_ = nullptr;
        throw;
    }
    source_ = nullptr;
}

// An entry's number is its position among the element's children, so the order in the asset
// matters. A child without "con" gives an empty text and still takes its number.
void TextHelper::Sub_Read(const std::string& str, std::vector<std::string>& list) {
    list.clear();
    pugi::xml_node element = source_->xml.Child(source_->language, str.c_str());
    for (pugi::xml_node node : element.children())
        list.emplace_back(source_->xml.Element(node).attribute("con").value());
}

void TextHelper::FindFixedTexts(engine::Node& node) {
    // Skips the whole subtree, so no label under a destroyed node is collected or written.
    if (node.IsDestroyed()) return;
    const engine::TextEntry* t = node.Get<engine::TextEntry>();
    engine::Label* label = node.Get<engine::Label>();
    if (t && label) {
        const ListField* list = nullptr;
        for (const ListField& l : kLists)
            if (t->list == l.name) list = &l;
        auto fail = [&](const std::string& what) {
            throw engine::XmlError(
                t->file, t->line, node.Path(),
                "text-entry \"" + t->list + ":" + std::to_string(t->entry) + "\": " + what);
        };
        if (!list) fail("the text has no list of that name");
        const std::vector<std::string>& entries = this->*list->field;
        // A negative entry turns into a huge index here and so fails the range check below, as
        // does entry 3 in a list of three.
        const size_t i = static_cast<size_t>(t->entry);
        if (i >= entries.size())
            fail("the \"" + t->list + "\" list has no such entry (it holds " +
                 std::to_string(entries.size()) + ")");
        if (list->field != &TextHelper::String_Notice) {
            label->SetText(entries[i]);
        } else {
            // Slots grow to the highest entry met: if entry 3 comes first, the size becomes 4 with
            // 0 to 2 null. A second label for entry 3 goes to FixedTextCopies[3].
            if (FixedTexts.size() <= i) {
                FixedTexts.resize(i + 1, nullptr);
                FixedTextCopies.resize(i + 1);
            }
            if (!FixedTexts[i])
                FixedTexts[i] = label;
            else
                FixedTextCopies[i].push_back(label);
        }
    }
    for (auto& child : node.Children()) FindFixedTexts(*child);
}

void TextHelper::FixedTextsWrite() {
    for (size_t i = 0; i < FixedTexts.size(); ++i) {
        if (!FixedTexts[i]) continue;
        // Needed for labels put into FixedTexts by other means than FindFixedTexts, which has
        // already checked its own. For the same reason FixedTextCopies may be shorter than
        // FixedTexts.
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

void TextHelper::Bind(engine::Binder& b) {
    settings = &platform().settings;
    assetDir = platform().assetDir / "data";
    const std::string language = platform().systemLanguage;
    // The lambda keeps its own copy of the name and replaces the environment lookup set by
    // default.
    systemLanguage = [language] { return language; };

    screens = &platform().scene.Root();
    templates = &platform().scene;

    b.Console()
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

// Writes Notice entries directly too, as template labels are never put into FixedTexts.
void TextHelper::WriteTemplateTexts(engine::Node& node) {
    const engine::TextEntry* t = node.Get<engine::TextEntry>();
    engine::Label* label = node.Get<engine::Label>();
    if (t && label) {
        for (const ListField& l : kLists) {
            const std::vector<std::string>& entries = this->*l.field;
            if (t->list == l.name && t->entry >= 0 && static_cast<size_t>(t->entry) < entries.size())
                label->SetText(entries[static_cast<size_t>(t->entry)]);
        }
    }
    for (auto& child : node.Children()) WriteTemplateTexts(*child);
}

}  // namespace gunworks
