/*
 * Runs the new-game page, from its sliders to the first map of a started game. Bind finds the
 * widgets, records the layout of the rows and attaches the handlers; GameSettingShow then fills
 * the page with defaults each time it is called. Slider positions become price multipliers through
 * SlideValueModify, and those feed the total percentage shown on the page. GameStartPopUp checks
 * the name and asks before replacing a running game, and GameStart reads the page, stores the
 * difficulty in the public fields and builds the new game. Those fields keep the started game's
 * values while the sliders move on.
 */
#include "game/newgame/NewGameSetting.h"

#include <algorithm>

#include "engine/console/Console.h"
#include "engine/core/Clock.h"
#include "engine/format/Format.h"
#include "engine/format/Numbers.h"
#include "engine/layout/Binder.h"
#include "engine/scene/Node.h"
#include "engine/storage/Settings.h"
#include "engine/text/Utf8.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/TextInput.h"
#include "engine/widgets/Toggle.h"
#include "game/buildings/BuildHelper.h"
#include "game/data/TextHelper.h"
#include "game/dialogue/Talker.h"
#include "game/journal/JournalHelper.h"
#include "game/ledger/PlayerHelper.h"
#include "game/lifecycle/Game.h"
#include "game/lifecycle/Main.h"
#include "game/map/RandomGeneration.h"
#include "game/rivals/RivalHelper.h"
#include "game/ui/ButtonHelper.h"

namespace gunworks {

// Only spaces are judged here; any other character comes back unchanged. The index counts
// characters, not bytes. A space at index 19 is refused because it would be the last character of
// a name of full length.
char32_t NewGameSetting::MyValidate(const std::string& input, char32_t charToValidate, size_t index) {
    if (charToValidate != U' ') return charToValidate;
    // No space first or last, and never two in a row.
    if (index == 0 || index == static_cast<size_t>(maxNameLength - 1)) return 0;
    // Decoding makes one element per character, so index also points at the right place in names
    // with multi-byte characters.
    const std::u32string text = engine::utf8::Decode(input);
    // The index is at least 1 here, so the subtraction cannot wrap. An index beyond the end of the
    // text finds no neighbour and the space is accepted.
    if (index - 1 < text.size() && text[index - 1] == U' ') return 0;
    return charToValidate;
}

// Replays the text one character at a time through MyValidate, with the name kept so far as the
// input. For "  A  B " the leading spaces are refused at index 0, the second inner space is
// refused after the first, and the last one is trimmed, which leaves "A B".
std::string NewGameSetting::NameAsTyped(std::string_view text) {
    std::u32string name;
    for (char32_t c : engine::utf8::Decode(text)) {
        if (c == U'\n' || c == U'\r' || c == U'\t') continue;
        // The limit counts characters that were kept, so refused spaces and dropped line breaks
        // use up none of it.
        if (name.size() >= static_cast<size_t>(maxNameLength)) break;
        const char32_t accepted = MyValidate(engine::utf8::Encode(name), c, name.size());
        if (accepted) name.push_back(accepted);
    }
    while (!name.empty() && name.back() == U' ') name.pop_back();
    return engine::utf8::Encode(name);
}

// Two straight lines meet at multiplier 1 in the middle: the lower half runs from minBuildCost to
// 1, the upper half from 1 to maxBuildCost. On 1..15 the middle is 8, so 1 gives 0.5, 8 gives 1
// and 15 gives 3. On -71..89 the middle is 9, and a step is worth 0.00625 below it and 0.025 above
// it.
float NewGameSetting::SlideValueModify(float value, float minimum, float maximum) {
    const float m = static_cast<float>(engine::Truncate(GetMedium(minimum, maximum)));
    if (value < m) return 1.0f + (value - m) * (1.0f - minBuildCost) / (m - minimum);
    if (value > m) return 1.0f + (value - m) * (maxBuildCost - 1.0f) / (maximum - m);
    return 1.0f;
}

// Multipliers of 1, map size 1 and three rivals give 200 - 100 = 100. After maxDifficultyModify, a
// rise of 1.0 in b, r or g adds 50 points and in p adds 25. With map size 1, presets 0 to 3 come
// to about 81, 100, 194 and 267.
float NewGameSetting::GetTotalDifficulty(float b, float r, float g, float p, float mapSize, float rivals) {
    float t = 200.0f + maxDifficultyModify * (200.0f * (b - 1.0f) + 200.0f * (r - 1.0f) +
                                              200.0f * (g - 1.0f) + 100.0f * (p - 1.0f));
    // The exact comparisons work because WireControls limits both sliders to whole numbers. Map
    // size 1 and three rivals match no case and add nothing, and neither does a value between the
    // steps.
    if (mapSize == 0.0f)
        t += 37.5f;
    else if (mapSize == 2.0f)
        t -= 6.25f;
    if (rivals == 1.0f)
        t -= 12.5f;
    else if (rivals == 2.0f)
        t -= 6.25f;
    else if (rivals == 4.0f)
        t += 25.0f;
    else if (rivals == 5.0f)
        t += 50.0f;
    t -= 100.0f;
    // The floor is reachable: all multipliers at 0.5, map size 2 and one rival give 200 - 87.5 -
    // 6.25 - 12.5 - 100 = -6.25, which becomes 1. There is no upper limit here.
    return t < 1.0f ? 1.0f : t;
}

float NewGameSetting::GetMedium(const engine::Slider& slider) const {
    return GetMedium(slider.MinValue(), slider.MaxValue());
}

float NewGameSetting::SlideValueModify(float value, const engine::Slider& slider) const {
    return SlideValueModify(value, slider.MinValue(), slider.MaxValue());
}

// Works from the sliders as they stand now, unlike the field totalDifficulty, which GameStart
// sets. A missing slider counts as its neutral value (multiplier 1, map size 1, three rivals), so
// a page without sliders gives 100.
float NewGameSetting::GetTotalDifficulty() const {
    auto modify = [&](const engine::Slider* s) { return s ? SlideValueModify(s->Value(), *s) : 1.0f; };
    return GetTotalDifficulty(modify(buildcost_slider), modify(researchcost_slider),
                              modify(gunpartscost_slider), modify(rivalpower_slider),
                              mapsize_slider ? mapsize_slider->Value() : 1.0f,
                              numberofrivals_slider ? numberofrivals_slider->Value() : 3.0f);
}

// The low half of the tick count is reread as a signed number, so the text may be negative: low
// bits of 0xFFFFFFFF give "-1". Without a clock the text is "0".
std::string NewGameSetting::ClockSeedText() const {
    const int64_t ticks = clock ? clock->NowTicks() : 0;
    return std::to_string(static_cast<int32_t>(static_cast<uint32_t>(ticks & 0xFFFFFFFF)));
}

// A text table with fewer than five entries leaves the label empty instead of reading past its
// end.
std::string NewGameSetting::DifficultyText() const {
    const std::vector<std::string>& content = TextHelper::Instance().String_Content;
    const std::string label = content.size() > 4 ? content[4] : std::string();
    return " " + label + " : " + engine::FormatFixed(GetTotalDifficulty(), 0) + "%";
}

// Computes the total afresh from all sliders, so any handler may call it in any order. It changes
// only the label, not the stored difficulty.
void NewGameSetting::SetTextTotalDifficulty() {
    if (difficulty_show) difficulty_show->SetText(DifficultyText());
}

// Shows the multiplier as a percentage, so 15 on a 1..15 slider reads "300%". The total is
// refreshed even when this row's label or slider is missing.
void NewGameSetting::CostText(engine::Label* show, engine::Slider* slider, float value) {
    if (show && slider)
        show->SetText(engine::FormatFixed(SlideValueModify(value, *slider) * 100.0f, 0) + "%");
    SetTextTotalDifficulty();
}

// The argument is ignored because the total reads the map slider itself; a call from the console
// with another number only refreshes the text.
void NewGameSetting::MapSizeDifficulty(float) {
    SetTextTotalDifficulty();
}
// As with the three handlers below, the value decides only the row's percentage. The total comes
// from the slider's own position, so calling this by hand moves no slider.
void NewGameSetting::BuildCostDifficulty(float value) {
    CostText(buildcost_show, buildcost_slider, value);
}
void NewGameSetting::ResearchCostDifficulty(float value) {
    CostText(researchcost_show, researchcost_slider, value);
}
void NewGameSetting::GunPartsCostDifficulty(float value) {
    CostText(gunpartscost_show, gunpartscost_slider, value);
}
void NewGameSetting::RivalPowerDifficulty(float value) {
    CostText(rivalpower_show, rivalpower_slider, value);
}

void NewGameSetting::WireControls() {
    // Both loops set ranges before this method attaches its handlers. The ranges have to be in
    // place before any multiplier is computed, since SlideValueModify takes its middle and slopes
    // from them.
    for (engine::Slider* s : {buildcost_slider, gunpartscost_slider}) {
        if (!s) continue;
        s->SetWholeNumbers(true);
        s->SetRange(fineSliderMin, fineSliderMax);
    }
    for (engine::Slider* s : {researchcost_slider, rivalpower_slider}) {
        if (!s) continue;
        s->SetWholeNumbers(true);
        s->SetRange(costSliderMin, costSliderMax);
    }
    if (mapsize_slider) {
        mapsize_slider->SetWholeNumbers(true);
        // GameStart turns 0, 1 and 2 into the small, medium and large map, and GetTotalDifficulty
        // tests for the same numbers, so a wider range needs changes in both.
        mapsize_slider->SetRange(0.0f, 2.0f);
        mapsize_slider->onValueChanged.AddListener([this](float v) { MapSizeDifficulty(v); });
    }
    if (numberofrivals_slider) {
        numberofrivals_slider->SetWholeNumbers(true);
        // GetTotalDifficulty has an adjustment for each count in this range except 3, the neutral
        // one.
        numberofrivals_slider->SetRange(1.0f, 5.0f);
        numberofrivals_slider->onValueChanged.AddListener([this](float) { SetTextTotalDifficulty(); });
    }
    if (buildcost_slider)
        buildcost_slider->onValueChanged.AddListener([this](float v) { BuildCostDifficulty(v); });
    if (researchcost_slider)
        researchcost_slider->onValueChanged.AddListener([this](float v) { ResearchCostDifficulty(v); });
    if (gunpartscost_slider)
        gunpartscost_slider->onValueChanged.AddListener([this](float v) { GunPartsCostDifficulty(v); });
    if (rivalpower_slider)
        rivalpower_slider->onValueChanged.AddListener([this](float v) { RivalPowerDifficulty(v); });
    // The index is captured by value, so each toggle reports its own number. The new state is not
    // passed on because Diffiuclty_Set reads it from the toggle.
    for (int32_t i = 0; i < 4; ++i)
        if (difficultyToggles[i])
            difficultyToggles[i]->onValueChanged.AddListener([this, i](bool) { Diffiuclty_Set(i); });
    if (seed_input) {
        seed_input->contentType = engine::TextInput::ContentType::Integer;
        seed_input->onEndEdit.AddListener([this](const std::string&) { SeedInputEnd(); });
    }
}

bool NewGameSetting::GameInProgress() const {
    // A lost or won game is over: a new one replaces it without asking.
    const JournalHelper& journal = JournalHelper::Instance();
    // Without a map there is nothing to replace, so GameStartPopUp then starts at once instead of
    // asking.
    return RandomGeneration::Instance().buildingMap.has_value() && !journal.gameOver && !journal.gameWin;
}

void NewGameSetting::Start() {
    if (!corporationName_Input) return;
    corporationName_Input->characterLimit = maxNameLength;
    // The input hands over the index before the character, while MyValidate takes the character
    // first; the lambda swaps them.
    corporationName_Input->validator = [](const std::string& text, size_t index, char32_t c) {
        return MyValidate(text, c, index);
    };
}

// The labels take entries 39 to 42 in the order Bind collected them, and a missing entry clears
// its label. Since the texts are read again on each call, it can be repeated after String_Content
// changes.
void NewGameSetting::Text_Init() {
    for (size_t i = 0; i < difficultyContentTexts.size(); ++i) {
        if (!difficultyContentTexts[i]) continue;
        const size_t entry = 39 + i;
        const std::vector<std::string>& content = TextHelper::Instance().String_Content;
        difficultyContentTexts[i]->SetText(entry < content.size() ? content[entry] : std::string());
    }
    SetTextTotalDifficulty();
}

// Reacts to a preset being switched on as well as off, and reads the toggle to tell which.
// Switching on clears the others and moves the rival and cost sliders; map size is left alone.
// Numbers outside 0..3 and missing toggles are ignored.
void NewGameSetting::Diffiuclty_Set(int32_t num) {
    if (num < 0 || num > 3 || !difficultyToggles[num]) return;
    engine::Toggle& toggle = *difficultyToggles[num];
    if (toggle.IsOn()) {
        // Switching another preset off runs this method again for that one. Its else branch finds
        // this toggle on and does nothing more to the toggles, so the recursion ends there.
        for (int32_t i = 0; i < 4; ++i)
            if (i != num && difficultyToggles[i]) difficultyToggles[i]->Set(false);
        // Preset 1 (and any other number) puts every slider at its middle.
        auto middle = [this](const engine::Slider& s) {
            // Truncated the same way as in SlideValueModify, so the slider lands exactly on
            // multiplier 1: position 8 on 1..15, 9 on -71..89, and three rivals on 1..5.
            return static_cast<float>(engine::Truncate(GetMedium(s)));
        };
        auto set = [&](engine::Slider* s, float value) {
            if (s) s->Set(num == 0 || num == 2 || num == 3 ? value : middle(*s));
        };
        // For preset 1 the two values computed here are not used, because the lambda above picks
        // each slider's middle instead.
        const float rivals = num == 0 ? 2.0f : num == 2 ? 4.0f : 5.0f;
        const float cost = num == 0 ? 6.0f : num == 2 ? 11.0f : 13.0f;
        set(numberofrivals_slider, rivals);
        for (engine::Slider* s :
             {buildcost_slider, researchcost_slider, gunpartscost_slider, rivalpower_slider})
            set(s, cost);
    } else {
        // The toggle has just gone off. If no other is on, the user clicked the selected preset;
        // setting it on again runs the first branch, which also puts the sliders back to that
        // preset's values.
        bool any = false;
        for (engine::Toggle* t : difficultyToggles) any = any || (t && t->IsOn());
        // One preset is always selected.
        if (!any) toggle.Set(true);
    }
    SetTextTotalDifficulty();
}

void NewGameSetting::ButtonLogoChange(bool forward) {
    const std::vector<std::string>& logos = PlayerHelper::Instance().Logos;
    // The signed count lets the backward step test for a number below 0. With no logos the method
    // stops before anything is indexed.
    const int32_t count = static_cast<int32_t>(logos.size());
    if (count == 0) return;
    // Wraps at both ends: with 5 logos, forward from 4 goes to 0 and backward from 0 goes to 4.
    logoNum =
        forward ? (logoNum + 1 >= count ? 0 : logoNum + 1) : (logoNum - 1 < 0 ? count - 1 : logoNum - 1);
    if (corporateLogo_Show) corporateLogo_Show->sprite = logos[logoNum];
}

// Puts the page back to its defaults but leaves the seed and the tutorial choice as they are.
// GameSettingShow calls it to open the page and GameStart calls it once the choices have been
// used.
void NewGameSetting::OptionReset() {
    if (mapsize_slider) mapsize_slider->Set(engine::Truncate(GetMedium(*mapsize_slider)));
    // Preset 1's values apply also when it was on already: its handler runs only on a change, and
    // sliders moved by hand leave it on.
    if (difficultyToggles[1]) {
        // Has to be read before Set, after which the toggle is on either way. If it was off, Set
        // already runs the handler and a direct call would apply the preset twice.
        const bool wasOn = difficultyToggles[1]->IsOn();
        difficultyToggles[1]->Set(true);
        if (wasOn) Diffiuclty_Set(1);
    }
    if (corporationName_Input)
        corporationName_Input->Set(settings && settings->HasKey("lastWrittenName")
                                       ? NameAsTyped(settings->GetString("lastWrittenName"))
                                       : std::string());
    // The index goes back to 0 even when there are no logos to show, so it agrees with the picture
    // set below.
    logoNum = 0;
    const std::vector<std::string>& logos = PlayerHelper::Instance().Logos;
    if (corporateLogo_Show && !logos.empty()) corporateLogo_Show->sprite = logos[0];
    SetTextTotalDifficulty();
}

void NewGameSetting::GameSettingShow() {
    // Each showing offers a new clock seed, replacing whatever was left in the field.
    if (seed_input) seed_input->Set(ClockSeedText());
    OptionReset();
    if (tutorialHide_Obj) {
        // The first game shows no choice: until an opening scene has been closed the tutorial runs.
        const bool firstGame = JournalHelper::Instance().game_start_num <= 0;
        // On the first game the toggle keeps its state unseen; on later ones it is shown and
        // starts switched on.
        tutorialHide_Obj->SetActive(!firstGame);
        if (!firstGame && tutoHideToggle) tutoHideToggle->Set(true);
    }
    // Hiding or showing the tutorial row changes the layout without changing the width, which
    // LayoutBody would otherwise take as nothing to do. So the flag is set after SetActive and
    // before the call.
    bodyDirty_ = true;
    LayoutBody();
    if (bodyView) {
        bodyView->StopMovement();
        bodyView->ScrollToTop();
    }
}

void NewGameSetting::Update(float /*frameSeconds*/) {
    LayoutBody();
}

// Positions are worked out from the measurements Bind recorded, not from where the rows stand now,
// so repeated runs do not drift and a page that widens again gets its two columns back.
void NewGameSetting::LayoutBody() {
    // Leaving here keeps bodyDirty_ set, so a layout requested while the panel is hidden is done
    // by a later Update once it is visible.
    if (!bodyView || !panel || !panel->ActiveInHierarchy()) return;
    engine::Node* content = bodyView->Content();
    if (!content) return;
    const float width = content->ScreenRect().w;
    // Update comes through here each frame, and this test makes an unchanged page cost only a
    // comparison. The starting width of -1 matches no real width.
    if (!bodyDirty_ && width == bodyWidth_) return;
    bodyDirty_ = false;
    bodyWidth_ = width;
    // A second block may run into the page's right margin, as the logo's arrows do on a phone.
    constexpr float kMarginUse = 24.0f;
    constexpr float kStackGap = 8.0f;
    // Two positions run down the page: y in the new arrangement and laidBottom in the recorded
    // one. The recorded one is needed only to find the gap above each row.
    float y = 0.0f, laidBottom = 0.0f;
    for (const BodyRow& row : bodyRows_) {
        // The gap above a row is the layout's, whatever moved above it.
        const float gap = row.top - laidBottom;
        // Advanced for hidden rows too, so the next row keeps only its own gap. With tops 0, 60,
        // 110 and heights 50, 40, 30, hiding the second row puts the third at 50 + 10 = 60.
        laidBottom = row.top + row.height;
        if (!row.node->ActiveSelf()) continue;
        float height = row.height;
        if (row.second) {
            // The offsets are the row's insets from the content's sides: 20 and -20 on a content
            // width of 400 leave 360.
            const float rowWidth = width + row.node->rect.offsetMax.x - row.node->rect.offsetMin.x;
            // A second block at x 200 and 180 wide needs 380. A row of 360 plus the 24 of margin
            // has 384, so the blocks stay side by side; a row of 350 has only 374, so they are
            // stacked.
            const bool sideBySide = row.secondPos.x + row.second->rect.size.x <= rowWidth + kMarginUse;
            // The tallest of the other blocks counts, so the second block clears them all when it
            // goes underneath.
            float firstHeight = 0.0f;
            for (const auto& child : row.node->Children())
                if (child.get() != row.second) firstHeight = std::max(firstHeight, child->rect.size.y);
            row.second->rect.anchoredPosition =
                sideBySide ? row.secondPos : engine::Vec2{0.0f, firstHeight + kStackGap};
            // A stacked row grows to hold both blocks: a first block of 60 and a second of 50 give
            // 60 + 8 + 50 = 118, and the rows below move down through y.
            if (!sideBySide) height = firstHeight + kStackGap + row.second->rect.size.y;
        }
        row.node->rect.size.y = height;
        row.node->rect.anchoredPosition.y = y + gap;
        y += gap + height;
    }
    // The scrolled content takes the height of the rows as placed, with a small gap below the
    // last, so hidden rows leave no empty stretch and stacked ones are included.
    content->rect.size.y = y + kStackGap;
}

// A number that parses is kept as typed; anything else, such as an empty field, is replaced by a
// clock seed when editing ends.
void NewGameSetting::SeedInputEnd() {
    if (seed_input && !engine::ParseInt(seed_input->Text())) seed_input->Set(ClockSeedText());
}

void NewGameSetting::HideEnterYourName() {
    if (EnterYourName) EnterYourName->SetActive(false);
    if (EnterYourNameHighLight) EnterYourNameHighLight->SetActive(false);
}

// The start button leads here. An empty name shows the prompt and starts nothing; with a name the
// game starts at once, or the pop-up asks first if one is in progress.
void NewGameSetting::GameStartPopUp() {
    if (!corporationName_Input || corporationName_Input->Text().empty()) {
        if (EnterYourName) EnterYourName->SetActive(true);
        if (EnterYourNameHighLight) EnterYourNameHighLight->SetActive(true);
        // The prompt stands by the name, which a short page may have scrolled away.
        if (bodyView) {
            bodyView->StopMovement();
            bodyView->ScrollToTop();
        }
        return;
    }
    if (!GameInProgress()) {
        GameStart(true);
        return;
    }
    if (newgamePopUp) newgamePopUp->SetActive(true);
}

// Yes starts a game from the page, no only closes the pop-up. All choices are read before
// ResetGame, and OptionReset comes late because it overwrites the widgets they were read from.
void NewGameSetting::GameStart(bool yes) {
    if (yes) {
        // Checked again because the pop-up's button and the console reach this method without
        // going through GameStartPopUp.
        if (!corporationName_Input || corporationName_Input->Text().empty()) return;
        const std::string name = corporationName_Input->Text();
        const int32_t sizeIndex = mapsize_slider ? engine::Truncate(mapsize_slider->Value()) : 1;
        // Seed 0 is passed on when the field is missing or does not parse.
        int32_t seed = 0;
        if (auto parsed = seed_input ? engine::ParseInt(seed_input->Text()) : std::nullopt) {
            seed = *parsed;
        } else if (seed_input) {
            // The map generator replaces seed 0 by a clock seed of its own.
            seed_input->Set(ClockSeedText());
        }
        auto modify = [&](const engine::Slider* s) { return s ? SlideValueModify(s->Value(), *s) : 1.0f; };
        // These fields are the difficulty of the started game. They are copies, so OptionReset
        // moving the sliders further down does not change them.
        difficulty_BuildingPrice = modify(buildcost_slider);
        difficulty_ResearchPrice = modify(researchcost_slider);
        difficulty_GunPartsPrice = modify(gunpartscost_slider);
        difficulty_RivalPower = modify(rivalpower_slider);
        totalDifficulty = GetTotalDifficulty();

        Main::Instance().ResetGame();
        PlayerHelper& player = PlayerHelper::Instance();
        player.PlayerNum = logoNum;
        player.nameString = name;
        player.SetCorporationInfo();
        // Stored before OptionReset, which reads this key back to offer the same name next time.
        if (settings) settings->SetString("lastWrittenName", name);
        RivalHelper& rivals = RivalHelper::Instance();
        // The count is set before CreateRiveal, and both come before the upkeep below that depends
        // on it. A missing slider means three rivals.
        rivals.NumberOfRiveals = numberofrivals_slider ? engine::Truncate(numberofrivals_slider->Value()) : 3;
        rivals.CreateRiveal();
        // The upkeep of houses and labs follows the number of rivals.
        BuildHelper::Instance().BuildHelper_MoneyCost_Set();
        // Any index other than 1 or 2 gives the small map; a missing slider was read as 1 above
        // and gives the medium one.
        const int32_t size = sizeIndex == 1   ? RandomGeneration::mediumSize
                             : sizeIndex == 2 ? RandomGeneration::largeSize
                                              : RandomGeneration::smallSize;
        RandomGeneration::Instance().GenerateMap_NewGame(seed, size);
        JournalHelper::Instance().LanguageSet_UI(true);
        // The tutorial choice counts even while the page hides it (the first game).
        JournalHelper::Instance().tutorialHide = tutoHideToggle && tutoHideToggle->IsOn();
        OptionReset();
        if (panel) panel->SetActive(false);
        ButtonHelper::Instance().ContinueGame();
    }
    if (newgamePopUp) newgamePopUp->SetActive(false);
}

// Widgets are looked up first, since the row records, button wiring and WireControls all use the
// pointers. The paths must match the page's layout names exactly.
void NewGameSetting::Bind(engine::Binder& b) {
    const std::string page = "/MainMenuCanvas/NewGamePanel/";
    const std::string body = page + "Body/Content/";
    panel = &b.Need<engine::Node>("/MainMenuCanvas/NewGamePanel");
    bodyView = &b.Need<engine::ScrollView>(page + "Body");
    corporationName_Input = &b.Need<engine::TextInput>(body + "CompanyRow/NameBlock/NameInput");
    EnterYourName = &b.Need<engine::Node>(body + "CompanyRow/NameBlock/EnterYourName");
    EnterYourNameHighLight = &b.Need<engine::Node>(body + "CompanyRow/NameBlock/EnterYourNameHighLight");
    corporateLogo_Show = &b.Need<engine::Image>(body + "CompanyRow/LogoBlock/LogoShow");
    seed_input = &b.Need<engine::TextInput>(body + "MapRow/SeedBlock/SeedInput");
    mapsize_slider = &b.Need<engine::Slider>(body + "MapRow/MapSizeBlock/MapSizeSlider");
    buildcost_slider = &b.Need<engine::Slider>(body + "BuildCost/Slider");
    buildcost_show = &b.Need<engine::Label>(body + "BuildCost/Show");
    researchcost_slider = &b.Need<engine::Slider>(body + "ResearchCost/Slider");
    researchcost_show = &b.Need<engine::Label>(body + "ResearchCost/Show");
    gunpartscost_slider = &b.Need<engine::Slider>(body + "GunPartsCost/Slider");
    gunpartscost_show = &b.Need<engine::Label>(body + "GunPartsCost/Show");
    rivalpower_slider = &b.Need<engine::Slider>(body + "RivalPower/Slider");
    rivalpower_show = &b.Need<engine::Label>(body + "RivalPower/Show");
    numberofrivals_slider = &b.Need<engine::Slider>(body + "Rivals/Slider");
    tutorialHide_Obj = &b.Need<engine::Node>(body + "TutorialHide");
    tutoHideToggle = &b.Need<engine::Toggle>(body + "TutorialHide/Toggle");
    // Emptied first, like bodyRows_ below, so that binding again does not leave pointers from an
    // earlier page in the list.
    difficultyContentTexts.clear();
    for (size_t i = 0; i < difficultyToggles.size(); ++i) {
        const std::string preset = body + "PresetRow/Presets/Preset" + std::to_string(i);
        difficultyToggles[i] = &b.Need<engine::Toggle>(preset);
        difficultyContentTexts.push_back(&b.Need<engine::Label>(preset + "/Label"));
    }
    difficulty_show = &b.Need<engine::Label>(page + "DifficultyShow");
    newgamePopUp = &b.Need<engine::Node>(page + "NewGamePopUp");
    bodyRows_.clear();
    if (engine::Node* content = bodyView->Content())
        for (const auto& child : content->Children()) {
            // Position and height are recorded here, before LayoutBody first moves anything,
            // because it treats them as the original arrangement.
            BodyRow row{child.get(), child->rect.anchoredPosition.y, child->rect.size.y};
            for (const auto& block : child->Children())
                if (block->tag == "second-column") {
                    // If several blocks carry the tag, the last one is kept.
                    row.second = block.get();
                    row.secondPos = block->rect.anchoredPosition;
                }
            bodyRows_.push_back(row);
        }
    bodyDirty_ = true;

    // Until these are set, ClockSeedText gives "0" and OptionReset offers an empty name.
    clock = &platform().clock;
    settings = &platform().settings;

    b.Wire(page + "BackButton", [] { ButtonHelper::Instance().NewGamePanelShow(false); });
    b.Wire(body + "CompanyRow/LogoBlock/LogoLeftButton", [this] { ButtonLogoChange(false); });
    b.Wire(body + "CompanyRow/LogoBlock/LogoRightButton", [this] { ButtonLogoChange(true); });
    b.Wire(page + "StartButton", [this] { GameStartPopUp(); });
    b.Wire(page + "NewGamePopUp/YesButton", [this] { GameStart(true); });
    b.Wire(page + "NewGamePopUp/NoButton", [this] { GameStart(false); });
    // Any change to the name takes down the prompt that GameStartPopUp put up.
    corporationName_Input->onValueChanged.AddListener([this](const std::string&) { HideEnterYourName(); });
    // Both fields offer a value (the last name, a clock seed) that typing replaces.
    corporationName_Input->selectAllOnFocus = true;
    seed_input->selectAllOnFocus = true;
    WireControls();

    // The console can write the started game's difficulty fields directly. currentTotalDifficulty
    // is computed from the sliders instead, so it can differ from totalDifficulty.
    b.Console()
        .Field("difficulty_BuildingPrice", difficulty_BuildingPrice)
        .Field("difficulty_ResearchPrice", difficulty_ResearchPrice)
        .Field("difficulty_GunPartsPrice", difficulty_GunPartsPrice)
        .Field("difficulty_RivalPower", difficulty_RivalPower)
        .Field("totalDifficulty", totalDifficulty)
        .ReadOnly("maxNameLength", [] { return maxNameLength; })
        .ReadOnly("maxDifficultyModify", [] { return maxDifficultyModify; })
        .ReadOnly("minBuildCost", [] { return minBuildCost; })
        .ReadOnly("maxBuildCost", [] { return maxBuildCost; })
        .ReadOnly("logoNum", [this] { return logoNum; })
        .ReadOnly("currentTotalDifficulty", [this] { return GetTotalDifficulty(); })
        .Field("seed_input", seed_input)
        .Field("mapsize_slider", mapsize_slider)
        .Field("newgamePopUp", newgamePopUp)
        .Field("corporationName_Input", corporationName_Input)
        .Field("corporateLogo_Show", corporateLogo_Show)
        .Field("difficulty_show", difficulty_show)
        .Field("buildcost_show", buildcost_show)
        .Field("buildcost_slider", buildcost_slider)
        .Field("researchcost_show", researchcost_show)
        .Field("researchcost_slider", researchcost_slider)
        .Field("gunpartscost_show", gunpartscost_show)
        .Field("gunpartscost_slider", gunpartscost_slider)
        .Field("rivalpower_show", rivalpower_show)
        .Field("rivalpower_slider", rivalpower_slider)
        .Field("numberofrivals_slider", numberofrivals_slider)
        .Field("tutorialHide_Obj", tutorialHide_Obj)
        .Field("tutoHideToggle", tutoHideToggle)
        // The page's choice to skip the tutorial, which the first game's page does not show.
        .Property(
            "tutorialHide", [this] { return tutoHideToggle && tutoHideToggle->IsOn(); },
            [this](bool on) {
                if (tutoHideToggle) tutoHideToggle->Set(on);
            })
        .Field("difficultyToggles", difficultyToggles)
        .Field("difficultyContentTexts", difficultyContentTexts)
        .Field("EnterYourName", EnterYourName)
        .Field("EnterYourNameHighLight", EnterYourNameHighLight)
        .Field("bodyView", bodyView)
        // How far the rows are scrolled: 0 at their top, 1 at their end.
        .ReadOnly("bodyScroll", [this] { return bodyView ? bodyView->VerticalPosition() : 0.0f; })
        .Operation("LayoutBody", [this] { LayoutBody(); })
        .Operation("GameSettingShow", [this] { GameSettingShow(); })
        .Operation("Text_Init", [this] { Text_Init(); })
        .Operation("SeedInputEnd", [this] { SeedInputEnd(); })
        .Operation("GameStartPopUp", [this] { GameStartPopUp(); })
        .Operation("GameStart", [this](bool yes) { GameStart(yes); })
        .Operation("HideEnterYourName", [this] { HideEnterYourName(); })
        .Operation("MapSizeDifficulty", [this](float v) { MapSizeDifficulty(v); })
        .Operation("BuildCostDifficulty", [this](float v) { BuildCostDifficulty(v); })
        .Operation("ResearchCostDifficulty", [this](float v) { ResearchCostDifficulty(v); })
        .Operation("GunPartsCostDifficulty", [this](float v) { GunPartsCostDifficulty(v); })
        .Operation("RivalPowerDifficulty", [this](float v) { RivalPowerDifficulty(v); })
        .Operation("Diffiuclty_Set", [this](int32_t num) { Diffiuclty_Set(num); })
        .Operation("ButtonLogoChange", [this](bool forward) { ButtonLogoChange(forward); })
        .Operation("MyValidate", [](std::string input, std::string c, int32_t index) {
            // One character in, the character accepted (or empty when refused) out.
            const std::u32string cs = engine::utf8::Decode(c);
            // A negative index is refused before the cast, which would turn it into a huge
            // unsigned one.
            if (cs.size() != 1 || index < 0) return std::string();
            const char32_t r = MyValidate(input, cs[0], static_cast<size_t>(index));
            return r ? engine::utf8::Encode(r) : std::string();
        });
}

}  // namespace gunworks
