// What the SDL back end's tests share: SDL on its dummy video unless the environment names a
// driver (the tests are skipped when SDL cannot start at all), pumping, the game window's SDL
// id and keys pushed into SDL's queue.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/SdlBackend.h"

namespace qvtest {

class SdlFixture : public testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("SDL_VIDEODRIVER") == nullptr) ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::unique_ptr<plat::Backend> made = plat::makeSdlBackend();
        if (!made) GTEST_SKIP() << "SDL cannot start here";
        plat::setBackend(std::move(made));
    }
    void TearDown() override { plat::setBackend(nullptr); }

    // Pumps a few times, dispatching whatever came.
    static void pump(int rounds = 5) {
        plat::Message m;
        for (int i = 0; i < rounds; ++i) {
            while (plat::backend().peekMessage(m)) plat::dispatchMessage(m);
        }
    }

    // The SDL window with that title; 0 when there is none.
    static Uint32 sdlWindowId(const char* title = "Quorvel") {
        for (Uint32 id = 1; id < 64; ++id) {
            SDL_Window* w = SDL_GetWindowFromID(id);
            if (w != nullptr && std::strcmp(SDL_GetWindowTitle(w), title) == 0) return id;
        }
        return 0;
    }

    // A key pressed in the game's window (and let go again with release).
    static void pushKey(SDL_Keycode key, SDL_Scancode code, Uint16 mod = KMOD_NONE, bool release = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = sdlWindowId();
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = code;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
        if (!release) return;
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        SDL_PushEvent(&e);
    }
};

}  // namespace qvtest
