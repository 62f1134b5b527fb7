#pragma once
#include <filesystem>
#include <iosfwd>

namespace gunworks {

// `gunworks --dump-save FILE`: prints the game file or the records file as JSON (whichever key opens
// it). A damaged, foreign or unreadable file is refused with the reason on `err`; returns the exit code.
int DumpSaveFile(const std::filesystem::path& file, std::ostream& out, std::ostream& err);

}  // namespace gunworks
