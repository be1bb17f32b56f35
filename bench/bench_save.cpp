// Saving the running game into a slot and loading it back, each beside its floor: saving
// against the crash-safe floor of the same bytes (each part written to a file of its own,
// flushed and renamed into place, then one sync of the folder), loading against reading the
// three part files into buffers that are already there and summing each, as any load that
// checks its parts against the slot's commit mark must.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchWorld.h"
#include "game/SaveFile.h"
#include "platform/Files.h"

namespace {

bool writeAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put <= 0) return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// Write, fsync and rename each part, then one sync of the folder: the least a save must do
// to leave each file whole after a crash.
bool saveFloor(const qv::SaveImage& image, const std::string& folder) {
    for (std::uint32_t part = 0; part < qv::kSavePartCount; ++part) {
        const std::string path = folder + "/FLOOR" + static_cast<char>('A' + part) + ".QVL";
        const std::string temporary = path + ".tmp";
        const int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) return false;
        const bool written = writeAll(fd, image.parts[part]) && ::fsync(fd) == 0;
        if (::close(fd) != 0 || !written) return false;
        if (::rename(temporary.c_str(), path.c_str()) != 0) return false;
    }
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    const bool synced = ::fsync(dir) == 0;
    ::close(dir);
    return synced;
}

bool readWhole(const std::string& path, std::vector<std::uint8_t>& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    return done == bytes.size();
}

// A sum of the bytes as dear as the load's own: four lanes, each word multiplied and rotated in.
std::uint64_t sumOf(const std::vector<std::uint8_t>& bytes) {
    constexpr std::uint64_t kPrimeA = 0x9E3779B185EBCA87ULL;
    constexpr std::uint64_t kPrimeB = 0xC2B2AE3D27D4EB4FULL;
    const auto step = [&](std::uint64_t lane, std::size_t at) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + at, sizeof word);
        return std::rotl(lane + word * kPrimeB, 31) * kPrimeA;
    };
    std::uint64_t a = kPrimeA, b = kPrimeB, c = 0, d = 0 - kPrimeA;
    std::size_t at = 0;
    for (; at + 32 <= bytes.size(); at += 32) {
        a = step(a, at);
        b = step(b, at + 8);
        c = step(c, at + 16);
        d = step(d, at + 24);
    }
    std::uint64_t sum = a ^ b ^ c ^ d;
    for (; at < bytes.size(); ++at) sum = std::rotl(sum ^ bytes[at], 11) * kPrimeA;
    return sum;
}

void BM_SaveSlot(benchmark::State& state) {
    const std::string folder = plat::resolveGamePath("SAVEDATA", true);
    qv::SaveImage image;
    captureSaveImage(image);
    qvbench::PairTimer timer("save", "floor");
    for (auto _ : state) {
        timer.subject([&] {
            if (qv::saveSlot(0) != 1) state.SkipWithError("the slot was not written");
        });
        timer.peer([&] {
            if (!saveFloor(image, folder)) state.SkipWithError("the floor's files were not written");
        });
    }
    timer.report(state);
}
BENCHMARK(BM_SaveSlot)->Unit(benchmark::kMillisecond);

void BM_LoadSlot(benchmark::State& state) {
    if (qv::saveSlot(1) != 1) {
        state.SkipWithError("the slot was not written");
        return;
    }
    std::array<std::string, qv::kSavePartCount> paths;
    std::array<std::vector<std::uint8_t>, qv::kSavePartCount> buffers;
    for (std::uint32_t part = 0; part < qv::kSavePartCount; ++part) {
        paths[part] = plat::resolveGamePath(qv::saveFileName(1, part), false);
        buffers[part].resize(qv::savePartSize(part));
    }
    qvbench::PairTimer timer("load", "floor");
    std::uint64_t sums = 0;
    for (auto _ : state) {
        timer.subject([&] {
            if (qv::loadSlot(1) != 1) state.SkipWithError("the slot was not read");
        });
        timer.peer([&] {
            for (std::uint32_t part = 0; part < qv::kSavePartCount; ++part) {
                if (!readWhole(paths[part], buffers[part])) state.SkipWithError("a part was not read");
                sums += sumOf(buffers[part]);
            }
        });
    }
    benchmark::DoNotOptimize(sums);
    timer.report(state);
}
BENCHMARK(BM_LoadSlot)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return qvbench::runBenchmarks(argc, argv); }
