#include "saves/settings_file.h"

#include <string>

#include "platform/kit.h"

namespace {

// Far more than the file ever holds; a larger file is not ours.
constexpr int kLargestFile = 1000;

// One line of the file: `name=1` sets the flag, `name=0` clears it, a text's
// name takes what follows it, and anything else leaves it as it was.
void readLine(const std::string& line, Settings& settings) {
    struct Text {
        const char* name;
        std::string Settings::*field;
    };
    const Text texts[] = {{"scores", &Settings::scores}, {"name", &Settings::name}};
    for (const Text& text : texts) {
        std::string name = std::string(text.name) + "=";
        if (line.compare(0, name.size(), name) == 0) settings.*text.field = line.substr(name.size());
    }
    struct Flag {
        const char* name;
        bool Settings::*field;
    };
    const Flag flags[] = {{"fullscreen", &Settings::fullscreen}, {"mute", &Settings::muted}};
    for (const Flag& flag : flags) {
        std::string name = std::string(flag.name) + "=";
        if (line == name + "1") settings.*flag.field = true;
        if (line == name + "0") settings.*flag.field = false;
    }
}

}  // namespace

Settings readSettings(const char* path) {
    Settings settings = {false, false};
    unsigned char bytes[kLargestFile + 1];
    int size = kit::readPlayerFile(path, bytes, kLargestFile + 1);
    if (size < 0 || size > kLargestFile) return settings;
    std::string text(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        readLine(line, settings);
        start = end + 1;
    }
    return settings;
}

bool writeSettings(const char* path, const Settings& settings) {
    std::string text = std::string("fullscreen=") + (settings.fullscreen ? "1" : "0") +
                       "\nmute=" + (settings.muted ? "1" : "0") + "\n";
    if (!settings.scores.empty()) text += "scores=" + settings.scores + "\n";
    if (!settings.name.empty()) text += "name=" + settings.name + "\n";
    return kit::writePlayerFile(path, reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
}
