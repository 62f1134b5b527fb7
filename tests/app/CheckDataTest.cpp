/*
 * Runs CheckData inside the test process, once on the shipped assets and then once for each row of
 * a damage table. A row's function spoils a fresh copy in the temporary folder, and the row's text
 * must then appear in the error stream, with result 1 and nothing on the normal output. The
 * shipped files themselves are only read.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/CheckData.h"

// --check-data against the shipped assets and against copies with one file damaged: the first fault
// stops the check and is reported with its file and line.

namespace fs = std::filesystem;

namespace {

// The unnamed stream closes at the end of the statement, so the text is in the file before the
// check reads it.
void Write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(CheckData, TheShippedAssetsPass) {
    std::ostringstream out, err;
    EXPECT_EQ(gunworks::CheckData(out, err), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    EXPECT_NE(out.str().find("checked "), std::string::npos);
}

struct Damage {
    const char* name;
    std::function<void(const fs::path& assets)> apply;
    const char* report;  // what the message must hold (file and line)
};

TEST(CheckData, TheFirstFaultIsNamedWithItsFileAndLine) {
    const Damage cases[] = {
        {"clip that is not a sound",
         [](const fs::path& a) { Write(a / "audio" / "cue_4.wav", "RIFF....WAVEjunk"); }, "clips.txt:6: "},
        {"clip list naming a missing file",
         [](const fs::path& a) { Write(a / "audio" / "clips.txt", "0 cue_0.wav\n\n3 nothing.wav\n"); },
         "clips.txt:3: "},
        {"layout with an unknown attribute",
         [](const fs::path& a) {
             Write(a / "layout" / "broken.xml",
                   "<layout>\n  <node name=\"A\"\n        colour=\"#FFFFFF\"/>\n</layout>\n");
         },
         "broken.xml:2: "},
        {"layout nested thousands deep",
         [](const fs::path& a) {
             fs::copy_file(GUNWORKS_TEST_DIR "/fuzz/layout/deep-nesting-5800.xml", a / "layout" / "deep.xml");
         },
         "deep.xml:66: "},
        {"layout node a manager binds by name, renamed",
         [](const fs::path& a) {
             std::string text = Read(a / "layout" / "options.xml");
             // The text sought is 20 characters long, the count replaced below. If options.xml no
             // longer holds it, find gives npos and replace throws, so the test cannot pass on an
             // undamaged copy.
             const size_t at = text.find("name=\"EffectsSlider\"");
             Write(a / "layout" / "options.xml", text.replace(at, 20, "name=\"EffectSlider\""));
         },
         "menus.xml:17: SettingHelper: layout needs a Slider at "
         "/InGameCanvas/Menu/OptionPanel/EffectsSlider, "
         "found no node (/InGameCanvas/Menu/OptionPanel has no child 'EffectsSlider')"},
        {"SVG that is not well formed",
         [](const fs::path& a) {
             Write(a / "art" / "ui_panel.svg", "<svg width=\"4\" height=\"4\">\n<rect>\n</svg>\n");
         },
         "ui_panel.svg:3: "},
        {"data table that is not well formed",
         [](const fs::path& a) {
             // Where half the table ends depends on its shipped length, so the expected text holds
             // no line number.
             std::string text = Read(a / "data" / "Research.xml");
             Write(a / "data" / "Research.xml", text.substr(0, text.size() / 2));
         },
         "Research.xml:"},
    };
    const fs::path shipped = GUNWORKS_ASSET_DIR;
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        // The process id keeps test runs at the same time apart. The folder is removed before
        // copying because fs::copy fails on files that already exist, and so that one row's damage
        // does not reach the next.
        const fs::path copy = fs::temp_directory_path() / ("gunworks_check_" + std::to_string(::getpid()));
        fs::remove_all(copy);
        fs::copy(shipped, copy, fs::copy_options::recursive);
        c.apply(copy);
        std::ostringstream out, err;
        EXPECT_EQ(gunworks::CheckData(out, err, copy), 1);
        EXPECT_NE(err.str().find(c.report), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
        fs::remove_all(copy);
    }
}

}  // namespace
