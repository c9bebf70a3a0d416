// A fuzz target as a corpus replayer: each file of a corpus folder, in the order of their
// names, goes through the target's LLVMFuzzerTestOneInput with its oracles, and the
// record of each (record.h) is either written to a file or compared with the one in it.
// The native build writes, the win32 build under Wine compares: the first field in which
// an input's records differ is printed with the input's file, and the run fails.
//   replay_TARGET --write RECORDS CORPUS
//   replay_TARGET --compare RECORDS CORPUS
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/record.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size);

namespace {

using Records = std::map<std::string, std::vector<fuzz::Field>>;

std::vector<std::filesystem::path> corpusFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
    return files;
}

std::vector<fuzz::Field> replayed(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fuzz::startRecord(file.filename().string());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return fuzz::takeRecord();
}

// One line per input: its file name, then field=hash, separated by tabs.
std::string line(const std::string& input, const std::vector<fuzz::Field>& fields) {
    std::string text = input;
    for (const fuzz::Field& field : fields) {
        char hash[17];
        std::snprintf(hash, sizeof(hash), "%016" PRIx64, field.hash);
        text += "\t" + field.name + "=" + hash;
    }
    return text;
}

Records readRecords(const std::string& path) {
    Records records;
    std::ifstream in(path);
    for (std::string text; std::getline(in, text);) {
        std::istringstream parts(text);
        std::string input;
        std::getline(parts, input, '\t');
        std::vector<fuzz::Field>& fields = records[input];
        for (std::string part; std::getline(parts, part, '\t');) {
            const std::size_t equals = part.rfind('=');
            fields.push_back({part.substr(0, equals), std::stoull(part.substr(equals + 1), nullptr, 16)});
        }
    }
    return records;
}

// The first field in which `here` differs from the native `there`, in words.
std::string firstDifference(const std::vector<fuzz::Field>& there, const std::vector<fuzz::Field>& here) {
    for (std::size_t i = 0; i < std::max(there.size(), here.size()); ++i) {
        if (i < there.size() && i < here.size() && there[i] == here[i]) continue;
        const std::string native = i < there.size() ? there[i].name : "(none)";
        const std::string win32 = i < here.size() ? here[i].name : "(none)";
        if (native != win32) return "field " + std::to_string(i) + ": native " + native + ", here " + win32;
        return "field " + std::to_string(i) + " '" + native + "' holds other bytes";
    }
    return {};
}

int writeRecords(const std::string& path, const std::vector<std::filesystem::path>& files) {
    std::ofstream out(path, std::ios::trunc);
    for (const auto& file : files) out << line(file.filename().string(), replayed(file)) << '\n';
    return out ? 0 : 1;
}

int compareRecords(const std::string& path, const std::vector<std::filesystem::path>& files) {
    const Records native = readRecords(path);
    std::size_t differences = 0;
    for (const auto& file : files) {
        const std::string input = file.filename().string();
        const std::vector<fuzz::Field> fields = replayed(file);
        const auto found = native.find(input);
        const std::string difference =
            found == native.end() ? "not replayed natively" : firstDifference(found->second, fields);
        if (difference.empty()) continue;
        if (++differences == 1)
            std::printf("replay %s: %s differs: %s\n", KOVASK_FUZZ_TARGET, input.c_str(), difference.c_str());
    }
    std::printf("replay %s: %zu inputs, %zu differences\n", KOVASK_FUZZ_TARGET, files.size(), differences);
    return differences == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() != 3 || (args[0] != "--write" && args[0] != "--compare")) {
        std::fprintf(stderr, "usage: %s --write|--compare RECORDS CORPUS\n", argv[0]);
        return 2;
    }
    LLVMFuzzerInitialize(&argc, &argv);
    const std::vector<std::filesystem::path> files = corpusFiles(args[2]);
    return args[0] == "--write" ? writeRecords(args[1], files) : compareRecords(args[1], files);
}
