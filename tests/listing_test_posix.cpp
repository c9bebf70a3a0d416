// The listing with the plug-in's string table steered, which only the native build can do.
#include <gtest/gtest.h>

#include <string>

#include "hostsim/fixture.h"
#include "tests/listing_test.h"

using namespace hostsim;
using listing_test::Listing;

namespace {

// Natively the string table can be steered: a page name far longer than any language has.
const std::u16string kLongPageName = u"P" + std::u16string(2000, u'n') + u";";
const char16_t* (*ownStrings)(std::uint32_t) = nullptr;
const char16_t* longPageName(std::uint32_t id) { return id == 9000 ? kLongPageName.c_str() : ownStrings(id); }

}  // namespace

TEST(Listing, ACatalogueLongerThanEveryLanguagesIsListedWhole) {
    ownStrings = plugin().system().findString.exchange(&longPageName);
    const Listing listing(3000);
    listing.print(0);
    const std::u16string first = listing.buffer.text();
    listing.print(1);
    plugin().system().findString.store(ownStrings);
    EXPECT_EQ(first, u"Components Kovask: " + kLongPageName.substr(1, 2000) + u":");
    EXPECT_EQ(listing.buffer.text(), u"2 NO/NC switch");
}
