/*
 * Carries out the two commands. Each makes a scratch folder first and then takes its snapshots,
 * because the children put their files there. The snapshot command writes one document to a file;
 * the compare command reads or takes two, hands them to compareSnapshots and prints the result as
 * text or JSON.
 */
#include "refhost/compare/compare.h"

#include <stdexcept>

#include "refhost/compare/asking.h"
#include "refhost/compare/differences.h"
#include "refhost/output/image.h"
#include "refhost/shell/console.h"
#include "refhost/validate/run/process.h"
#include "refhost/validate/run/scratch.h"

namespace refhost::compare {
namespace {

// The snapshot `path` names: a snapshot file as it is, a library asked now.
Snapshot snapshotOf(const std::string& path, const Options& o) {
    const std::string text = validate::readFile(path);
    if (text.empty()) throw SetupError("cannot read " + path);
    // The first character that is not white space decides: an opening brace means a snapshot file,
    // and whatever else the file holds is taken for a library.
    if (text.find_first_not_of(" \t\r\n") != std::string::npos && text[text.find_first_not_of(" \t\r\n")] == '{') {
        try {
            return readSnapshot(text);
        } catch (const std::runtime_error& e) {
            throw SetupError(path + " is no snapshot refhost reads: " + e.what());
        }
    }
    return takeSnapshot({.library = path, .valueText = o.valueText}, o.timeLimit);
}

}  // namespace

int snapshotMain(const Options& o) {
    const LibraryFiles files{.library = o.dll, .valueText = o.valueText};
    // With --ask this process is itself a child. askGroup does not return, so the child never gets
    // as far as taking a snapshot and starting children of its own.
    if (!o.ask.empty()) askGroup(o.ask, files, o.result);
    const validate::ScratchFolder scratch;
    const Snapshot snapshot = takeSnapshot(files, o.timeLimit);
    const std::string document = snapshotDocument(snapshot);
    writeFile(o.out, std::vector<std::uint8_t>(document.begin(), document.end()));
    print("snapshot of " + (o.dll.empty() ? std::string("the plug-in beside refhost") : o.dll) + ": " +
          std::to_string(snapshot.answers.size()) + " questions, written to " + o.out + "\n");
    return 0;
}

int compareMain(const Options& o) {
    const std::string& before = o.positional[0];
    const std::string& after = o.positional[1];
    const validate::ScratchFolder scratch;
    const Comparison comparison = compareSnapshots(snapshotOf(before, o), snapshotOf(after, o));
    if (o.json) {
        Json document = Json::object().set("format", kJsonFormat).set("command", "compare");
        document.set("old", before).set("new", after);
        print(document.extend(comparisonJson(comparison)).dump());
    } else {
        print(comparisonText(comparison, before, after));
    }
    // The exit code follows the count of differing facts, in both output forms.
    return comparison.differing == 0 ? 0 : kExitDiffers;
}

}  // namespace refhost::compare
