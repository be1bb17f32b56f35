// Packed-archive decoding against zlib's inflate of the same bytes: every entry of each picture
// archive the kit makes, and a hardly compressible entry (bytes of a small alphabet, with almost
// nothing to copy). The figure to watch is zlib/pack, the time zlib takes over the time the
// archive's decoder takes for the same output: 1 or more is at least as fast.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <time.h>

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

bool prepare(Archive& a) {
    qv::PackFile pack;
    if (!pack.openPackMemory(a.file) || pack.packEntryCount() == 0) return false;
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

// The thread's processor time: on a busy machine the wall clock also counts the time the
// benchmark waits for a processor, which would blur the comparison.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void decodeBoth(benchmark::State& state, const Archive& a) {
    qv::PackFile pack;
    pack.openPackMemory(a.file);
    std::vector<std::uint8_t> out(a.largest + 1);
    double packSeconds = 0;
    double zlibSeconds = 0;
    for (auto _ : state) {
        const double t0 = cpuSeconds();
        for (int i = 0; i < pack.packEntryCount(); ++i) pack.readPackEntry(i, out.data(), out.size());
        const double t1 = cpuSeconds();
        for (std::size_t i = 0; i < a.deflated.size(); ++i) {
            uLongf size = a.sizes[i];
            uncompress(out.data(), &size, a.deflated[i].data(), a.deflated[i].size());
        }
        const double t2 = cpuSeconds();
        packSeconds += t1 - t0;
        zlibSeconds += t2 - t1;
        benchmark::DoNotOptimize(out.data());
    }
    const double bytes = static_cast<double>(a.total) * static_cast<double>(state.iterations());
    state.counters["pack_MB/s"] = bytes / packSeconds / 1e6;
    state.counters["zlib_MB/s"] = bytes / zlibSeconds / 1e6;
    state.counters["zlib/pack"] = zlibSeconds / packSeconds;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!qvbench::setUpWorld()) return 1;
    static std::vector<std::pair<std::string, Archive>> archives;
    for (const char* name : {"MAINWIN.QVL", "HORSEGRP.QVL", "RCWINGRP.QVL", "FACEGRP.QVL"}) {
        Archive a;
        a.file = readFile(plat::programFolder() + "/" + name);
        if (prepare(a)) archives.emplace_back(name, std::move(a));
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
    Archive hard;
    if (writer.build(hard.file) && prepare(hard)) archives.emplace_back("hardly-compressible", std::move(hard));
    for (const auto& [name, archive] : archives) {
        const Archive* a = &archive;
        benchmark::RegisterBenchmark(("BM_PackDecode/" + name).c_str(),
                                     [a](benchmark::State& state) { decodeBoth(state, *a); })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
