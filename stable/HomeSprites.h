// The animals of the home screen: the horse the player keeps an eye on in its stall, and a
// broodmare of his farm in her paddock. Each is a small canvas over a saved piece of the
// background that flips between cached pictures on the screen's ticks.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Geometry.h"
#include "engine/NumberedId.h"
#include "engine/TextCanvas.h"
#include "world/IdTests.h"

namespace qv {

class HomeSprite : public TextCanvas {
public:
    // One tick: true when the sprite has no subject or a sequence ended on this tick.
    bool stepSprite();
    void drawSpriteFrame();
    void redrawSprite();
    void restoreSpriteBackground();
    // Saves the pixels under rect and binds the canvas there, over the window.
    void bindSprite(plat::WindowHandle screenWindow, TextCanvas* window, const Rect& rect);

    PictureId shownPicture() const { return shown_; }

    virtual PictureId currentPicture() const = 0;
    virtual bool isFrameDue() const = 0;
    virtual bool hasSubject() const = 0;
    virtual bool advance() = 0;

protected:
    PictureId shown_{};
    std::uint32_t frame_ = 0;
    std::uint32_t step_ = 0;
    std::vector<Colour> background_;
    Rect rect_{};
};

class StableHorseSprite : public HomeSprite {
public:
    void setupStableHorse(plat::WindowHandle screenWindow, TextCanvas* window, const Rect& rect, std::uint32_t horse);
    // The horse's reaction to the food held at its mouth.
    void startFoodReaction();

    std::uint32_t shownHorse() const { return horse_; }
    void setShownHorse(std::uint32_t horse) { horse_ = horse; }
    std::uint32_t state() const { return state_; }
    bool isTired() const { return tired_; }
    bool isReadyForFood() const { return state_ == 0 || state_ == 13; }
    bool isReacting() const { return state_ == 7 || state_ == 10 || state_ == 11 || state_ == 12; }

    PictureId currentPicture() const override;
    bool isFrameDue() const override;
    bool hasSubject() const override;
    bool advance() override;

private:
    std::uint32_t horse_ = kNoHorse;
    std::uint32_t mood_ = 14;
    std::uint32_t state_ = 14;
    std::uint32_t coat_ = 2;
    bool tired_ = false;
};

class MareFoalSprite : public HomeSprite {
public:
    void setupFarmMare(plat::WindowHandle screenWindow, TextCanvas* window, const Rect& rect, std::uint32_t mare);
    std::uint32_t shownMare() const { return mare_; }
    void setShownMare(std::uint32_t mare) { mare_ = mare; }

    PictureId currentPicture() const override;
    bool isFrameDue() const override;
    bool hasSubject() const override;
    bool advance() override;

private:
    std::uint32_t mare_ = 2466;
    std::uint32_t state_ = 0;
    std::uint32_t coat_ = 0;
};

}  // namespace qv
