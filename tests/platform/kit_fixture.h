// The SDL kit started on SDL's offscreen video driver and dummy audio, with
// small image and sound files written for each test.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_sdl.h"

// The mouse moved to a place in the window, in window points.
inline void pushMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(kit::sdl::screen.window);
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
}

inline void pushWindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(id);
    event.window.windowID = SDL_GetWindowID(kit::sdl::screen.window);
    SDL_PushEvent(&event);
}

// A key pressed and let go between two pumps.
inline void pushKeyTap(SDL_Scancode key) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = SDL_GetWindowID(kit::sdl::screen.window);
        event.key.keysym.scancode = key;
        SDL_PushEvent(&event);
    }
}

inline void pushQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

class KitTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        folder =
            std::filesystem::temp_directory_path() / ("kit_test_" + std::to_string(getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        kit::setGraphMode(800, 600);
        ASSERT_TRUE(kit::start());
        // The accelerated run must not pass on a renderer it fell back to.
        const char* renderer = std::getenv("SDL_RENDER_DRIVER");
        if (renderer != nullptr) {
            ASSERT_STREQ(kit::sdl::rendererName(), renderer);
        }
        kit::setTransparentColor(255, 0, 255);
    }

    void TearDown() override {
        kit::releaseAllImages();
        kit::releaseAllSounds();
        kit::releaseAllFonts();
        kit::shutdown();
        std::filesystem::remove_all(folder);
    }

    // The window as the player resized it between two frames, shown once at
    // its new size. (SDL's software renderer, resized while drawing is still
    // queued, runs that drawing into the window instead of the canvas; the
    // game pumps events only after a present, when nothing is queued.)
    static void resizeWindow(int width, int height) {
        kit::present();
        SDL_SetWindowSize(kit::sdl::screen.window, width, height);
        kit::pumpEvents();
        kit::present();
    }

    std::string file(const std::string& name) const { return (folder / name).string(); }

    // A PNG whose pixels are given row by row as 0xAARRGGBB.
    std::string writePng(const std::string& name, int width, int height,
                         const std::vector<std::uint32_t>& pixels) const {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < height; ++y) {
            auto* row =
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < width; ++x) row[x] = pixels[static_cast<std::size_t>(y * width + x)];
        }
        return savePng(name, surface);
    }

    std::string writePngFilled(const std::string& name, int width, int height, std::uint32_t argb) const {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(surface, nullptr, argb);
        return savePng(name, surface);
    }

    // Saves the surface as a PNG and frees it.
    std::string savePng(const std::string& name, SDL_Surface* surface) const {
        std::string path = file(name);
        IMG_SavePNG(surface, path.c_str());
        SDL_FreeSurface(surface);
        return path;
    }

    static std::int16_t quietSquare(std::uint32_t frame) { return (frame / 50) % 2 == 0 ? 1000 : -1000; }

    // A 16-bit WAV of `ms` milliseconds, a quiet square wave in stereo at
    // 44.1 kHz unless told otherwise (the game's own are mono).
    std::string writeWav(const std::string& name, int ms, std::int16_t (*wave)(std::uint32_t frame) = quietSquare,
                         std::uint32_t rate = 44100, std::uint16_t channels = 2) const {
        std::uint32_t frames = rate * static_cast<std::uint32_t>(ms) / 1000u;
        std::uint32_t frameBytes = 2u * channels;
        std::uint32_t dataBytes = frames * frameBytes;
        std::string bytes = "RIFF";
        auto put32 = [&bytes](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
        };
        auto put16 = [&bytes](std::uint16_t v) {
            bytes.push_back(static_cast<char>(v & 0xFFu));
            bytes.push_back(static_cast<char>(v >> 8));
        };
        put32(36u + dataBytes);
        bytes += "WAVEfmt ";
        put32(16);
        put16(1);
        put16(channels);
        put32(rate);
        put32(rate * frameBytes);
        put16(static_cast<std::uint16_t>(frameBytes));
        put16(16);
        bytes += "data";
        put32(dataBytes);
        for (std::uint32_t i = 0; i < frames; ++i) {
            auto sample = static_cast<std::uint16_t>(wave(i));
            for (std::uint16_t channel = 0; channel < channels; ++channel) put16(sample);
        }
        return writeBytes(name, bytes);
    }

    std::string writeBytes(const std::string& name, const std::string& bytes) const {
        std::string path = file(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    static std::string readBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path folder;
};
