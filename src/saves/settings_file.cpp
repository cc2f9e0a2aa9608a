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

// One line of the file, `name=value`: a flag's `1` sets it and `0` clears
// it, a text takes the value whole, a volume its number; anything else
// leaves the setting as it was.
void readLine(const std::string& line, Settings& settings) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) return;
    const std::string name = line.substr(0, equals);
    const std::string value = line.substr(equals + 1);
    struct Text {
        const char* name;
        std::string Settings::*field;
    };
    for (const Text& text :
         {Text{"scores", &Settings::scores}, Text{"name", &Settings::name}, Text{"language", &Settings::language}}) {
        if (name == text.name) settings.*text.field = value;
    }
    struct Flag {
        const char* name;
        bool Settings::*field;
    };
    for (const Flag& flag : {Flag{"fullscreen", &Settings::fullscreen}, Flag{"mute", &Settings::muted}}) {
        if (name == flag.name && (value == "1" || value == "0")) settings.*flag.field = value == "1";
    }
    struct Volume {
        const char* name;
        int Settings::*field;
    };
    for (const Volume& volume : {Volume{"music", &Settings::music}, Volume{"effects", &Settings::effects}}) {
        if (name == volume.name) readVolume(value, settings.*volume.field);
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
