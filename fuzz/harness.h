// What every fuzz target shares: the plug-in loaded and attached once as a host does it,
// one call of an export with the checks that hold after any call (only documented error
// codes, PluginLock free again, only the fixed report texts), and the expected texts in
// each language, read from the plug-in's own string table.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/record.h"
#include "hostsim/expected_kinds.h"
#include "hostsim/faults.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_window.h"
#include "hostsim/loader.h"
#include "hostsim/value_text_calls.h"

namespace fuzz {

// The value-text libraries a fuzz host may attach, by handle.
enum class ValueLibrary { Full, NoStrVumToFloat, NoStrToStrVum, None };

struct Session {
    // Reports arrive on the calling thread, as a host that owns its window has them, so
    // that a handler may call the plug-in again while the report holds PluginLock.
    hostsim::HostWindow window{hostsim::HostWindow::Thread::Caller};
    std::uint32_t full = 0;
    std::uint32_t noStrVumToFloat = 0;
    std::uint32_t noStrToStrVum = 0;
    // The two functions of the full library, called directly by the oracles.
    hostsim::StrVumToFloatFunction strVumToFloat = nullptr;
    hostsim::StrToStrVumFunction strToStrVum = nullptr;
};

// Loads everything on first use; stops the run when something is missing.
Session& session();
const hostsim::Exports& api();

// Attaches with a one-entry table naming `library` (no table for None) and language 9,
// so that HostWindow is the recording window.
void attach(ValueLibrary library);

// How the host window answers a report: as usual; without a buffer (message 1029 gives
// 0, so the report goes no further); or by calling a locking export from its handler
// on message 1028, while the reporting call holds PluginLock on the same thread.
enum class WindowAnswer { Buffer, NoBuffer, ReEnter };
WindowAnswer anyWindowAnswer(FuzzedDataProvider& data);
// Sets the session window up to answer so (attach() sets it back to Buffer).
void answerReports(WindowAnswer answer);
// The reports a call that sends `text` leaves with the window answering so; checks that
// a re-entering handler ran exactly when a report arrived.
std::vector<std::u16string> reportsFor(WindowAnswer answer, std::u16string_view text);

// Stops the run with a message: libFuzzer keeps the input that led here.
[[noreturn]] void fail(const std::string& what);
inline void expect(bool condition, const char* what) {
    if (!condition) fail(what);
}

// Runs one export call and checks what holds after every call: the error raised, if
// any, is one of the documented codes, and this thread no longer holds PluginLock (under
// Windows, where no one can read how often a thread holds it: a thread kept for probing
// gets the lock within hostsim::kGetInTime, after every kLockProbeEvery-th raised error and
// after every call whose report re-entered the plug-in). A probe wakes that thread, which
// costs far less than a call, so every raised error is probed.
inline constexpr unsigned kLockProbeEvery = 1;
std::optional<std::uint32_t> call(const std::function<void()>& body);
// The reports that reached the window since the last call of this function; each is
// checked to be one of the fixed texts.
std::vector<std::u16string> takeReports();

// Slots as a host may pass them: the low 32 bits carry the value, the rest whatever the
// data says (the plug-in reads only the part its contract names). Drawn before the
// text that takes the rest of the data. A 32-bit slot, the DLL's, has no rest.
class SlotNoise {
public:
    explicit SlotNoise(FuzzedDataProvider& data) : noise_(data.ConsumeIntegral<std::uint32_t>()) {}
    hostsim::Slot operator()(std::uint32_t value) {
        noise_ = noise_ * 2654435761u + 1;
        return static_cast<hostsim::Slot>((static_cast<std::uint64_t>(noise_) << 32) | value);
    }

private:
    std::uint32_t noise_;
};

// Text n in the language the text lookup settles on for `language`.
std::u16string localText(std::uint16_t language, std::uint16_t n);
// A kind as a host may pass it: mostly one of the kinds or the two just past them,
// sometimes any.
template <class T>
T anyKind(FuzzedDataProvider& data) {
    return data.ConsumeBool() ? data.ConsumeIntegralInRange<T>(0, static_cast<T>(hostsim::kindCount() + 1))
                              : data.ConsumeIntegral<T>();
}

// A language code: mostly one of the thirteen, sometimes any.
std::uint16_t anyLanguage(FuzzedDataProvider& data);
// The catalogue text in `language`: the page entry and the eight item entries.
std::u16string catalogue(std::uint16_t language);
// Stores `language` in CurrentLanguage through an export that writes nothing else.
void storeLanguage(std::uint16_t language);

// The integer of a typed text: blanks, a sign, digits and nothing else, within 32 bits.
std::optional<std::int32_t> plainInteger(std::u16string_view text);

// Checks that CurrentLanguage holds `language` (after its normalisation), as far as the
// label of a rotary switch's control shows it.
void expectLanguage(std::uint16_t language);

// The error a text export raises for a capacity below 1: the overflow error for INT32_MIN
// (its negation overflows), the range error for any other.
std::uint32_t capacityError(std::int32_t capacity);
// Checks a text export's call under a capacity below 1: it raised the capacity's error
// and left the buffer as it was.
void expectRefusedCapacity(std::optional<std::uint32_t> raised, std::int32_t capacity,
                           const hostsim::TextBuffer& buffer, const std::vector<char16_t>& before);

// Checks a host text buffer after a call that wrote `full` under `capacity`: the first
// capacity - 1 units of it (or fewer), a NUL, and every later unit as it was before.
void expectWrittenText(const char16_t* units, const std::vector<char16_t>& before, std::int32_t capacity,
                       std::u16string_view full);
std::vector<char16_t> unitsOf(const hostsim::TextBuffer& buffer);
// Two snapshots of host memory hold the same bytes (compared in one piece: element
// arrays near 65535 slots are ten megabytes).
bool sameBytes(const std::vector<std::byte>& a, const std::vector<std::byte>& b);

// A UTF-16 text drawn from the data, at most `maxUnits` long: mostly ASCII (so that
// separators and digits come easily), sometimes units of interest (NUL, the micro and ohm
// signs, lone surrogates) or any unit, and runs of one unit for long values.
std::u16string anyText(FuzzedDataProvider& data, std::size_t maxUnits);

// A capacity as a host may pass it: mostly within [lowest, size], sometimes any value
// below 1.
std::int32_t anyCapacity(FuzzedDataProvider& data, std::int32_t size);

// A text export's arguments, drawn in this order: a host buffer of 1 to `maxUnits` units,
// a capacity for it, a language and the slot noise, then the buffer's text from the rest
// of the data.
struct TextCall {
    TextCall(FuzzedDataProvider& data, std::int32_t maxUnits)
        : units(data.ConsumeIntegralInRange<std::int32_t>(1, maxUnits)),
          capacity(anyCapacity(data, units)),
          language(anyLanguage(data)),
          slot(data),
          buffer(static_cast<std::size_t>(units), anyText(data, static_cast<std::size_t>(units))),
          before(unitsOf(buffer)) {}

    std::int32_t units;
    std::int32_t capacity;
    std::uint16_t language;
    SlotNoise slot;
    hostsim::TextBuffer buffer;
    std::vector<char16_t> before;  // the buffer's units before the call
};

}  // namespace fuzz
