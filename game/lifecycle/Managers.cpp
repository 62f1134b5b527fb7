/*
 * Holds the fixed table from which the game creates its managers. Each row pairs a name with a
 * factory and the type_info of the same class, and ManagerTable hands out a view of the rows
 * without making any manager itself. Manager<T>::Instance() finds its object by the position of
 * T's row, so a row's place serves both as start order and as slot.
 */
#include "game/lifecycle/Managers.h"

#include "game/autoplay/Player.h"
#include "game/buildings/BuildHelper.h"
#include "game/buildings/ProductionManager.h"
#include "game/data/TextHelper.h"
#include "game/data/XmlHelper.h"
#include "game/dialogue/Talker.h"
#include "game/events/EventManager.h"
#include "game/help/HelpBubbleHelper.h"
#include "game/journal/JournalHelper.h"
#include "game/ledger/IntMeasuring.h"
#include "game/ledger/PlayerHelper.h"
#include "game/lifecycle/Main.h"
#include "game/making/MakingHelper.h"
#include "game/making/MakingUIHelper.h"
#include "game/map/RandomGeneration.h"
#include "game/market/GoodsManager.h"
#include "game/market/MarketManager.h"
#include "game/newgame/NewGameSetting.h"
#include "game/policies/PolicyManager.h"
#include "game/research/ResearchHelper.h"
#include "game/rivals/RivalHelper.h"
#include "game/saves/AutosaveHelper.h"
#include "game/stats/StatsHelper.h"
#include "game/ui/AlarmHelper.h"
#include "game/ui/ButtonHelper.h"
#include "game/ui/CameraHelper.h"
#include "game/ui/IPhoneX_SafeArea.h"
#include "game/ui/NoticeHistory.h"
#include "game/ui/SettingHelper.h"
#include "game/ui/SoundHelper.h"

namespace gunworks {

namespace {

// Names the flag where a row is written; a row that leaves it out gets false, and the frame loop
// passes that manager by.
constexpr bool kStepped = true;

// Takes the type and the factory from the one T, so the two cannot disagree. Instance() uses a
// static_cast on the object in T's slot, which checks nothing at run time and depends on this
// pairing.
template <class T>
ManagerRow Row(const char* name, bool stepped = false) {
    // Name and type_info are stored as pointers. String literals and typeid results last until the
    // program ends; a name built at run time would dangle.
    return {name, &typeid(T), [] { return std::make_unique<T>(); }, stepped};
}

}  // namespace

// Adding a manager is one row here and its own folder. The game makes, binds and starts the managers
// in this order; Main comes last, because its start step begins the start-up sequence that calls
// into all the others.
std::span<const ManagerRow> ManagerTable() {
    // A local static: the rows are built on the first call and kept, so the returned span stays
    // valid for later callers.
    static const ManagerRow rows[] = {
        Row<SoundHelper>("SoundHelper"),
        Row<SettingHelper>("SettingHelper"),
        Row<ButtonHelper>("ButtonHelper", kStepped),
        Row<AlarmHelper>("AlarmHelper"),
        Row<NoticeHistory>("NoticeHistory", kStepped),
        Row<TextHelper>("TextHelper"),
        Row<XmlHelper>("XmlHelper"),
        Row<PlayerHelper>("PlayerHelper"),
        Row<IntMeasuring>("IntMeasuring"),
        Row<ResearchHelper>("ResearchHelper", kStepped),
        Row<RandomGeneration>("RandomGeneration"),
        Row<BuildHelper>("BuildHelper", kStepped),
        Row<ProductionManager>("ProductionManager", kStepped),
        Row<MakingHelper>("MakingHelper", kStepped),
        Row<MakingUIHelper>("MakingUIHelper"),
        Row<GoodsManager>("GoodsManager", kStepped),
        Row<NewGameSetting>("NewGameSetting", kStepped),
        Row<EventManager>("EventManager", kStepped),
        Row<PolicyManager>("PolicyManager"),
        Row<JournalHelper>("JournalHelper", kStepped),
        Row<MarketManager>("MarketManager", kStepped),
        Row<RivalHelper>("RivalHelper", kStepped),
        Row<StatsHelper>("StatsHelper", kStepped),
        Row<CameraHelper>("CameraHelper", kStepped),
        Row<IPhoneX_SafeArea>("IPhoneX_SafeArea"),
        Row<Talker>("Talker", kStepped),
        Row<autoplay::Player>("Autoplay", kStepped),
        // After every manager that makes cards: its bind gives them their long press.
        Row<HelpBubbleHelper>("HelpBubbleHelper", kStepped),
        Row<AutosaveHelper>("AutosaveHelper"),
        Row<Main>("Main", kStepped),
    };
    return rows;
}

}  // namespace gunworks
