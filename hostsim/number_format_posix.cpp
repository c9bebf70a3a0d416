#include <atomic>

#include "hostsim/loader.h"
#include "hostsim/number_format.h"
#include "platform/native_host.h"

namespace host {

char16_t decimalSeparator() {
    char16_t separator[8] = {};
    const int length = plugin().system().localeDecimalSeparator.load()(separator, 8);
    return length > 0 && separator[0] != u'\0' ? separator[0] : u'.';
}

namespace {

std::atomic<char16_t> steeredSeparator{u'.'};
std::atomic<int> steeredResult{0};

int steeredLookUp(char16_t* out, int capacity) {
    if (capacity < 2) return 0;
    out[0] = steeredSeparator.load();
    out[1] = u'\0';
    return steeredResult.load();
}

}  // namespace

SteeredLocale::SteeredLocale(char16_t separator, int result) {
    steeredSeparator.store(separator);
    steeredResult.store(result);
    own_ = plugin().system().localeDecimalSeparator.exchange(&steeredLookUp);
}

SteeredLocale::~SteeredLocale() { plugin().system().localeDecimalSeparator.store(own_); }

}  // namespace host
