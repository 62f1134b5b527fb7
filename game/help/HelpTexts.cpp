/*
 * Builds the rich-text help of a single card from the helpers' present figures and the words of
 * the current language. HelpText picks a builder by card kind, and the builder appends titled and
 * labelled lines to one string, or returns an empty string when the index names no card. The
 * builders read the shared singletons without changing them and keep nothing between calls, so a
 * text is a snapshot that has to be built again after a price, a level or a stock changes. What
 * the company still lacks is wrapped in the red of kShort, and each such run closes its own colour
 * tag.
 */
#include "game/help/HelpTexts.h"

#include <vector>

#include "engine/format/Format.h"
#include "game/buildings/BuildHelper.h"
#include "game/data/TextHelper.h"
#include "game/ledger/PlayerHelper.h"
#include "game/making/GunpartsInfoNew.h"
#include "game/making/MakingHelper.h"
#include "game/newgame/NewGameSetting.h"
#include "game/policies/PolicyManager.h"
#include "game/research/ResearchHelper.h"

namespace gunworks {

namespace {

// Content entries the help reuses from the cards.
constexpr size_t kUpkeepEntry = 0;
constexpr size_t kCostEntry = 1;
constexpr size_t kDoneEntry = 3;
constexpr size_t kRequirementsEntry = 11;
constexpr size_t kRequiredEntry = 31;
constexpr size_t kCostToChangeEntry = 45;

constexpr int kPopulationIcon = 7;
// Used both as the sprite number for Icon and as the item number asked of the ledger for the stock
// that pays for research, so the two numberings have to agree here.
constexpr int kResearchIcon = 5;
constexpr int kMoneyIcon = 6;

// Opens two tags that kTitleEnd closes in reverse order, so the two strings have to be used as a
// pair.
const std::string kTitle = "<#F5FF78><size=110%>";
const std::string kTitleEnd = "</size></color>";
const std::string kLabel = "<#9FD3FF>";
// A shortfall is red; the text painter puts the shortfall mark before every red run, so it reads
// without colour too.
const std::string kShort = "<#FF4A4A>";

// A number outside the list gives a reference to one static empty string, which stays valid after
// the call. A negative int passed by a caller turns into a huge size_t and so also ends up here:
// -1 becomes the largest size_t, which is past any list.
const std::string& Entry(const std::vector<std::string>& list, size_t k) {
    static const std::string none;
    return k < list.size() ? list[k] : none;
}

const std::string& Content(size_t k) {
    return Entry(TextHelper::Instance().String_Content, k);
}

std::string Label(size_t k) {
    return kLabel + Content(k) + "</color> : ";
}

std::string Icon(int index) {
    return "<size=83%><sprite index=" + std::to_string(index) + "></size>";
}

// Replaces the first `mark` in `text` with `value`.
std::string Fill(std::string text, char mark, const std::string& value) {
    // Only the first mark is replaced, and a text without one is returned unchanged, so a sentence
    // in some language may leave the figure out.
    if (const size_t at = text.find(mark); at != std::string::npos) text.replace(at, 1, value);
    return text;
}

// The range test at the top also covers the later direct indexing by n (templates, needed
// population, owned count, output icons), so it has to stay ahead of them.
std::string BuildingHelp(int32_t n) {
    if (n < 0 || n >= BuildHelper::NumberOfBuilding) return {};
    const BuildHelper& build = BuildHelper::Instance();
    const TextHelper& texts = TextHelper::Instance();
    const PlayerHelper& ledger = PlayerHelper::Instance();
    const BaseBuilding* b = build.object_templates[static_cast<size_t>(n)].get();
    if (!b) return {};

    std::string s = kTitle + Entry(texts.String_BuildingName, n) + kTitleEnd + "\n";
    std::string about = Entry(texts.String_BuildingContent, n);
    if (const auto* plant = dynamic_cast<const AoEBuilding*>(b)) {
        about = Fill(about, '@', std::to_string(build.GetRange(*plant)));
        // The multiplier is held as an addition to 1, so a value of 0.25 is shown as 1.25.
        about = Fill(about, '#', engine::FormatMaxDecimals(build.GetMultiply(*plant) + 1.0f, 2));
    }
    s += "<size=85%>" + about + "</size>\n";

    if (const auto* r = dynamic_cast<const ResourceBuilding*>(b)) {
        const float out = build.GetoutPut(*r);
        // Maps the building number to the sprite of what it makes: building 5 shows sprite 4, and
        // -1 means no output line. The table needs an entry for each building, because a missing
        // last entry would be filled with 0, which is itself a sprite number.
        static constexpr int kOutputIcon[BuildHelper::NumberOfBuilding] = {0, 1, 2, 3, -1, 4, -1, 5};
        if (kOutputIcon[n] >= 0)
            s += Label(kHelpOutputEntry) + "+" + engine::FormatMaxDecimals(out, 3) + " " +
                 Icon(kOutputIcon[n]) + "\n";
    } else if (const auto* house = dynamic_cast<const PopBuilding*>(b)) {
        s += Label(kHelpPopulationEntry) + "+" + std::to_string(build.GetpopSupply(*house)) + " " +
             Icon(kPopulationIcon) + "\n";
    }

    // Collected apart from the main text so that the label is written only when at least one
    // resource has upkeep; the cost below works the same way.
    std::string upkeep;
    for (int32_t r = 0; r < BuildHelper::NumberOfResource; ++r) {
        const float m = build.GetMaintenance(n, r);
        if (m > 0.0f) upkeep += engine::FormatMaxDecimals(m, 2) + " " + Icon(r) + " ";
    }
    if (!upkeep.empty()) s += Label(kHelpUpkeepEntry) + upkeep + "\n";

    std::string cost;
    for (int32_t r = 0; r < BuildHelper::NumberOfResource; ++r) {
        const int32_t price = build.GetPrices(n, r);
        if (price <= 0) continue;
        // A stock equal to the price is enough: with a price of 50, a stock of 50 stays plain and
        // 49.9 turns red.
        const bool shortOf = ledger.Item(r) < static_cast<float>(price);
        cost += (shortOf ? kShort : std::string()) + engine::FormatMaxDecimals(price, 2) + Icon(r) +
                (shortOf ? "</color> " : " ");
    }
    if (!cost.empty()) s += Label(kCostEntry) + cost + "\n";

    const int32_t need = build.needPopulation[static_cast<size_t>(n)];
    if (need > 0) {
        const bool shortOf = !ledger.PossiblePop(need);
        s += Label(kHelpWorkersEntry) + (shortOf ? kShort : std::string()) + std::to_string(need) +
             Icon(kPopulationIcon) + (shortOf ? "</color>" : "") + "\n";
    }
    s += Label(kHelpOwnedEntry) + std::to_string(build.OwnedNumberOfBuilding[static_cast<size_t>(n)]);
    return s;
}

// The position is the place in the displayed list. Names, prices and the completed flags go by the
// entry's researchNum instead, so the two numbers must not be swapped.
std::string ResearchHelp(int32_t position) {
    const ResearchHelper& research = ResearchHelper::Instance();
    if (position < 0 || static_cast<size_t>(position) >= research.productionResearch.size()) return {};
    const ResearchEntity& e = research.productionResearch[static_cast<size_t>(position)];
    const TextHelper& texts = TextHelper::Instance();
    // A number outside the completed list counts as not bought, so a required research with such a
    // number is shown in red instead of being read past the end.
    auto bought = [&](int32_t num) {
        return num >= 0 && static_cast<size_t>(num) < research.researchCompleted.size() &&
               research.researchCompleted[static_cast<size_t>(num)];
    };

    std::string s = kTitle + Entry(texts.String_ResearchName, e.researchNum) + kTitleEnd + "\n";
    // The sentence is looked up by the kind of effect, not by research number, so researches of
    // one type share a sentence.
    s += Label(kHelpEffectEntry) +
         Fill(Entry(texts.String_ResearchContent, e.research_Type), '@',
              ResearchHelper::ResearchEffectToString(e.research_Type)) +
         "\n";
    // A bought research ends here, since its price and what it needs first no longer matter.
    if (bought(e.researchNum)) {
        s += "<#F5FF78>" + Content(kDoneEntry) + "</color>";
        return s;
    }
    const int32_t price = e.researchNum >= 0 && e.researchNum < ResearchHelper::NumberOfResearch
                              ? research.prices[static_cast<size_t>(e.researchNum)]
                              : 0;
    const bool shortOf = PlayerHelper::Instance().Item(kResearchIcon) < static_cast<float>(price);
    s += Label(kCostEntry) + (shortOf ? kShort : std::string()) + engine::FormatMaxDecimals(price, 2) + " " +
         Icon(kResearchIcon) + (shortOf ? "</color>" : "");
    if (!e.required_research.empty()) {
        s += "\n" + Label(kHelpNeedsFirstEntry);
        // All required names are listed, separated by commas, and just those not yet bought are
        // red, so the player sees what is left to do.
        for (size_t i = 0; i < e.required_research.size(); ++i) {
            const int32_t need = e.required_research[i];
            if (i > 0) s += ", ";
            const std::string& name = Entry(texts.String_ResearchName, need);
            s += bought(need) ? name : kShort + name + "</color>";
        }
    }
    return s;
}

std::string GunResearchHelp(int32_t kind) {
    if (kind < 0 || kind >= ResearchHelper::NumberOfGunResearch) return {};
    const ResearchHelper& research = ResearchHelper::Instance();
    const TextHelper& texts = TextHelper::Instance();
    const int32_t level = static_cast<size_t>(kind) < research.gunResearchLevel.size()
                              ? research.gunResearchLevel[static_cast<size_t>(kind)]
                              : 0;
    std::string s = kTitle + Entry(texts.String_GunResearch, kind) + "  Lv " + std::to_string(level) + " / " +
                    std::to_string(ResearchHelper::maxGunLevel) + kTitleEnd + "\n";
    // Kinds below NumberOfPartsType unlock parts, so their sentence receives the level of the next
    // unlock. The kinds from there up receive the common effect as a percentage.
    const std::string value = kind >= MakingHelper::NumberOfPartsType
                                  ? engine::FormatPercent(ResearchHelper::gunReserach_UtilEffect, 0)
                                  : std::to_string(research.NextUnlockLevel(kind));
    std::string effect = Entry(texts.String_GunResearchContent, kind);
    // A part kind with nothing left to unlock says only what it does, up to the sentence's end.
    if (kind < MakingHelper::NumberOfPartsType && research.NextUnlockLevel(kind) < 0)
        if (const size_t stop = effect.find(". "); stop != std::string::npos) effect.resize(stop + 1);
    s += Label(kHelpEffectEntry) + Fill(effect, '@', value) + "\n";
    // Returning at the highest level also means that GunResearchPrice is not asked for a level
    // beyond it.
    if (level >= ResearchHelper::maxGunLevel) {
        s += "<#F5FF78>" + Content(kDoneEntry) + "</color>";
        return s;
    }
    const int32_t price = research.GunResearchPrice(kind);
    const bool shortOf = PlayerHelper::Instance().Item(kResearchIcon) < static_cast<float>(price);
    s += Label(kCostEntry) + (shortOf ? kShort : std::string()) + engine::FormatMaxDecimals(price, 2) + " " +
         Icon(kResearchIcon) + (shortOf ? "</color>" : "");
    return s;
}

std::string PartHelp(int32_t part) {
    if (part < 0 || part >= MakingHelper::NumberOfGunParts) return {};
    const MakingHelper& making = MakingHelper::Instance();
    const TextHelper& texts = TextHelper::Instance();
    const int type = MakingHelper::PartTypeOf(part);
    std::string s = kTitle + Entry(texts.String_GunPartsDetail, part) + kTitleEnd + "  <size=85%>" +
                    Entry(texts.String_GunParts, type) + "</size>";
    for (int grade = 1; grade <= 3; ++grade) {
        // Each part owns three rows in a row, one a grade: part 5 at grade 2 is row 5 * 3 + 2 - 1
        // = 16. The requirement and value tables are both indexed this way.
        const int32_t row = part * 3 + grade - 1;
        s += "\n" + kLabel + Content(kHelpGradeEntry) + " " + std::to_string(grade) + "</color>";
        if (!GunpartsInfoNew::RowResearched(row)) {
            // The pair holds the firearm research kind first and the level it must reach second.
            const auto& need = making.partsRequried[static_cast<size_t>(row)];
            s += "  " + kShort + Entry(texts.String_GunResearch, need[0]) + " Lv" + std::to_string(need[1]) +
                 " " + Content(kRequiredEntry) + "</color>";
        }
        std::string stats = GunpartsInfoNew::StatChangesText(
            making.partsValue_New[static_cast<size_t>(row)],
            NewGameSetting::Instance().difficulty_GunPartsPrice, texts.String_GunPartsInfo);
        // One line a grade: the row's own line break is for its narrow column.
        for (char& c : stats)
            if (c == '\n') c = ' ';
        s += "\n<size=85%>" + stats + "</size>";
    }
    return s;
}

// Policy numbers start at 1 while the text lists start at 0, hence the num - 1 below: policy 1
// reads entry 0. A card has to be found first, so that number 0 or an unknown one returns before
// any text is read.
std::string PolicyHelp(int32_t num) {
    const PolicyManager& board = PolicyManager::Instance();
    const PolicyObject* card = nullptr;
    for (const PolicyObject& c : board.policyObjects)
        if (c.policy_num == num) card = &c;
    if (!card) return {};
    const TextHelper& texts = TextHelper::Instance();
    std::string s = kTitle + Entry(texts.String_Policy, static_cast<size_t>(num - 1)) + kTitleEnd +
                    "  <size=85%>" + Entry(texts.String_PolicyType, static_cast<size_t>(card->policy_type)) +
                    "</size>\n";
    s += Label(kHelpEffectEntry) + Entry(texts.String_PolicyContent, static_cast<size_t>(num - 1)) + "\n";
    // Conditions also count from 1, so condition 1 reads entry 0, and a value below 1 means that
    // the card has no requirement line.
    if (card->policy_condition >= 1) {
        const bool met = board.PolicyConditionCheck(card->policy_condition);
        const std::string& cond =
            Entry(texts.String_PolicyCondition, static_cast<size_t>(card->policy_condition - 1));
        s += Label(kRequirementsEntry) + (met ? cond : kShort + cond + "</color>") + "\n";
    }
    s += Label(kCostToChangeEntry) + engine::FormatMaxDecimals(PolicyManager::costToChange, 2) + " " +
         Icon(kMoneyIcon);
    if (board.ContainPolicy(num)) s += "\n<#F5FF78>" + Content(kHelpAdoptedEntry) + "</color>";
    return s;
}

}  // namespace

// A kind cast from a number outside the enum matches no case and reaches the empty return at the
// end.
std::string HelpText(HelpCard kind, int32_t index) {
    switch (kind) {
        case HelpCard::Building:
            return BuildingHelp(index);
        case HelpCard::Research:
            return ResearchHelp(index);
        case HelpCard::GunResearch:
            return GunResearchHelp(index);
        case HelpCard::Part:
            return PartHelp(index);
        case HelpCard::Policy:
            return PolicyHelp(index);
        case HelpCard::PolicySlot: {
            const auto& slots = PolicyManager::Instance().policyNumbers;
            // The cast is harmless for a negative index because the condition below tests the sign
            // before it uses the result. The slot holds a policy number, with 0 or less for an
            // empty slot.
            const auto at = static_cast<size_t>(index);
            return index >= 0 && at < slots.size() && slots[at] > 0 ? PolicyHelp(slots[at]) : std::string();
        }
    }
    return {};
}

}  // namespace gunworks
