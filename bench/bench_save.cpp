// Saving the running game into a slot and loading it back, each beside its floor: saving
// against the crash-safe floor of the same bytes (each part written to a file of its own,
// flushed and renamed into place, then one sync of the folder), loading against a plain read
// of the three part files into buffers that are already there.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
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
    qvbench::PairTimer timer("load", "read");
    for (auto _ : state) {
        timer.subject([&] {
            if (qv::loadSlot(1) != 1) state.SkipWithError("the slot was not read");
        });
        timer.peer([&] {
            for (std::uint32_t part = 0; part < qv::kSavePartCount; ++part) {
                if (!readWhole(paths[part], buffers[part])) state.SkipWithError("a part was not read");
            }
        });
    }
    timer.report(state);
}
BENCHMARK(BM_LoadSlot)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return qvbench::runBenchmarks(argc, argv); }
