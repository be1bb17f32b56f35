// Packed archives against zlib's inflate of the same bytes from memory. BM_PackDecode: every
// entry of each picture archive decoded from the archive's bytes in memory, and a hardly
// compressible entry (bytes of a small alphabet, with almost nothing to copy). BM_PackRead:
// every entry of each archive the kit makes read from its file, as the game reads them. The
// figure to watch is zlib/pack (zlib/read), the time zlib takes over the time the archive's
// reader takes for the same output: 1 or more is at least as fast. Both count the thread's
// processor time, which for the file includes the system's time in its reads.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/BenchWorld.h"
#include "engine/PackFile.h"
#include "platform/Files.h"
#include "tools/kit/PackWriter.h"

namespace {

struct Archive {
    std::string name;
    bool prepared = false;
    std::vector<std::uint8_t> file;
    std::vector<std::vector<std::uint8_t>> deflated;  // each entry's output, deflated by zlib
    std::vector<std::uint32_t> sizes;
    std::uint64_t total = 0;
    std::uint32_t largest = 0;
};

std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Deflates every entry's output with zlib, the first time a benchmark of the archive runs.
bool prepare(Archive& a) {
    if (a.prepared) return true;
    qv::PackFile pack;
    if (!pack.openPackMemory(a.file) || !pack.isWholeArchive()) return false;
    a.prepared = true;
    for (int i = 0; i < pack.packEntryCount(); ++i) {
        const std::uint32_t size = pack.packEntrySize(i);
        std::vector<std::uint8_t> out(size);
        pack.readPackEntry(i, out.data(), out.size());
        uLongf bound = compressBound(size);
        std::vector<std::uint8_t> z(bound);
        if (compress2(z.data(), &bound, out.data(), size, Z_BEST_COMPRESSION) != Z_OK) return false;
        z.resize(bound);
        a.deflated.push_back(std::move(z));
        a.sizes.push_back(size);
        a.total += size;
        a.largest = std::max(a.largest, size);
    }
    return true;
}

void inflateAll(const Archive& a, std::vector<std::uint8_t>& out) {
    for (std::size_t i = 0; i < a.deflated.size(); ++i) {
        uLongf size = a.sizes[i];
        uncompress(out.data(), &size, a.deflated[i].data(), a.deflated[i].size());
    }
}

void decodeBoth(benchmark::State& state, Archive& a) {
    if (!prepare(a)) {
        state.SkipWithError("the archive is not whole");
        return;
    }
    qv::PackFile pack;
    pack.openPackMemory(a.file);
    std::vector<std::uint8_t> out(a.largest + 1);
    qvbench::PairTimer timer("pack", "zlib", qvbench::Clock::Thread);
    for (auto _ : state) {
        timer.subject([&] {
            for (int i = 0; i < pack.packEntryCount(); ++i) pack.readPackEntry(i, out.data(), out.size());
        });
        timer.peer([&] { inflateAll(a, out); });
        benchmark::DoNotOptimize(out.data());
    }
    timer.report(state, static_cast<double>(a.total));
}

void readBoth(benchmark::State& state, Archive& a) {
    qv::PackFile pack;
    if (!prepare(a) || !pack.openWholePackFile(a.name)) {
        state.SkipWithError("the archive did not open whole");
        return;
    }
    std::vector<std::uint8_t> out(a.largest + 1);
    qvbench::PairTimer timer("read", "zlib", qvbench::Clock::Thread);
    for (auto _ : state) {
        timer.subject([&] {
            for (int i = 0; i < pack.packEntryCount(); ++i) pack.readPackEntry(i, out.data(), out.size());
        });
        timer.peer([&] { inflateAll(a, out); });
        benchmark::DoNotOptimize(out.data());
    }
    timer.report(state, static_cast<double>(a.total));
}

// Every packed archive of the program folder, as the kit writes them.
constexpr const char* kBenchArchives[] = {"MAINWIN.QVL", "HORSEGRP.QVL", "RCWINGRP.QVL", "RACEGRP.QVL",
                                          "RACEMSG.QVL", "FACEGRP.QVL",  "MESSAGE.QVL",  "VSDATA.QVL"};
constexpr const char* kDecodedArchives[] = {"MAINWIN.QVL", "HORSEGRP.QVL", "RCWINGRP.QVL", "FACEGRP.QVL"};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!qvbench::setUpWorld()) return 1;
    static std::vector<Archive> archives;
    for (const char* name : kBenchArchives) {
        Archive a;
        a.name = name;
        a.file = readFile(plat::programFolder() + "/" + name);
        archives.push_back(std::move(a));
    }
    // A megabyte of a 24-letter alphabet: packed a little smaller than plain, nothing to copy.
    std::vector<std::uint8_t> noise(1 << 20);
    std::uint32_t seed = 12345;
    for (std::uint8_t& b : noise) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>((seed >> 16) % 24);
    }
    kit::PackWriter writer;
    writer.addEntry(noise);
    static Archive hard;
    hard.name = "hardly-compressible";
    const bool hardReady = writer.build(hard.file);
    for (const char* name : kDecodedArchives) {
        for (Archive& archive : archives) {
            if (archive.name != name) continue;
            Archive* a = &archive;
            benchmark::RegisterBenchmark(("BM_PackDecode/" + archive.name).c_str(), [a](benchmark::State& state) {
                decodeBoth(state, *a);
            })->Unit(benchmark::kMillisecond);
        }
    }
    if (hardReady) {
        benchmark::RegisterBenchmark("BM_PackDecode/hardly-compressible", [](benchmark::State& state) {
            decodeBoth(state, hard);
        })->Unit(benchmark::kMillisecond);
    }
    for (Archive& archive : archives) {
        Archive* a = &archive;
        benchmark::RegisterBenchmark(("BM_PackRead/" + archive.name).c_str(), [a](benchmark::State& state) {
            readBoth(state, *a);
        })->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
