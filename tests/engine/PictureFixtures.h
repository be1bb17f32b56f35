// Hand-made picture packs and window-group archives for the picture tests: every byte is
// laid out here, so a test can damage exactly the field it is about.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/PackFile.h"
#include "engine/Surface.h"
#include "engine/TextCanvas.h"
#include "platform/Files.h"
#include "tests/support/TempFolder.h"

namespace picturetest {

using Bytes = std::vector<std::uint8_t>;
using qv::Colour;

inline void put32le(Bytes& out, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}
inline void put32be(Bytes& out, std::uint32_t v) {
    for (int k = 3; k >= 0; --k) out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}
inline void set32le(Bytes& out, std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v >> (8 * k));
}

// A w x h picture whose every pixel tells its picture and place: colour = seed + x + 7y.
struct Picture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    Colour seed = 1;

    Colour at(std::uint32_t x, std::uint32_t y) const {
        return static_cast<Colour>((seed + x + 7 * y) & 0x7FFF);
    }
    Bytes bytes() const {
        Bytes out;
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x) {
                const Colour c = at(x, y);
                out.push_back(static_cast<std::uint8_t>(c));
                out.push_back(static_cast<std::uint8_t>(c >> 8));
            }
        return out;
    }
};

// A well-formed picture pack of the pictures, in order.
inline Bytes picturePack(const std::vector<Picture>& pictures) {
    Bytes index;
    Bytes data;
    for (const Picture& p : pictures) {
        const Bytes pixels = p.bytes();
        put32le(index, static_cast<std::uint32_t>(data.size()));
        put32le(index, static_cast<std::uint32_t>(pixels.size()));
        put32le(index, p.width);
        put32le(index, p.height);
        data.insert(data.end(), pixels.begin(), pixels.end());
    }
    Bytes out;
    put32le(out, static_cast<std::uint32_t>(pictures.size()));
    out.insert(out.end(), index.begin(), index.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// A packed archive whose entries are all stored plain.
inline Bytes plainArchive(const std::vector<Bytes>& entries) {
    Bytes out(272, 0);
    for (int c = 0; c < 256; ++c) out[16 + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
    std::uint32_t offset = 272 + 12 * static_cast<std::uint32_t>(entries.size());
    for (const Bytes& e : entries) {
        put32be(out, static_cast<std::uint32_t>(e.size()));
        put32be(out, static_cast<std::uint32_t>(e.size()));
        put32be(out, offset);
        offset += static_cast<std::uint32_t>(e.size());
    }
    for (const Bytes& e : entries) out.insert(out.end(), e.begin(), e.end());
    return out;
}

struct Strip {
    std::uint32_t key = 0;
    Picture picture;
};

// A window-group archive: entry 0 the index, then one entry per strip.
inline Bytes groupArchive(const std::vector<Strip>& strips) {
    std::vector<Bytes> entries(1);
    for (const Strip& s : strips) {
        put32le(entries[0], s.key);
        put32le(entries[0], s.picture.width);
        put32le(entries[0], s.picture.height);
        entries.push_back(s.picture.bytes());
    }
    return plainArchive(entries);
}

// An off-screen surface with a canvas over all of it, cleared to a marker colour.
struct Board {
    static constexpr Colour kMarker = 0x1234;
    qv::Surface surface;
    qv::TextCanvas canvas;

    Board(int w, int h) {
        surface.setSurfaceSize(w, h);
        surface.createSurfaceBitmap();
        canvas.attachCanvasToSurface(surface);
        canvas.fillRect(0, 0, w, h, 0, 0, kMarker);
    }
    Colour at(int x, int y) const { return *surface.surfacePixelAddress(x, y); }
    // Whether every pixel is that of another board of the same size.
    bool samePixels(const Board& other) const {
        for (int y = 0; y < surface.height(); ++y) {
            for (int x = 0; x < surface.width(); ++x) {
                if (at(x, y) != other.at(x, y)) return false;
            }
        }
        return true;
    }
};

// A temporary program folder for the readers that open files by the game's names.
class ProgramFolder : public qvtest::TempProgramFolder {
public:
    ProgramFolder() : TempProgramFolder("pictures") {}
    void write(const std::string& name, const Bytes& bytes) const {
        std::ofstream(path() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

// Puts out whatever the store of kept entries holds from earlier tests (the files of the disk it
// keeps after they close): until the store keeps something, entries taken to be kept from their
// second read are not kept at their first.
inline void emptyKeptEntryStore() {
    const std::size_t budget = qv::keptEntriesBudget();
    qv::setKeptEntriesBudget(0);
    qv::setKeptEntriesBudget(budget);
}

}  // namespace picturetest
