#include "text/local_text.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "base/checked.h"
#include "platform/platform.h"

namespace kovask {
namespace {
constexpr std::array<std::uint16_t, 13> kLanguages = {1, 4, 7, 9, 10, 12, 13, 16, 17, 22, 25, 33, 57};
constexpr std::uint16_t kFallbackLanguage = 9;

// 0 when the library is loaded. Stored by exports that do not hold the lock (PrintCompo
// before its locked step, TypeCompoVisual through LocalText), so it is atomic; relaxed
// ordering is enough for a lone code.
std::atomic<std::uint16_t> CurrentLanguage{0};

// The thirteen codes as bits of one word: LocalText checks the language of every text it
// looks up, and a search of the list cost as much as the look-up itself.
constexpr std::uint64_t kKnownLanguageBits = [] {
    std::uint64_t bits = 0;
    for (const std::uint16_t code : kLanguages) bits |= std::uint64_t{1} << code;
    return bits;
}();
static_assert(std::all_of(kLanguages.begin(), kLanguages.end(), [](std::uint16_t code) { return code < 64; }),
              "every language code is a bit of kKnownLanguageBits");

}  // namespace

bool isKnownLanguage(std::uint16_t code) { return code < 64 && ((kKnownLanguageBits >> code) & 1U) != 0; }

void rememberLanguage(std::uint16_t code) { CurrentLanguage.store(code, std::memory_order_relaxed); }

std::uint16_t rememberedLanguage() { return CurrentLanguage.load(std::memory_order_relaxed); }

std::u16string_view LocalText(std::uint16_t n) {
    std::uint16_t language = CurrentLanguage.load(std::memory_order_relaxed);
    // Replace an unknown code by English, but never overwrite a language that another
    // thread stored in the meantime: that one is then checked in its turn.
    while (!isKnownLanguage(language)) {
        if (CurrentLanguage.compare_exchange_weak(language, kFallbackLanguage, std::memory_order_relaxed)) {
            language = kFallbackLanguage;
        }
    }
    const std::int32_t id = checkedAdd(checkedMul(language, 1000), n);
    return platform::loadString(static_cast<std::uint32_t>(id));
}

}  // namespace kovask
