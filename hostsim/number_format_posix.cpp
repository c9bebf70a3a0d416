// The number format natively: the plug-in's locale look-up is an entry of its system table.
#include "hostsim/loader.h"
#include "hostsim/number_format.h"
#include "platform/native_host.h"

namespace hostsim {

using LookUp = int (*)(char16_t* out, int capacity);

char16_t decimalSeparator() {
    char16_t separator[8] = {};
    const int length = plugin().system().localeDecimalSeparator.load()(separator, 8);
    return length > 0 && separator[0] != u'\0' ? separator[0] : u'.';
}

void SteeredLocale::steer() {
    own_ = reinterpret_cast<void*>(plugin().system().localeDecimalSeparator.exchange(&SteeredLocale::answer));
}

void SteeredLocale::restore() { plugin().system().localeDecimalSeparator.store(reinterpret_cast<LookUp>(own_)); }

}  // namespace hostsim
