#pragma once
#include <memory>
#include <string>

#include "engine/scene/Node.h"

namespace engine {

// Which entry of which text list a label shows, as its layout declares it (text-entry="Notice:3"):
// the game writes the entry into every label that names it whenever it reads its text, so a screen
// says what it shows and no code lists the labels. The file and line name the declaration in a
// fault report (an entry the list does not have).
class TextEntry : public Component {
  public:
    std::string list;
    int entry = 0;
    std::string file;
    int line = 0;

    std::unique_ptr<Component> Clone() const override { return std::make_unique<TextEntry>(*this); }
};

}  // namespace engine
