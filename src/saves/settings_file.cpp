#include "saves/settings_file.h"

#include <algorithm>
#include <string>

#include "platform/kit.h"

namespace {

// Far more than the file ever holds; a larger file is not ours.
constexpr int kLargestFile = 1000;

// A volume written as a whole number, maybe signed; one past the steps is
// the nearest step, anything else leaves the volume as it was.
void readVolume(const std::string& text, int& volume) {
    const std::size_t digitsFrom = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (text.size() == digitsFrom || text.find_first_not_of("0123456789", digitsFrom) != std::string::npos) return;
    int value = 0;
    for (std::size_t i = digitsFrom; i < text.size(); ++i) value = std::min(value * 10 + (text[i] - '0'), kLoudest + 1);
    volume = text[0] == '-' ? 0 : std::min(value, kLoudest);
}

// One line of the file: `name=1` sets the flag, `name=0` clears it, a text's
// name takes what follows it, and anything else leaves it as it was.
void readLine(const std::string& line, Settings& settings) {
    struct Text {
        const char* name;
        std::string Settings::*field;
    };
    const Text texts[] = {{"scores", &Settings::scores}, {"name", &Settings::name}, {"language", &Settings::language}};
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
    struct Volume {
        const char* name;
        int Settings::*field;
    };
    const Volume volumes[] = {{"music", &Settings::music}, {"effects", &Settings::effects}};
    for (const Volume& volume : volumes) {
        std::string name = std::string(volume.name) + "=";
        if (line.compare(0, name.size(), name) == 0) readVolume(line.substr(name.size()), settings.*volume.field);
    }
}

}  // namespace

Settings readSettings(const char* path) {
    Settings settings;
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
    if (!settings.language.empty()) text += "language=" + settings.language + "\n";
    if (settings.music != kLoudest) text += "music=" + std::to_string(settings.music) + "\n";
    if (settings.effects != kLoudest) text += "effects=" + std::to_string(settings.effects) + "\n";
    return kit::writePlayerFile(path, reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
}
