#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "game/lifecycle/Manager.h"

namespace engine {
class Label;
class Node;
class ScrollView;
}  // namespace engine

namespace gunworks {

// Every notice of the game in posting order, and the list that shows them newest first with the play
// time of each. A notice remembers the panel it came from (a panel number of ButtonHelper::ShowPanel,
// or kSourceNone), and a tap on its row opens that panel. The history keeps the last kCapacity
// notices; it is not saved: a game loaded at start-up begins with an empty history, as its strip does.
class NoticeHistory : public Manager<NoticeHistory> {
  public:
    // How many notices are kept; the oldest goes first.
    static constexpr size_t kCapacity = 200;
    // A notice that came from no panel; its row opens nothing.
    static constexpr int32_t kSourceNone = -1;

    struct Entry {
        std::string text;       // as posted (rich text)
        int32_t source = kSourceNone;
        float playTime = 0.0f;  // the journal's play time when it was posted
        bool operator==(const Entry&) const = default;
    };

    void Bind(engine::Binder& b) override;
    void Start() override;
    void Update(float frameSeconds) override;

    // Keeps one notice (called by the notice strip for every line it shows).
    void Record(const std::string& text, int32_t source);
    // Shows or hides the list; on show the list is built anew, its top (the newest) in view.
    void Show(bool show);
    // The row `index` (0 = newest) was tapped: the list closes and the notice's panel opens.
    void OpenEntry(int32_t index);
    // Forgets every notice (a new company).
    void Clear();

    const std::deque<Entry>& Entries() const { return entries_; }
    bool Shown() const;

    // The list's rows as built, newest first, and the panel each opens (kSourceNone: none).
    std::vector<engine::Node*> rows;
    std::vector<int32_t> rowSources;

  private:
    void BuildRows();

    std::deque<Entry> entries_;
    engine::Node* panel_ = nullptr;
    engine::Node* window_ = nullptr;
    engine::ScrollView* list_ = nullptr;
    engine::Label* empty_ = nullptr;
    engine::Node* button_ = nullptr;
    engine::Node* strip_ = nullptr;
    // Where the strip, the button and the list's top edge were laid out: the latter two follow the
    // strip when the safe area moves it.
    float stripTop_ = 0.0f;
    float buttonTop_ = 0.0f;
    float windowTop_ = 0.0f;
};

}  // namespace gunworks
