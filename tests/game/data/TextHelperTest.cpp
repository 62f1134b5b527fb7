/*
 * Checks how TextHelper settles on a language, reads the text lists for it and writes entries into
 * labels. Each test hands the helper a settings store in a throwaway directory, and the reading
 * tests then call Text_Init, which takes its language from the "language" setting: 0 is Korean, 1
 * is English. Changing that setting alone does not alter a list or label; the next Text_Init does.
 * The expected strings and list sizes come from the fixture folders, apart from the last test,
 * which reads the helper's default asset directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Settings.h"
#include "engine/widgets/Label.h"
#include "game/data/TextHelper.h"

namespace gunworks {
namespace {

// The macro has to expand to a string literal, because it is joined to the rest of the path by
// literal concatenation.
const std::filesystem::path kFixtures = GUNWORKS_TEST_DIR "/game/data/fixtures";

// Owns one settings file in a directory named after the object's own address, so two objects alive
// at once never share a file.
struct TempSettings {
    std::filesystem::path dir;
    std::unique_ptr<engine::SettingsStore> store;
    TempSettings() {
        dir = std::filesystem::temp_directory_path() /
              ("gunworks_text_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(dir);
        store = std::make_unique<engine::SettingsStore>(dir / "settings.json");
    }
    // Objects made in a loop can get the same address and so the same directory name. Removing the
    // directory keeps one case's stored language from reaching the next.
    ~TempSettings() { std::filesystem::remove_all(dir); }
};

TEST(TextHelperTest, FirstRunTakesTheSystemLanguage) {
    // The match is on the whole language code, not on its first letters: "ko" may end there or be
    // followed by "_", "-" or "@", while "kok_IN" and "kos_FM" count as English. The full name
    // matches only with its capital, so "korean" is English too.
    struct Case {
        const char* locale;
        int stored;
        const char* language;
    } cases[] = {{"ko_KR.UTF-8", 0, "Korean"}, {"ko", 0, "Korean"},     {"ko-KR", 0, "Korean"},
                 {"ko@euro", 0, "Korean"},     {"Korean", 0, "Korean"}, {"en_US.UTF-8", 1, "English"},
                 {"", 1, "English"},           {"C", 1, "English"},     {"kok_IN", 1, "English"},
                 {"kos_FM", 1, "English"},     {"korean", 1, "English"}};
    for (const Case& c : cases) {
        TempSettings s;
        TextHelper text;
        text.settings = s.store.get();
        text.systemLanguage = [&] { return std::string(c.locale); };
        EXPECT_EQ(text.GetLanguage(), c.language) << c.locale;
        // GetLanguage stores its choice as a side effect. The default of -1 tells a missing value
        // from a stored 0 or 1.
        EXPECT_EQ(s.store->GetInt("language", -1), c.stored) << c.locale;
        // Once stored, the device's language no longer matters.
        text.systemLanguage = [] { return std::string("ko_KR"); };
        EXPECT_EQ(text.GetLanguage(), c.language);
    }
    TempSettings s;
    // A stored number that is neither 0 nor 1 reads as English, and the Korean device is not
    // consulted again.
    s.store->SetInt("language", 5);
    TextHelper text;
    text.settings = s.store.get();
    text.systemLanguage = [] { return std::string("ko_KR"); };
    EXPECT_EQ(text.GetLanguage(), "English");
}

TEST(TextHelperTest, ReadsListsAndFixedLabels) {
    TempSettings s;
    s.store->SetInt("language", 1);
    engine::Node root;
    TextHelper text;
    text.settings = s.store.get();
    text.assetDir = kFixtures / "ok";
    auto& first = root.AddChild("a").Add<engine::Label>();
    auto& fourth = root.AddChild("b").Add<engine::Label>();
    // A slot's position is the index of its Notice entry: slot 0 shows "zero" and slot 3 shows
    // "three". Null slots are passed over.
    text.FixedTexts = {&first, nullptr, nullptr, &fourth};
    text.Text_Init();
    text.Text_Init();  // a second read replaces, it does not append
    EXPECT_EQ(text.String_CoName, (std::vector<std::string>{"Acme", "Rival & Co"}));
    // The entry without text still takes its place as an empty string, so the entries after it
    // keep their indices.
    EXPECT_EQ(text.String_Notice.size(), 4u);
    EXPECT_EQ(text.String_Notice[2], "");  // no "con"
    EXPECT_EQ(text.String_Content[4], "Difficulty");
    EXPECT_EQ(text.String_PolicyCondition, (std::vector<std::string>{"last"}));
    EXPECT_EQ(first.Text(), "zero");
    EXPECT_EQ(fourth.Text(), "<#FF4A4A>three</color>");

    s.store->SetInt("language", 0);
    // The Korean Notice list holds one entry, so a label left in slot 3 would make this read
    // throw.
    text.FixedTexts = {&first};
    text.Text_Init();
    EXPECT_EQ(text.String_CoName, (std::vector<std::string>{"한국 회사"}));
    // The English read left "last" here; a list with nothing in the new language is emptied, not
    // kept.
    EXPECT_TRUE(text.String_PolicyCondition.empty());
    EXPECT_EQ(first.Text(), "영");
}

// The labels a layout marks with a text entry get it on every read, found anew each time (a label
// made since the last read too); the Notice ones are the fixed labels. An entry the text lacks, or a
// list it does not have, is an error naming the layout line and the label.
TEST(TextHelperTest, LabelsNamingAnEntryShowItOnEveryRead) {
    TempSettings s;
    s.store->SetInt("language", 1);
    engine::Scene scene;
    engine::LayoutLoader(scene).LoadString(R"(<layout>
      <label name="A" text-entry="Notice:1"/>
      <node name="Panel"><label name="B" text-entry="Notice:1"/><label name="C" text-entry="Content:4"/></node>
      <template name="Row"><node name="Row"><label name="Mark" text-entry="Content:4" text="old"/></node></template>
    </layout>)",
                                           "screen.xml");
    TextHelper text;
    text.settings = s.store.get();
    text.assetDir = kFixtures / "ok";
    text.screens = &scene.Root();
    text.templates = &scene;
    auto label = [&](const char* path) { return scene.Find(path)->Get<engine::Label>(); };
    text.Text_Init();
    EXPECT_EQ(label("/A")->Text(), "one");
    // A copy made from a template after the read shows the entry, not the layout's placeholder.
    EXPECT_EQ(scene.Instantiate("Row", scene.Root()).FindDeep("Mark")->Get<engine::Label>()->Text(),
              "Difficulty");
    EXPECT_EQ(label("/Panel/B")->Text(), "one");
    EXPECT_EQ(label("/Panel/C")->Text(), "Difficulty");
    // The size is the highest Notice index named plus one, here 1 + 1. No label names Notice:0, so
    // that slot stays null, and Content labels take no slot.
    ASSERT_EQ(text.FixedTexts.size(), 2u);
    EXPECT_EQ(text.FixedTexts[0], nullptr);
    EXPECT_EQ(text.FixedTexts[1], label("/A"));
    // A and B both name Notice:1. The first one found takes the slot and the other is kept under
    // the same index here.
    EXPECT_EQ(text.FixedTextCopies[1], (std::vector<engine::Label*>{label("/Panel/B")}));

    engine::LayoutLoader(scene).LoadString(R"(<layout><label name="D" text-entry="Notice:3"/></layout>)",
                                           "later.xml");
    s.store->SetInt("language", 0);
    struct Case {
        const char* xml;
        const char* message;
    } faults[] = {
        {"<layout>\n<label name=\"E\" text-entry=\"Notice:4\"/></layout>",
         "late.xml:2: /E: text-entry \"Notice:4\": the \"Notice\" list has no such entry (it holds 1)"},
        {"<layout>\n\n<label name=\"E\" text-entry=\"Buildings:0\"/></layout>",
         "late.xml:3: /E: text-entry \"Buildings:0\": the text has no list of that name"},
    };
    for (const Case& c : faults) {
        // A new scene and helper for each case keep a faulty label from causing the next case's
        // error.
        engine::Scene broken;
        engine::LayoutLoader(broken).LoadString(c.xml, "late.xml");
        TextHelper other;
        other.settings = s.store.get();
        other.assetDir = kFixtures / "ok";
        other.screens = &broken.Root();
        try {
            other.Text_Init();
            ADD_FAILURE() << c.xml;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // The Korean Notice list has one entry only; in English the label made since the first read gets its own.
    EXPECT_THROW(text.Text_Init(), std::runtime_error);
    // The same helper recovers from the failed read once the language has enough entries again.
    s.store->SetInt("language", 1);
    text.Text_Init();
    EXPECT_EQ(label("/D")->Text(), "<#FF4A4A>three</color>");
    // D names Notice:3, so the slots now run from 0 to 3.
    EXPECT_EQ(text.FixedTexts.size(), 4u);
}

TEST(TextHelperTest, FaultsAreErrors) {
    TempSettings s;
    s.store->SetInt("language", 1);
    engine::Node root;
    TextHelper text;
    text.settings = s.store.get();
    text.assetDir = kFixtures / "ok";
    // More filled slots than "Notice" entries.
    std::vector<engine::Label*> slots(5, nullptr);
    // The English Notice list has four entries, so index 4 is the first one past its end. The
    // other slots are null and cannot be the cause.
    slots[4] = &root.AddChild("x").Add<engine::Label>();
    text.FixedTexts = slots;
    EXPECT_THROW(text.Text_Init(), std::runtime_error);
    // A language file missing its lists names the missing element.
    text.FixedTexts.clear();
    text.assetDir = kFixtures / "bad_value";
    try {
        text.Text_Init();
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        // Only parts of the message are compared: the missing element, and the path to the
        // language element that lacks it.
        EXPECT_NE(std::string(e.what()).find("<ClientName>"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("/Language/English[0]"), std::string::npos) << e.what();
    }
    s.store->SetInt("language", 0);
    EXPECT_THROW(text.Text_Init(), std::runtime_error);  // no Korean element
}

TEST(TextHelperTest, ShippedLanguageLoadsInBothLanguages) {
    // assetDir keeps its default here, so the test reads the real asset and is skipped when that
    // file is absent.
    TextHelper text;
    if (!std::filesystem::exists(text.assetDir / "Language.xml")) GTEST_SKIP() << "no language asset yet";
    TempSettings s;
    text.settings = s.store.get();
    for (int language : {0, 1}) {
        s.store->SetInt("language", language);
        text.Text_Init();
        // These are lower bounds, so added entries do not fail the test, while indices up to 15, 0
        // and 42 must exist in both languages.
        EXPECT_GE(text.String_CoName.size(), 16u);
        EXPECT_GE(text.String_Notice.size(), 1u);
        EXPECT_GE(text.String_Content.size(), 43u);
    }
}

}  // namespace
}  // namespace gunworks
