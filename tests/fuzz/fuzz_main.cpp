// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A fuzz target built with the normal compiler: runs the target once over each file
// named, or each file of each folder named, and says how many it ran. libFuzzer
// provides its own main() instead. A folder without a file is an error, so that a
// corpus that went missing does not pass as checked; so is a file named "refused-..."
// that the target accepts, or one named otherwise that it refuses.
#include "fuzz/fuzz_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const fs::path named(argv[i]);
        if (fs::is_directory(named)) {
            const std::size_t before = inputs.size();
            for (const auto& entry : fs::directory_iterator(named)) {
                if (entry.is_regular_file()) {
                    inputs.push_back(entry.path());
                }
            }
            if (inputs.size() == before) {
                std::fprintf(stderr, "%s: no input in %s\n", argv[0], argv[i]);
                return 2;
            }
        } else {
            inputs.push_back(named);
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "usage: %s FILE-OR-FOLDER...\n", argv[0]);
        return 2;
    }
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], input.c_str());
            return 2;
        }
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The target aborts on a broken invariant; this names the input it was.
        std::fprintf(stderr, "%s\n", input.c_str());
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        const bool shouldRefuse = input.filename().string().rfind("refused-", 0) == 0;
        if (Torv::Fuzz::refused != shouldRefuse) {
            std::fprintf(stderr, "%s: %s was %s\n", argv[0], input.c_str(),
                         Torv::Fuzz::refused ? "refused" : "accepted");
            return 1;
        }
    }
    std::printf("%zu inputs, every invariant held\n", inputs.size());
    return 0;
}
