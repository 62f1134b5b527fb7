#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/console/Binding.h"
#include "game/lifecycle/Manager.h"

namespace engine {
class Label;
class Node;
class ScrollView;
}  // namespace engine

namespace gunworks {

// A notice as the game's text composes it, so that it can be written again in another language:
// entry `entry` of the Content list with its first "@" replaced by `arg`, then `tail`, which holds
// no words (a coin sprite and a sum). A notice with no entry (entry < 0), or with one the game's text
// does not have, is `text` as it stands (the notice strip keeps there the text as it was posted).
struct NoticeLine {
    int32_t entry = -1;
    std::string arg;
    std::string tail;
    std::string text;

    // Entry `entry`, its first "@" replaced by `arg`, then `tail`.
    static NoticeLine FromEntry(int32_t entry, std::string arg = {}, std::string tail = {}) {
        NoticeLine l;
        l.entry = entry;
        l.arg = std::move(arg);
        l.tail = std::move(tail);
        return l;
    }
    // A text as it stands.
    static NoticeLine FromText(std::string text) {
        NoticeLine l;
        l.text = std::move(text);
        return l;
    }

    // The notice in the language shown now.
    std::string Compose() const;
    bool operator==(const NoticeLine&) const = default;
};

// Every notice of the game in posting order, and the list that shows them newest first with the play
// time of each. A notice remembers the panel it came from (a panel number of ButtonHelper::ShowPanel,
// the menu's included, or kSourceNone), and a tap on its row opens that panel as a tap on the strip
// would. The history keeps the last kCapacity notices and is saved with the game; a game saved before
// the history existed loads with an empty one.
class NoticeHistory : public Manager<NoticeHistory> {
  public:
    // How many notices are kept; the oldest goes first. A long game posts two or three notices a
    // minute, so this is an hour or more of play, and the list builds its rows in well under a frame.
    static constexpr size_t kCapacity = 200;
    // A notice that came from no panel; its row opens nothing.
    static constexpr int32_t kSourceNone = -1;

    struct Entry {
        NoticeLine line;
        int32_t source = kSourceNone;
        float playTime = 0.0f;  // the journal's play time when it was posted
        bool operator==(const Entry&) const = default;
    };

    void Bind(engine::Binder& b) override;
    void Start() override;
    void Update(float frameSeconds) override;

    // Keeps one notice (the notice strip calls it for every line it shows). A source that is no
    // panel is kept as kSourceNone.
    void Record(const NoticeLine& line, int32_t source);
    // Shows or hides the list; on show the list is built anew, its top (the newest) in view.
    void Show(bool show);
    // The row `index` (0 = newest) was tapped: the list closes and the notice's panel opens.
    void OpenEntry(int32_t index);
    // Forgets every notice (a new company).
    void Clear();
    // The rows are written again in the language just chosen.
    void LanguageRefresh();
    // The mouse wheel over the open list: `notches` up (positive) scroll toward the newest.
    void ScrollWheel(float notches);
    // How far the list is scrolled: 0 shows the newest at the top, 1 the oldest at the bottom.
    float ScrollPosition() const;
    // Replaces the history (a loaded game); entries past the capacity drop from the oldest end.
    void SetEntries(std::vector<Entry> entries);

    const std::vector<Entry>& Entries() const { return entries; }
    bool Shown() const;
    // The back key belongs to the list: it is open, or the press that closed it is still held.
    bool HoldsBack() const { return Shown() || backClosing_; }
    // Whether `source` names a panel a row can open.
    static bool IsSource(int32_t source);

    // Every notice kept, oldest first (the console reads them as `entries[i].line.text`, `.source`,
    // `.playTime`); Record, Clear and SetEntries change it.
    std::vector<Entry> entries;
    // The list's rows as built, newest first, and the panel each opens (kSourceNone: none).
    std::vector<engine::Node*> rows;
    std::vector<int32_t> rowSources;

  private:
    void BuildRows();

    engine::Node* panel_ = nullptr;
    engine::Node* window_ = nullptr;
    engine::ScrollView* list_ = nullptr;
    engine::Label* empty_ = nullptr;
    engine::Node* strip_ = nullptr;
    // Where the strip and the list's top edge were laid out: the list follows the strip when the safe
    // area moves it.
    float stripTop_ = 0.0f;
    bool backClosing_ = false;
    float windowTop_ = 0.0f;
};

}  // namespace gunworks

template <>
struct engine::ConsoleRecord<gunworks::NoticeLine> {
    static void Describe(RecordSchema<gunworks::NoticeLine>& s) {
        using R = gunworks::NoticeLine;
        s.Field("entry", &R::entry).Field("arg", &R::arg).Field("tail", &R::tail).Field("text", &R::text);
    }
};

template <>
struct engine::ConsoleRecord<gunworks::NoticeHistory::Entry> {
    static void Describe(RecordSchema<gunworks::NoticeHistory::Entry>& s) {
        using R = gunworks::NoticeHistory::Entry;
        s.Field("line", &R::line).Field("source", &R::source).Field("playTime", &R::playTime);
    }
};
