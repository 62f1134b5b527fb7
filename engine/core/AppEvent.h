#pragma once

namespace engine {

// What the system tells the application as a whole: the window closes, or the app goes to or comes
// back from the background. The game saves on the first two.
enum class AppEvent { Quit, FocusLost, FocusGained };

}  // namespace engine
