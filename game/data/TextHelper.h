#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/lifecycle/Manager.h"

namespace engine {
class Scene;
class Label;
class Node;
class SettingsStore;
}  // namespace engine

namespace gunworks {

// All display text of the game, for the chosen language, read from the "Language" text asset.
// Every other manager takes its text from these lists by entry number.
class TextHelper : public Manager<TextHelper> {
  public:
    // The settings, the asset folder, the device's language and the game's screens; registers the
    // lists with the console.
    void Bind(engine::Binder& b) override;

    std::vector<std::string> String_CoName;
    std::vector<std::string> String_ClientName;
    std::vector<std::string> String_Notice;
    std::vector<std::string> String_BuildingName;
    std::vector<std::string> String_Content;
    std::vector<std::string> String_BuildingContent;
    std::vector<std::string> String_ResearchName;
    std::vector<std::string> String_ResearchContent;
    std::vector<std::string> String_GunParts;
    std::vector<std::string> String_GunPartsDetail;
    std::vector<std::string> String_GunPartsInfo;
    std::vector<std::string> String_GunResearch;
    std::vector<std::string> String_GunResearchContent;
    std::vector<std::string> String_Event;
    std::vector<std::string> String_EventChoice;
    std::vector<std::string> String_EventChoice2;
    std::vector<std::string> String_Dialogue;
    std::vector<std::string> String_SceneDialogue;
    std::vector<std::string> String_PolicyType;
    std::vector<std::string> String_Policy;
    std::vector<std::string> String_PolicyContent;
    std::vector<std::string> String_PolicyCondition;

    // Label i shows entry i of String_Notice; empty slots are skipped.
    std::vector<engine::Label*> FixedTexts;
    // Further labels showing entry i, beside FixedTexts[i] (the same word on two screens).
    std::vector<std::vector<engine::Label*>> FixedTextCopies;
    // The screens whose labels declare the entry they show (text-entry="Notice:3" in a layout): each
    // Text_Init fills FixedTexts from the Notice ones and writes the others' lists straight away.
    engine::Node* screens = nullptr;
    // The scene whose templates' labels are written too, so an entry made from one later shows the
    // language of the last read.
    engine::Scene* templates = nullptr;

  private:
    // Writes the declared entries into a template's labels (an entry the list lacks is left alone:
    // the screens' check reports it when a copy is made and found).
    void WriteTemplateTexts(engine::Node& node);

  public:
    engine::SettingsStore* settings = nullptr;
    // Where the text asset lives.
    std::filesystem::path assetDir = GUNWORKS_ASSET_DIR "/data";
    // The device's language ("ko_KR.UTF-8", "en_US", ...); by default from the environment.
    std::function<std::string()> systemLanguage = SystemLanguage;

    // "Korean" or "English"; on first use stores the "language" setting from the device's language.
    std::string GetLanguage();
    // Reads all lists for GetLanguage() and writes the fixed labels. A malformed asset, or a label
    // naming an entry the text does not have, throws std::runtime_error naming the file, line and path.
    void Text_Init();

    // LC_ALL, then LC_MESSAGES, then LANG, the first that is set and not empty.
    static std::string SystemLanguage();
    // "Korean", or a Korean locale: "ko" alone or before `_`, `-`, `.` or `@` ("kok_IN" is Konkani).
    static bool IsKorean(const std::string& locale);

  private:
    struct Source;
    void Read(const std::string& filepath, const std::string& language);
    void Sub_Read(const std::string& str, std::vector<std::string>& list);
    void FindFixedTexts(engine::Node& node);
    void FixedTextsWrite();

    const Source* source_ = nullptr;
};

}  // namespace gunworks
