// Run-length coded movies: what the kit codes, the game's reader decodes to the same pictures
// in any order of asking, a still picture costs little, a damaged frame is refused inside its
// picture and its chunk (and the movie recovers at the next key frame), and a movie is read
// from its source as it plays, not whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/AviReader.h"
#include "tests/support/TempFolder.h"
#include "tools/kit/AviWriter.h"

namespace {

using Picture = std::vector<std::uint16_t>;

Picture flat(int w, int h, std::uint16_t colour) { return Picture(static_cast<std::size_t>(w * h), colour); }

// A square of one colour moved over a still backdrop of stripes.
Picture square(int w, int h, int at, std::uint16_t colour) {
    // The stripes are bands of three rows, each band's colour 0x21 above the last: rows 0 to 2 are
    // 0x0400, rows 3 to 5 are 0x0421. They depend only on y, so two pictures of one size differ
    // only where their squares lie.
    Picture p(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p[static_cast<std::size_t>(y * w + x)] = static_cast<std::uint16_t>(0x0400 + (y / 3) * 0x21);
    // The square fills rows 2 to 7 and six columns from "at", cut off at the picture's edges. A
    // picture of two rows, such as the 8 x 2 one in movies(), gets no square and is backdrop
    // alone.
    for (int y = 2; y < std::min(h, 8); ++y)
        for (int x = at; x < std::min(w, at + 6); ++x) p[static_cast<std::size_t>(y * w + x)] = colour;
    return p;
}

// The same seed gives the same picture, and the tests rely on it to repeat a backdrop or a frame
// exactly. The multiplication wraps modulo 2^32 by design.
Picture noise(int w, int h, std::uint32_t seed) {
    Picture p(static_cast<std::size_t>(w * h));
    for (std::uint16_t& v : p) {
        seed = seed * 1103515245u + 12345u;
        // Bits 9 to 23 of the state become the colour, so bit 15 of a pixel stays clear.
        v = static_cast<std::uint16_t>((seed >> 9) & 0x7FFF);
    }
    return p;
}

// Each picture must hold w * h pixels. The sound is left as AviContent has it; a test that wants
// sound or uncoded frames changes the result afterwards.
kit::AviContent coded(int w, int h, std::vector<Picture> frames) {
    kit::AviContent c;
    c.width = w;
    c.height = h;
    c.microsecondsPerFrame = 50000;
    c.runLengthCoded = true;
    c.frames = std::move(frames);
    return c;
}

// The content is both what gets coded and what the decoded pictures are compared with; "what"
// names the movie in a failure.
struct Movie {
    const char* what;
    kit::AviContent content;
};

// Between them the movies cover frames that repeat, small changes, full cuts, one run of 20000
// equal pixels (200 x 100), all-zero pictures and the smallest size, 1 x 1.
std::vector<Movie> movies() {
    return {
        {"still", coded(16, 12, {square(16, 12, 0, 0x7C00), square(16, 12, 0, 0x7C00), square(16, 12, 0, 0x7C00)})},
        {"a square moving", coded(16, 12, {square(16, 12, 0, 0x7C00), square(16, 12, 3, 0x7C00), square(16, 12, 9, 0x001F),
                                           square(16, 12, 10, 0x001F)})},
        {"a cut to noise and back", coded(9, 7, {flat(9, 7, 0x1234), noise(9, 7, 5), noise(9, 7, 6), flat(9, 7, 0x1234)})},
        {"runs longer than one operation", coded(200, 100, {flat(200, 100, 0x03E0), flat(200, 100, 0x7FFF), noise(200, 100, 1)})},
        {"black in a key frame", coded(8, 2, {flat(8, 2, 0), square(8, 2, 1, 0x7000), flat(8, 2, 0)})},
        {"one pixel", coded(1, 1, {flat(1, 1, 5), flat(1, 1, 6), flat(1, 1, 6)})},
    };
}

TEST(MovieCoding, EveryFrameReadsBackInAnyOrder) {
    for (const Movie& m : movies()) {
        const kit::AviContent& c = m.content;
        qv::AviMovie movie;
        std::string error;
        ASSERT_TRUE(qv::readAvi(kit::aviImage(c), movie, &error)) << m.what << ": " << error;
        ASSERT_EQ(movie.frameCount(), static_cast<int>(c.frames.size())) << m.what;
        Picture got(c.frames[0].size());
        // In order as a player shows them, then backwards and leaping, as a skip or a seek asks.
        std::vector<int> order;
        // For four frames the order comes to 0 1 2 3, 3 2 1 0, 0 2, 3, 0. It thus holds single
        // steps both ways, skips, the same frame twice running and a jump from the last frame to
        // the first.
        for (int f = 0; f < movie.frameCount(); ++f) order.push_back(f);
        for (int f = movie.frameCount() - 1; f >= 0; --f) order.push_back(f);
        for (int f = 0; f < movie.frameCount(); f += 2) order.push_back(f);
        order.push_back(movie.frameCount() - 1);
        order.push_back(0);
        for (int f : order) {
            ASSERT_TRUE(movie.copyFrame(f, got.data())) << m.what << " frame " << f;
            EXPECT_EQ(got, c.frames[static_cast<std::size_t>(f)]) << m.what << " frame " << f;
        }
        // Frames count from 0, so the frame count itself is the first index past the end.
        EXPECT_FALSE(movie.copyFrame(movie.frameCount(), got.data()));
        EXPECT_FALSE(movie.copyFrame(-1, got.data()));
    }
}

// A player that copies only the rows framePicture says changed keeps the whole picture, in
// any order of asking; a frame that repeats the one before changes no row.
TEST(MovieCoding, OnlyTheChangedRowsNeedShowing) {
    for (const Movie& m : movies()) {
        const kit::AviContent& c = m.content;
        qv::AviMovie movie;
        ASSERT_TRUE(qv::readAvi(kit::aviImage(c), movie)) << m.what;
        const auto w = static_cast<std::size_t>(c.width);
        // The filler stands for a screen nothing was drawn on yet: a row wrongly left out of the
        // first answer keeps it and fails the comparison below.
        Picture shown(c.frames[0].size(), 0x5555);
        std::vector<int> order;
        // Each frame is asked for twice running on the way forward, then once on the way back: 0 0
        // 1 1 2 2 2 1 0 for three frames. The changed rows are relative to the picture asked for
        // last, so the order matters.
        for (int f = 0; f < movie.frameCount(); ++f) order.insert(order.end(), {f, f});
        for (int f = movie.frameCount() - 1; f >= 0; --f) order.push_back(f);
        for (int f : order) {
            qv::AviRows rows;
            const std::uint16_t* picture = movie.framePicture(f, &rows);
            ASSERT_NE(picture, nullptr) << m.what << " frame " << f;
            // The rows are a half-open range, first included and end not. It is checked before the
            // copy because a bad range would make the pointers below run outside the picture.
            ASSERT_LE(0, rows.first);
            ASSERT_LE(rows.first, rows.end);
            ASSERT_LE(rows.end, c.height);
            std::copy(picture + rows.first * w, picture + rows.end * w, shown.begin() + static_cast<std::ptrdiff_t>(rows.first * w));
            EXPECT_TRUE(std::equal(shown.begin(), shown.end(), picture)) << m.what << " frame " << f;
        }
        // The loop above ended on frame 0, so this asks for the picture already given and the
        // range must be empty.
        qv::AviRows again;
        movie.framePicture(0, &again);
        EXPECT_EQ(again.first, again.end) << m.what << ": the same frame asked again";
    }
    // A square moving over a still backdrop of noise changes only the rows it crosses.
    std::vector<Picture> frames;
    // Both frames use seed 9, so outside the squares they are equal pixel for pixel. The squares
    // take columns 0 to 5 and 5 to 10 of the same six rows.
    for (int at : {0, 5}) {
        Picture p = noise(40, 30, 9);
        for (int y = 2; y < 8; ++y) std::fill_n(p.begin() + y * 40 + at, 6, std::uint16_t{0x7C00});
        frames.push_back(p);
    }
    qv::AviMovie movie;
    ASSERT_TRUE(qv::readAvi(kit::aviImage(coded(40, 30, frames)), movie));
    qv::AviRows rows;
    // Frame 0 has to be asked for first: the answer for frame 1 is the difference from it.
    movie.framePicture(0, &rows);
    EXPECT_EQ(rows.end - rows.first, 30) << "the first frame is shown whole";
    movie.framePicture(1, &rows);
    EXPECT_EQ(rows.end - rows.first, 6) << "rows 2 to 7 of the picture";
}

// Reads four bytes, lowest first, and leaves it to the caller that they exist. The top byte is
// widened before its shift so that 0x80 and above do not land in the sign bit of an int.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// The chunks of one tag at the top of the file or in its frame list, in order: where each
// body starts and its size.
std::vector<std::pair<std::size_t, std::uint32_t>> chunks(const std::vector<std::uint8_t>& bytes, const char* tag) {
    std::vector<std::pair<std::size_t, std::uint32_t>> out;
    // A lambda cannot name itself, so it is handed itself as "self" to go down into the frame
    // list.
    auto walk = [&](std::size_t at, std::size_t end, auto& self) -> void {
        while (at + 8 <= end) {
            const std::uint32_t size = le32(bytes, at + 4);
            if (std::memcmp(&bytes[at], tag, 4) == 0) out.push_back({at + 8, size});
            // The body of a list opens with its four-letter type, so its chunks start at at + 12,
            // while its end is still counted from at + 8. Lists of other types are stepped over
            // whole.
            if (std::memcmp(&bytes[at], "LIST", 4) == 0 && std::memcmp(&bytes[at + 8], "movi", 4) == 0) self(at + 12, at + 8 + size, self);
            // Chunks start on even offsets: a body of 7 bytes is followed by one byte of padding,
            // so the step is 8 + 7 + 1 = 16.
            at += 8 + size + (size & 1);
        }
    };
    // The first 12 bytes are the RIFF tag, the file's size and the form type, not a chunk to list.
    walk(12, bytes.size(), walk);
    return out;
}

TEST(MovieCoding, AStillBackdropCostsOnlyWhatMoves) {
    std::vector<Picture> frames;
    for (int f = 0; f < 20; ++f) frames.push_back(square(320, 200, 4 * f, 0x7C00));
    const std::vector<std::uint8_t> bytes = kit::aviImage(coded(320, 200, frames));
    const auto frameChunks = chunks(bytes, "00dc");
    ASSERT_EQ(frameChunks.size(), 20u);
    // The first frame is a key frame; the others carry the square's old and new places only.
    EXPECT_EQ(bytes[frameChunks[0].first] & 1, 1);
    for (std::size_t f = 1; f < frameChunks.size(); ++f) {
        EXPECT_EQ(bytes[frameChunks[f].first] & 1, 0) << f;
        // The square is six wide and moves four, so in each of its six rows four pixels return to
        // the backdrop and four take its colour: 48 pixels, or 96 bytes of colours. The rest of
        // the allowance is for flags and operations; an uncoded frame takes 128000 bytes.
        EXPECT_LT(frameChunks[f].second, 200u) << f;
    }
    // The index marks the key frame and no other.
    const auto index = chunks(bytes, "idx1");
    ASSERT_EQ(index.size(), 1u);
    int keys = 0, frameEntries = 0;
    // An index entry is 16 bytes: tag, flags, offset and size, four bytes each. The key frame flag
    // 0x10 lies in the lowest byte of the flags, at + 4.
    for (std::size_t at = index[0].first; at + 16 <= index[0].first + index[0].second; at += 16) {
        if (std::memcmp(&bytes[at], "00dc", 4) != 0) continue;
        ++frameEntries;
        keys += (bytes[at + 4] & 0x10) != 0;
    }
    EXPECT_EQ(frameEntries, 20);
    EXPECT_EQ(keys, 1);
    EXPECT_LT(bytes.size(), 320u * 200u * 2u * 2u) << "twenty frames in less room than two uncoded ones";
}

// A movie of a few frames of 4 x 3 whose chunk bodies a test overwrites in place.
class DamagedFrame : public testing::Test {
protected:
    // The damage tests also call this themselves before each case, to start again from whole
    // bytes. Frames 0 and 2 are unlike pictures; frame 1 differs from frame 0 in the first pixel
    // only, and frame 3 from frame 2 in the last.
    void SetUp() override {
        kit::AviContent c = coded(4, 3, {noise(4, 3, 1), noise(4, 3, 1), noise(4, 3, 2), noise(4, 3, 2)});
        c.frames[1][0] ^= 1;   // a delta of one pixel
        c.frames[3][11] ^= 1;  // and another
        content_ = c;
        bytes_ = kit::aviImage(c);
        frames_ = chunks(bytes_, "00dc");
        ASSERT_EQ(frames_.size(), 4u);
    }
    // Writes 16-bit words from the start of frame f's body; the rest of the body stays.
    void overwrite(std::size_t f, const std::vector<std::uint16_t>& words) {
        // Words beyond the body would run into the next chunk and damage more than frame f.
        ASSERT_LE(words.size() * 2, frames_[f].second);
        for (std::size_t i = 0; i < words.size(); ++i) {
            bytes_[frames_[f].first + 2 * i] = static_cast<std::uint8_t>(words[i]);
            bytes_[frames_[f].first + 2 * i + 1] = static_cast<std::uint8_t>(words[i] >> 8);
        }
    }
    // The pictures as they were coded, untouched by overwrite, to compare the frames that still
    // decode.
    kit::AviContent content_;
    std::vector<std::uint8_t> bytes_;
    // Body offset and size of each frame in bytes_. They stay right after an overwrite, which
    // changes no size.
    std::vector<std::pair<std::size_t, std::uint32_t>> frames_;
};

TEST_F(DamagedFrame, IsRefusedInsideItsPictureAndTheMovieRecoversAtTheNextKeyFrame) {
    ASSERT_EQ(bytes_[frames_[0].first] & 1, 1);
    ASSERT_EQ(bytes_[frames_[2].first] & 1, 1) << "the cut to new noise is a key frame";
    ASSERT_EQ(bytes_[frames_[1].first] & 1, 0);
    ASSERT_EQ(frames_[1].second, 8u) << "flags, a skip to the changed pixel and its colour";
    struct Case {
        const char* what;
        std::vector<std::uint16_t> words;  // written over frame 1
    };
    // The leading 0 is the flags word without the key frame bit, so frame 1 still builds on frame
    // 0. Its body is four words long: in the literal case only two words are left after the flags
    // and the operation, far fewer than the colours it asks for.
    const Case cases[] = {
        {"a skip past the picture", {0, static_cast<std::uint16_t>(qv::kAviSkip | 12)}},
        {"a run past the picture", {0, static_cast<std::uint16_t>(qv::kAviRun | 12), 5}},
        {"literal colours past the chunk", {0, static_cast<std::uint16_t>(qv::kAviLiteral | 8)}},
        {"a run without its colour", {0, qv::kAviSkip, qv::kAviSkip, qv::kAviRun}},
        {"an operation of no kind", {0, 0xC000}},
    };
    for (const Case& c : cases) {
        SetUp();
        overwrite(1, c.words);
        qv::AviMovie movie;
        ASSERT_TRUE(qv::readAvi(bytes_, movie)) << c.what << ": a frame is checked when it is shown";
        Picture got(12);
        EXPECT_TRUE(movie.copyFrame(0, got.data())) << c.what;
        // Asked for twice because the first refusal must not leave a half-decoded picture that
        // passes for frame 1 the second time.
        EXPECT_FALSE(movie.copyFrame(1, got.data())) << c.what;
        EXPECT_FALSE(movie.copyFrame(1, got.data())) << c.what << ", asked again";
        ASSERT_TRUE(movie.copyFrame(2, got.data())) << c.what << ": the next key frame";
        EXPECT_EQ(got, content_.frames[2]) << c.what;
        // Frame 3 is a delta on frame 2, so it comes out right only if nothing of the damaged
        // frame is left in the picture.
        ASSERT_TRUE(movie.copyFrame(3, got.data())) << c.what;
        EXPECT_EQ(got, content_.frames[3]) << c.what;
    }
}

TEST_F(DamagedFrame, AFrameOfAnUnknownFormIsRefusedWhenTheMovieOpens) {
    struct Case {
        const char* what;
        std::uint16_t flags;
        const char* reason;
    };
    // The second case also sets bit 0, the key frame bit: a known flag does not excuse an unknown
    // one beside it.
    for (const Case& c : {Case{"unknown flags", 0x0002, "unknown flags"}, Case{"more unknown flags", 0x8001, "unknown flags"}}) {
        SetUp();
        overwrite(1, {c.flags});
        qv::AviMovie movie;
        std::string error;
        EXPECT_FALSE(qv::readAvi(bytes_, movie, &error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(movie.frameCount(), 0);
    }
}

// A source that counts what it is asked for.
class CountingSource final : public qv::AviSource {
public:
    // The count lives with the caller, who can still read it once the movie has taken over the
    // source; it must outlive that movie.
    explicit CountingSource(std::vector<std::uint8_t> bytes, std::size_t* read) : bytes_(std::move(bytes)), read_(read) {}
    std::uint64_t size() override { return bytes_.size(); }
    bool readAt(std::uint64_t offset, std::uint8_t* out, std::size_t n) override {
        // The offset is tested first so that the subtraction cannot wrap, and offset + n is never
        // formed, as it could overflow. With 100 bytes, 20 from offset 90 are refused because only
        // 10 are left. A refused read is not counted.
        if (offset > bytes_.size() || n > bytes_.size() - offset) return false;
        std::memcpy(out, bytes_.data() + offset, n);
        *read_ += n;
        return true;
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t* read_;
};

TEST(MovieCoding, AMovieIsReadAsItPlaysNotWhole) {
    for (bool runLength : {true, false}) {
        std::vector<Picture> frames;
        for (int f = 0; f < 30; ++f) frames.push_back(noise(64, 48, static_cast<std::uint32_t>(f)));
        kit::AviContent c = coded(64, 48, frames);
        c.runLengthCoded = runLength;
        c.soundRate = 8000;
        // 400 samples at 8000 a second last 50 milliseconds, the time of one frame.
        c.sound.assign(30 * 400, 300);
        const std::vector<std::uint8_t> bytes = kit::aviImage(c);
        std::size_t read = 0;
        qv::AviMovie movie;
        ASSERT_TRUE(qv::openAvi(std::make_unique<CountingSource>(bytes, &read), movie));
        const std::size_t sound = c.sound.size() * 2;
        // The sound is 24000 bytes and the thirty frames about 184000 uncoded, so an opening that
        // read the frames too would go far over this limit.
        EXPECT_LT(read, sound + 4096) << runLength << ": opening reads the headers and the sound, not the frames";
        EXPECT_EQ(movie.sound().size(), sound);
        Picture got(64 * 48);
        const std::size_t before = read;
        ASSERT_TRUE(movie.copyFrame(5, got.data()));
        EXPECT_EQ(got, frames[5]);
        // A frame is 6144 bytes uncoded. Decoding frames 0 to 5 to reach frame 5 would read about
        // six times that.
        EXPECT_LE(read - before, 64u * 48u * 2u + 64u) << runLength << ": one frame of noise is one key frame";
    }
}

// A movie read from its file is the movie read from memory: the same frames and sound, or refused
// for the same reason when the file is cut anywhere, the headers its opening walks read a few
// kilobytes at a time.
TEST(MovieCoding, AMovieFromItsFileIsTheMovieFromMemory) {
    std::vector<kit::AviContent> contents;
    for (const Movie& m : movies()) contents.push_back(m.content);
    kit::AviContent withSound = coded(64, 48, {});
    // Frames 0, 4 and 8 are noise and the ones between are the moving square, which mixes full
    // cuts with small changes.
    for (int f = 0; f < 12; ++f) withSound.frames.push_back(f % 4 == 0 ? noise(64, 48, f) : square(64, 48, f, 0x7C00));
    withSound.soundRate = 8000;
    withSound.sound.assign(12 * 400, 300);
    contents.push_back(withSound);
    withSound.runLengthCoded = false;
    contents.push_back(withSound);
    const qvtest::TempFolder folder("movie");
    const std::string path = (folder / "MOVIE.AVI").string();
    const auto same = [&](const std::vector<std::uint8_t>& bytes, const std::string& what) {
        // Truncating keeps the tail of an earlier, longer file out of a shorter cut. The stream is
        // a temporary, so it is flushed and closed at the end of this statement, before the file
        // is opened for reading.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        qv::AviMovie fromFile, fromMemory;
        std::string fileError, memoryError;
        const bool opened = qv::openAvi(qv::fileAviSource(path, false), fromFile, &fileError);
        // A failed ASSERT leaves only this lambda, so the cuts after it are still tried.
        ASSERT_EQ(opened, qv::openAvi(qv::memoryAviSource(bytes), fromMemory, &memoryError)) << what;
        EXPECT_EQ(fileError, memoryError) << what;
        if (!opened) return;
        ASSERT_EQ(fromFile.frameCount(), fromMemory.frameCount()) << what;
        EXPECT_TRUE(std::ranges::equal(fromFile.sound(), fromMemory.sound())) << what;
        Picture a(static_cast<std::size_t>(fromFile.width * fromFile.height));
        Picture b(a.size());
        for (int f = fromFile.frameCount(); f-- > 0;) {
            // A cut movie may open and still lack frames, so what must agree is the answer,
            // whether that is a picture or a refusal.
            ASSERT_EQ(fromFile.copyFrame(f, a.data()), fromMemory.copyFrame(f, b.data())) << what << " frame " << f;
            EXPECT_EQ(a, b) << what << " frame " << f;
        }
    };
    for (const kit::AviContent& c : contents) {
        const std::vector<std::uint8_t> bytes = kit::aviImage(c);
        same(bytes, "whole");
        // The step grows with the length: every cut up to 16 bytes is tried, then every second one
        // up to 32, and near 1600 about every hundredth. The headers are covered closely without a
        // run for each byte of the frames.
        for (std::size_t cut = 0; cut < bytes.size(); cut += 1 + cut / 16) {
            same(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)),
                 "cut at " + std::to_string(cut));
        }
    }
    // A file that is not there gives a null source, which openAvi refuses with a reason, as the
    // next test shows.
    EXPECT_EQ(qv::fileAviSource((folder / "NONE.AVI").string(), false), nullptr);
}

TEST(MovieCoding, AMovieThatCannotBeReadOpensNothing) {
    qv::AviMovie movie;
    std::string error;
    EXPECT_FALSE(qv::openAvi(nullptr, movie, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(qv::openAvi(qv::memoryAviSource({}), movie, &error));
    Picture got(1);
    // After the failed openings the movie holds no frame, so even frame 0 is refused.
    EXPECT_FALSE(movie.copyFrame(0, got.data()));
}

}  // namespace
