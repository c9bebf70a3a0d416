#include "hostsim/number_format.h"

#include <atomic>

namespace hostsim {
namespace {

std::atomic<char16_t> steeredSeparator{u'.'};
std::atomic<int> steeredResult{0};

}  // namespace

int SteeredLocale::answer(char16_t* out, int capacity) {
    if (capacity < 2) return 0;
    out[0] = steeredSeparator.load();
    out[1] = u'\0';
    return steeredResult.load();
}

SteeredLocale::SteeredLocale(char16_t separator, int result) {
    steeredSeparator.store(separator);
    steeredResult.store(result);
    steer();
}

SteeredLocale::~SteeredLocale() { restore(); }

}  // namespace hostsim
