// The journal's two cut scenes: the opening letter of a new company and the ending of a won game.
#include "engine/console/Console.h"
#include "engine/layout/Binder.h"
#include "engine/routines/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Label.h"
#include "game/journal/JournalHelper.h"
#include "game/lifecycle/Game.h"

namespace gunworks {

void JournalHelper::BindCutScenes(engine::Binder&) {}

void JournalHelper::FirstEventCutScene_Show() {}

void JournalHelper::FirstEventCutScene_MailOpen() {}

void JournalHelper::FirstEventCutScene_Close() {}

void JournalHelper::EndingCutScene_Show() {}

void JournalHelper::AfterTextEnd() {}

void JournalHelper::EndingNextClick() {}

engine::Routine JournalHelper::OpeningFade() {
    co_return;
}

engine::Routine JournalHelper::EndingFade() {
    co_return;
}

engine::Routine JournalHelper::EndingClose() {
    co_return;
}

}  // namespace gunworks
