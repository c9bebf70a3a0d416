// Tests of the value-text library through its exports, each library loaded by path
// and its functions looked up by name, the way the plug-in reaches them.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "pelmorad.h"
#include "pelmorad_fault.h"
#include "pelmorad_unusual.h"

namespace {

using VumToFloat = decltype(&StrVumToFloat);
using ToStrVum = decltype(&StrToStrVum);
using ResetCounters = decltype(&PelmoradResetCounters);
using CallCount = decltype(&PelmoradCallCount);

// One loaded variant with its exports; a missing export is a null pointer.
class Library {
public:
    // RTLD_NOW makes an unresolved symbol fail here rather than at a first call, and RTLD_LOCAL
    // keeps the variants, which export the same names, from binding to each other's symbols. If
    // loading fails, the four pointers stay null and Loaded() is false.
    explicit Library(const char* path) : handle_(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
        if (handle_ == nullptr) return;
        vumToFloat = Find<VumToFloat>("StrVumToFloat");
        toStrVum = Find<ToStrVum>("StrToStrVum");
        reset = Find<ResetCounters>("PelmoradResetCounters");
        count = Find<CallCount>("PelmoradCallCount");
    }
    // The function pointers must not be called once this has run, since the code they point to may
    // be unmapped. A failed load leaves no handle to close.
    ~Library() {
        if (handle_ != nullptr) dlclose(handle_);
    }
    // A copy would hold the same handle and close it a second time.
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    bool Loaded() const { return handle_ != nullptr; }

    VumToFloat vumToFloat = nullptr;
    ToStrVum toStrVum = nullptr;
    ResetCounters reset = nullptr;
    CallCount count = nullptr;

private:
    template <typename Fn>
    Fn Find(const char* name) {
        // dlsym gives null for a name that the library lacks, and the tests of the variants with a
        // function left out rely on that. The lookup by plain name works because the exports are
        // extern "C".
        return reinterpret_cast<Fn>(dlsym(handle_, name));
    }
    void* handle_;
};

// Widens char by char, which is right for ASCII only; the test texts with other characters are
// written as u"" literals instead.
std::u16string U16(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

// A unit outside ASCII becomes '?', so two different texts can look alike in a trace. Comparing
// normal forms this way still works, because their digits, signs and prefixes are all ASCII.
std::string Ascii(std::u16string_view text) {
    std::string out;
    for (const char16_t unit : text) out += unit < 0x80 ? static_cast<char>(unit) : '?';
    return out;
}

// Comparing bits tells 0.0 from -0.0, which == would treat as equal.
std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

// The ten bytes of an x87 extended value; the rest of its storage is padding.
std::array<unsigned char, 10> ExtendedBits(long double value) {
    std::array<unsigned char, 10> bytes{};
    // Only these ten bytes are compared, because the padding after them may differ between two
    // equal values.
    std::memcpy(bytes.data(), &value, bytes.size());
    return bytes;
}

// One loaded library serves every test of this suite, so its call counters carry over from test to
// test; a test that checks them has to reset them first.
class ValueText : public ::testing::Test {
protected:
    static void SetUpTestSuite() { library = std::make_unique<Library>(PELMORAD_LIBRARY); }
    static void TearDownTestSuite() { library.reset(); }

    // A fatal failure here keeps the test body from running, so no test calls through a null
    // pointer.
    void SetUp() override {
        ASSERT_TRUE(library->Loaded()) << dlerror();
        ASSERT_NE(library->vumToFloat, nullptr);
        ASSERT_NE(library->toStrVum, nullptr);
        ASSERT_NE(library->reset, nullptr);
        ASSERT_NE(library->count, nullptr);
    }

    static long double Value(const std::u16string& text) { return library->vumToFloat(text.c_str()); }

    // The normal form of text in a 5000-unit buffer, as the plug-in calls it; nullopt
    // when StrToStrVum rejects the text.
    static std::optional<std::u16string> Normal(const std::u16string& text) {
        // The '#' filling keeps the units after the text nonzero, so the NUL set below is the only
        // one the library can find. The text must be shorter than the buffer, to leave room for
        // that NUL.
        std::vector<char16_t> buffer(5000, u'#');
        std::copy(text.begin(), text.end(), buffer.begin());
        buffer[text.size()] = u'\0';
        if (library->toStrVum(buffer.data(), static_cast<std::int32_t>(buffer.size())) != 0) return std::nullopt;
        return std::u16string(buffer.data());
    }

    static inline std::unique_ptr<Library> library;
};

struct ValidCase {
    std::u16string text;
    double value;
    std::string normal;
};

TEST_F(ValueText, ReadsValidTextsAndWritesTheirNormalForm) {
    // The normal form takes the leading digit's power of ten down to a multiple of three. For
    // 1e-16 that is -18, leaving three integer digits, "100"; no prefix exists below f, so the
    // text is "100e-18". Likewise 1e15 lies one step above T and is written "1e15", while 999e12
    // still gets its T.
    const std::vector<ValidCase> cases = {
        {u"1500 V", 1500.0, "1.5k"},
        {u" 7", 7.0, "7"},
        {u"+0,5", 0.5, "500m"},
        {u"-2mA", -0.002, "-2m"},
        {u"10", 10.0, "10"},
        {u"1e3", 1000.0, "1k"},
        {u"1E+3", 1000.0, "1k"},
        {u"\t2.5e-1 \t", 0.25, "250m"},
        {u"0.1", 0.1, "100m"},
        {u"0.3", 0.3, "300m"},
        {u".5", 0.5, "500m"},
        {u"5.", 5.0, "5"},
        {u"007.50", 7.5, "7.5"},
        {u"-0", 0.0, "0"},
        {u"0,000 V", 0.0, "0"},
        {u"0e999999", 0.0, "0"},
        {u"true", 1.0, "1"},
        {u" false ", 0.0, "0"},
        {u"4.7\u00B5F", 4.7e-6, "4.7u"},
        {u"4.7 \u03BCF", 4.7e-6, "4.7u"},
        {u"4.7uF", 4.7e-6, "4.7u"},
        {u"22pF", 22e-12, "22p"},
        {u"3 fF", 3e-15, "3f"},
        {u"10 kOhm", 1e4, "10k"},
        {u"2.2\u03A9", 2.2, "2.2"},
        {u"1M\u2126", 1e6, "1M"},
        {u"330 ohm", 330.0, "330"},
        {u"50Hz", 50.0, "50"},
        {u"1.2 MHz", 1.2e6, "1.2M"},
        {u"3ms", 3e-3, "3m"},
        {u"100 mH", 0.1, "100m"},
        {u"60W", 60.0, "60"},
        {u"12 s", 12.0, "12"},
        {u"2nA", 2e-9, "2n"},
        {u"3G", 3e9, "3G"},
        {u"999T", 999e12, "999T"},
        {u"1000T", 1e15, "1e15"},
        {u"1e3k", 1e6, "1M"},
        {u"0.1f", 1e-16, "100e-18"},
        {u"12345e15", 1.2345e19, "12.345e18"},
        {u"-1e-18", -1e-18, "-1e-18"},
        {u"999.999999999999", 999.999999999999, "999.999999999999"},
        {u"1.23456789012345", 1.23456789012345, "1.23456789012345"},
        {u"123456789012345678901234", 1.2345678901234568e23, "123.45678901234569e21"},
        // Rounded to the nearest double, ties to even, where long double arithmetic
        // alone would round twice and miss.
        {u"8e210", 8e210, "8e210"},
        {u"33975e-211", 33975e-211, "3.3975e-207"},
        {u"9007199254740993", 9007199254740992.0, "9.007199254740992e15"},
        {u"9007199254740995", 9007199254740996.0, "9.007199254740996e15"},
        {u"1.7976931348623157e308", DBL_MAX, "179.76931348623157e306"},
        {u"1.7976931348623158e308", DBL_MAX, "179.76931348623157e306"},
        {u"2.2250738585072014e-308", DBL_MIN, "22.250738585072014e-309"},
    };
    for (const ValidCase& c : cases) {
        SCOPED_TRACE("text \"" + Ascii(c.text) + "\"");
        const long double value = Value(c.text);
        // Narrowing loses nothing, since the library widens a value that is already a double. The
        // bit comparison also checks that "-0" comes back as positive zero.
        EXPECT_EQ(Bits(static_cast<double>(value)), Bits(c.value)) << static_cast<double>(value);
        // The plug-in reads a text twice and keeps the second result.
        EXPECT_EQ(ExtendedBits(Value(c.text)), ExtendedBits(value));

        const auto normal = Normal(c.text);
        ASSERT_TRUE(normal.has_value());
        EXPECT_EQ(Ascii(*normal), c.normal);
        EXPECT_EQ(Bits(static_cast<double>(Value(*normal))), Bits(c.value)) << "normal form reads back";
        // Rewriting a normal form must change nothing, so a text that goes through the library
        // repeatedly settles after the first time.
        EXPECT_EQ(Normal(*normal), normal) << "a normal form is its own normal form";
    }
}

// The spellings meet before any rounding: "1.5k" is 15 with exponent -1 + 3, "0.0015M" is 15 with
// -4 + 6, and "1500000m" is 1500000 with -3, which reduces to 15 with 2. All ten bytes are
// compared, so a difference below double precision would show as well.
TEST_F(ValueText, OneValueSpelledDifferentlyGivesOneExtendedValue) {
    const std::vector<std::vector<std::u16string>> spellings = {
        {u"1500", u"1.5k", u"1,5 kV", u"1500e0", u"0.0015M", u"15e2", u"1500000m"},
        {u"0.1", u"100m", u"100 mA", u"1e-1", u"100000u", u",1"},
        {u"4.7u", u"4.7\u00B5", u"4700n", u"0.0047m", u"4.7e-6"},
    };
    for (const auto& group : spellings) {
        for (const auto& text : group) {
            SCOPED_TRACE("text \"" + Ascii(text) + "\"");
            EXPECT_EQ(ExtendedBits(Value(text)), ExtendedBits(Value(group.front())));
        }
    }
}

TEST_F(ValueText, RejectsTextsThatAreNoValue) {
    // The texts fail at different stages. "0x10" reads a 0 and then meets the unknown suffix
    // "x10"; "1 k V" has a blank inside its suffix. "1e309" and "1e-400" parse but are refused by
    // the power of ten of their leading digit, while "1.8e308" and "2e-308" pass that check and
    // are refused only by the exact rounding. The very long exponent is clamped while it is read,
    // so it cannot overflow.
    const std::vector<std::u16string> cases = {
        u"",
        u"   ",
        u"+",
        u"-",
        u"+-5",
        u"- 5",
        u".",
        u",",
        u"m",
        u"k",
        u"V",
        u"mA",
        u"abc",
        u"0x10",
        u"0x1A",
        u"inf",
        u"-inf",
        u"INF",
        u"nan",
        u"NaN",
        u"infinity",
        u"1.2.3",
        u"1,2.5",
        u"1..2",
        u"1e",
        u"1e+",
        u"1e-",
        u"e5",
        u"1e5.5",
        u"1 000",
        u"1 k V",
        u"1kk",
        u"1Vk",
        u"5mm",
        u"5 x",
        u"5V!",
        u"True",
        u"FALSE",
        u"true1",
        u"1true",
        u"1e309",
        u"1.8e308",
        u"-1.8e308",
        u"1.7976931348623159e308",
        u"2.2250738585072011e-308",
        u"1e999999999999999999999",
        u"1e-400",
        u"2e-308",
        u"1\u00A0k",
    };
    for (const std::u16string& text : cases) {
        SCOPED_TRACE("text \"" + Ascii(text) + "\"");
        // Both exports rest on the same parser, so each text must be refused by both: as a NaN by
        // one, as a nonzero result by the other.
        EXPECT_TRUE(std::isnan(Value(text)));
        EXPECT_FALSE(Normal(text).has_value());
    }
}

TEST_F(ValueText, ZeroIsPositive) {
    // The sign has to be asked for directly, because -0.0 == 0.0 holds. Reducing a number with
    // zero digits drops its sign along with its exponent.
    EXPECT_FALSE(std::signbit(Value(u"-0")));
    EXPECT_FALSE(std::signbit(Value(u"-0.0e5 mV")));
}

TEST_F(ValueText, NullTextIsNoValue) {
    EXPECT_TRUE(std::isnan(library->vumToFloat(nullptr)));
    // The capacity is a valid one, so only the null pointer can cause the refusal.
    EXPECT_NE(library->toStrVum(nullptr, 5000), 0);
}

// A double written in its 17 significant digits, as any program might write it.
std::u16string SeventeenDigits(double value) {
    std::array<char, 40> text{};
    // Precision 16 counts the digits after the point, so 17 are written in all, enough to identify
    // any double.
    const auto end =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific, 16).ptr;
    // to_chars writes no NUL, so the length comes from the end pointer.
    return U16(std::string_view(text.data(), static_cast<std::size_t>(end - text.data())));
}

// The digits of a normal form's mantissa without leading or trailing zeros.
std::string SignificantDigits(std::u16string_view normal) {
    std::string digits;
    for (const char16_t unit : normal) {
        // The digits of the exponent are no part of the mantissa: "12.345e18" gives "12345".
        if (unit == u'e') break;
        // A zero is skipped only while no other digit has been taken, so inner zeros stay. Sign,
        // point and prefix letter fail the range test.
        if (unit >= u'0' && unit <= u'9' && !(digits.empty() && unit == u'0')) digits += static_cast<char>(unit);
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    // Trailing zeros had to go because the normal form pads its integer part: "100m" stands for
    // the single digit 1.
    return digits;
}

TEST_F(ValueText, EveryDoubleSurvivesTheRoundTrip) {
    // The fixed seed repeats the same values on each run, so a failure can be reproduced.
    std::mt19937_64 random(20240611);
    std::uniform_int_distribution<std::uint64_t> anyBits;
    for (int i = 0; i < 4000; ++i) {
        const double value = std::bit_cast<double>(anyBits(random));
        // Random bits also give subnormals, which the library refuses, and infinities and NaNs,
        // which its syntax cannot spell.
        if (!std::isnormal(value)) continue;
        const std::u16string text = SeventeenDigits(value);
        SCOPED_TRACE("text \"" + Ascii(text) + "\"");
        ASSERT_EQ(Bits(static_cast<double>(Value(text))), Bits(value));
        const auto normal = Normal(text);
        ASSERT_TRUE(normal.has_value());
        ASSERT_EQ(Bits(static_cast<double>(Value(*normal))), Bits(value)) << Ascii(*normal);
        ASSERT_EQ(Normal(*normal), normal);
    }
}

TEST_F(ValueText, TypedValuesReadAsTheNearestDoubleAndKeepTheirDigits) {
    // Random mantissas of 1 to 19 digits, as a user might type them. The value must be
    // the nearest double (as the C library's correctly rounding strtod finds it); a
    // normal form keeps exactly the digits of a value typed with up to 15 of them.
    std::mt19937_64 random(7);
    for (int i = 0; i < 4000; ++i) {
        // Nineteen is the most digits the parser keeps, so nothing is dropped from these
        // mantissas.
        const int digits = 1 + static_cast<int>(random() % 19);
        std::string mantissa;
        // A nonzero first digit keeps leading zeros out, and the loop after the digits removes
        // trailing ones, so that the mantissa can be compared directly with SignificantDigits.
        mantissa += static_cast<char>('1' + random() % 9);
        for (int d = 1; d < digits; ++d) mantissa += static_cast<char>('0' + random() % 10);
        while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
        // Subtracting digits cancels the length of the mantissa: when it keeps all its digits, the
        // leading one stands between 10^-301 and 10^298, within the range of normal doubles.
        const int exponent = static_cast<int>(random() % 600) - 300 - digits;
        const std::string ascii = mantissa + "e" + std::to_string(exponent);
        const std::u16string text = U16(ascii);
        SCOPED_TRACE("text \"" + ascii + "\"");
        // The text holds an integer and an exponent, so strtod meets no decimal point and the
        // locale does not matter.
        ASSERT_EQ(Bits(static_cast<double>(Value(text))), Bits(std::strtod(ascii.c_str(), nullptr)));
        const auto normal = Normal(text);
        ASSERT_TRUE(normal.has_value());
        // Any decimal of up to 15 significant digits survives the trip through a double. Beyond
        // that the shortest digits may differ from the typed ones, and only the value is compared.
        if (mantissa.size() <= 15) {
            EXPECT_EQ(SignificantDigits(*normal), mantissa) << Ascii(*normal);
        }
        ASSERT_EQ(Bits(static_cast<double>(Value(*normal))), Bits(static_cast<double>(Value(text))));
    }
}

// A buffer of capacity units (content, then guard units) followed by eight guard
// units that must stay untouched.
struct GuardedBuffer {
    // The content may run up to the full capacity; its first following unit is then a guard unit.
    // Passing a NUL as guard therefore puts a terminator just outside the capacity.
    GuardedBuffer(std::u16string_view content, std::size_t capacity, char16_t guard = u'#')
        : units(capacity + 8, guard), capacity(capacity) {
        std::copy(content.begin(), content.end(), units.begin());
    }
    static GuardedBuffer Terminated(std::u16string_view text, std::size_t capacity) {
        GuardedBuffer buffer(text, capacity);
        buffer.units[text.size()] = u'\0';
        return buffer;
    }
    std::int32_t Capacity() const { return static_cast<std::int32_t>(capacity); }
    // The guard given here must be the one the buffer was built with.
    bool GuardIntact(char16_t guard = u'#') const {
        return std::all_of(units.begin() + static_cast<std::ptrdiff_t>(capacity), units.end(),
                           [guard](char16_t unit) { return unit == guard; });
    }
    std::vector<char16_t> units;
    std::size_t capacity;
};

TEST_F(ValueText, NormalFormExactlyFillingTheCapacityIsWritten) {
    auto buffer = GuardedBuffer::Terminated(u"0.5", 5);  // "500m" and its NUL take all five units
    ASSERT_EQ(library->toStrVum(buffer.units.data(), buffer.Capacity()), 0);
    // The library refuses when the length reaches the capacity. Here it is 4 against 5, so the
    // last unit takes the NUL.
    EXPECT_EQ(std::u16string(buffer.units.data()), u"500m");
    EXPECT_TRUE(buffer.GuardIntact());
}

TEST_F(ValueText, NormalFormLongerThanTheCapacityIsRefused) {
    auto buffer = GuardedBuffer::Terminated(u"0.5", 4);  // the text fits, its normal form "500m" does not
    EXPECT_NE(library->toStrVum(buffer.units.data(), buffer.Capacity()), 0);
    // The room is checked before the first unit is written, so a refusal leaves the old text
    // whole.
    EXPECT_EQ(std::u16string(buffer.units.data()), u"0.5");
    EXPECT_TRUE(buffer.GuardIntact());
}

TEST_F(ValueText, TextWithoutNulInsideTheCapacityIsRefused) {
    // The NUL lies just past the capacity: reading on would find the valid text "1500".
    GuardedBuffer beyond(u"1500", 4, u'\0');
    EXPECT_NE(library->toStrVum(beyond.units.data(), beyond.Capacity()), 0);
    EXPECT_TRUE(beyond.GuardIntact(u'\0'));

    // Exactly sized on the heap, so that the sanitizer sees any read past its end.
    const auto exact = std::make_unique<char16_t[]>(3);
    // Every unit is a digit, so only the missing NUL makes this text invalid. make_unique zeroes
    // the array, and a unit left unfilled would act as a terminator.
    std::fill_n(exact.get(), 3, u'7');
    EXPECT_NE(library->toStrVum(exact.get(), 3), 0);
}

TEST_F(ValueText, CapacityBelowOneIsRefusedWithoutTouchingTheBuffer) {
    // A negative capacity turned into an unsigned size would become huge, so it must be refused
    // before the buffer is viewed.
    for (const std::int32_t capacity : {0, -1, std::numeric_limits<std::int32_t>::min()}) {
        SCOPED_TRACE(capacity);
        GuardedBuffer buffer(u"", 0, u'5');
        // Together with the '5' before it, this makes a valid text in real memory, so only the
        // capacity can be the cause of the refusal.
        buffer.units[1] = u'\0';
        EXPECT_NE(library->toStrVum(buffer.units.data(), capacity), 0);
        EXPECT_EQ(buffer.units[0], u'5');
    }
}

TEST_F(ValueText, CountersCountCallsOfEachFunctionFromEveryThread) {
    library->reset();
    EXPECT_EQ(library->count(0), 0u);
    EXPECT_EQ(library->count(1), 0u);

    constexpr int kThreads = 4;
    constexpr int kCalls = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < kCalls; ++i) {
                library->vumToFloat(u"1k");
                if (i % 2 == 0) library->vumToFloat(u"not a value");
                // The remaining units are zero, which supplies the NUL. Each call has its own
                // buffer because StrToStrVum writes into it.
                std::array<char16_t, 8> buffer{u'2', u'k'};
                library->toStrVum(buffer.data(), 8);
            }
        });
    }
    // All threads must have ended before the counters are read, or calls still to come would be
    // missing from the totals.
    for (auto& thread : threads) thread.join();
    // Refused texts count too, since the counter goes up before the text is looked at: 4 × (500 +
    // 250) = 3000 calls.
    EXPECT_EQ(library->count(0), static_cast<std::uint32_t>(kThreads * (kCalls + kCalls / 2)));
    EXPECT_EQ(library->count(1), static_cast<std::uint32_t>(kThreads * kCalls));
    // An index that names no counter reads as 0.
    EXPECT_EQ(library->count(2), 0u);

    library->reset();
    EXPECT_EQ(library->count(0), 0u);
    EXPECT_EQ(library->count(1), 0u);
}

TEST(ValueTextVariants, WithoutStrVumToFloat) {
    Library library(PELMORAD_NO_VUMTOFLOAT_LIBRARY);
    ASSERT_TRUE(library.Loaded()) << dlerror();
    EXPECT_EQ(library.vumToFloat, nullptr);
    ASSERT_NE(library.toStrVum, nullptr);
    std::array<char16_t, 8> buffer{u'2', u'0', u'0', u'0'};
    // The function still parses texts by itself, as it calls the parser directly and not the
    // export that is left out.
    EXPECT_EQ(library.toStrVum(buffer.data(), 8), 0);
    EXPECT_EQ(std::u16string(buffer.data()), u"2k");
}

TEST(ValueTextVariants, WithoutStrToStrVum) {
    Library library(PELMORAD_NO_STRTOSTRVUM_LIBRARY);
    ASSERT_TRUE(library.Loaded()) << dlerror();
    EXPECT_EQ(library.toStrVum, nullptr);
    ASSERT_NE(library.vumToFloat, nullptr);
    EXPECT_EQ(static_cast<double>(library.vumToFloat(u"2k")), 2000.0);
}

TEST(ValueTextVariants, RaisingFaultsOnEveryTextAndCountsTheCall) {
    Library library(PELMORAD_RAISING_LIBRARY);
    ASSERT_TRUE(library.Loaded()) << dlerror();
    ASSERT_NE(library.vumToFloat, nullptr);
    ASSERT_NE(library.toStrVum, nullptr);
    library.reset();
    // A valid, an invalid and an empty text all fault, because the fault is raised before the text
    // is examined.
    for (const char16_t* text : {u"1k", u"no value", u""}) {
        try {
            library.vumToFloat(text);
            // Reached only when the call returns, which is itself the failure.
            ADD_FAILURE() << "no fault for \"" << Ascii(text) << "\"";
        } catch (const pelmorad::ValueTextFault& fault) {
            EXPECT_EQ(fault.code(), 0xE0504C4Du);
        }
    }
    // The call is counted before the fault is raised, so faulting calls appear in the count.
    EXPECT_EQ(library.count(0), 3u);

    std::array<char16_t, 8> buffer{u'1', u'e', u'3'};
    EXPECT_EQ(library.toStrVum(buffer.data(), 8), 0);
    EXPECT_EQ(std::u16string(buffer.data()), u"1k");
}

TEST(ValueTextVariants, RaisingStrToStrVumFaultsOnEveryBufferAndCountsTheCall) {
    Library library(PELMORAD_RAISING_STRTOSTRVUM_LIBRARY);
    ASSERT_TRUE(library.Loaded()) << dlerror();
    ASSERT_NE(library.vumToFloat, nullptr);
    ASSERT_NE(library.toStrVum, nullptr);
    library.reset();
    for (const std::u16string& text : {std::u16string(u"1k"), std::u16string(u"no value")}) {
        std::array<char16_t, 16> buffer{};
        std::copy(text.begin(), text.end(), buffer.begin());
        try {
            library.toStrVum(buffer.data(), 16);
            ADD_FAILURE() << "no fault for \"" << Ascii(text) << "\"";
        } catch (const pelmorad::ValueTextFault& fault) {
            EXPECT_EQ(fault.code(), 0xE0504C4Du);
        }
        // The fault comes before any write to the buffer.
        EXPECT_EQ(std::u16string(buffer.data()), text) << "the buffer is left as it was";
    }
    EXPECT_EQ(library.count(1), 2u);
    EXPECT_EQ(static_cast<double>(library.vumToFloat(u"2k")), 2000.0);
}

TEST(ValueTextVariants, UnusualGivesEachEncodingBitForBitAndTakesItsTextAsItsNormalForm) {
    Library library(PELMORAD_UNUSUAL_LIBRARY);
    ASSERT_TRUE(library.Loaded()) << dlerror();
    ASSERT_NE(library.vumToFloat, nullptr);
    ASSERT_NE(library.toStrVum, nullptr);
    for (const pelmorad::UnusualValue& unusual : pelmorad::kUnusualValues) {
        const std::u16string text(unusual.text);
        std::array<unsigned char, 10> expected{};
        // Significand first, then sign and exponent: the order in which an x87 extended value lies
        // in memory.
        std::memcpy(expected.data(), &unusual.value.significand, 8);
        std::memcpy(expected.data() + 8, &unusual.value.signAndExponent, 2);
        // Bytes are compared because a NaN is unequal even to itself, and its payload would go
        // unchecked.
        EXPECT_EQ(ExtendedBits(library.vumToFloat(text.c_str())), expected) << Ascii(text);
        std::vector<char16_t> buffer(text.begin(), text.end());
        buffer.push_back(u'\0');
        EXPECT_EQ(library.toStrVum(buffer.data(), static_cast<std::int32_t>(buffer.size())), 0) << Ascii(text);
        EXPECT_EQ(std::u16string(buffer.data()), text);
    }
    // Every other text reads as in pelmorad.
    EXPECT_EQ(static_cast<double>(library.vumToFloat(u"1.5k")), 1500.0);
    EXPECT_TRUE(std::isnan(library.vumToFloat(u"snan ")));
}

TEST(ValueTextVariants, UnusualFillsTheWholeBufferWithZerosAndNoNul) {
    Library library(PELMORAD_UNUSUAL_LIBRARY);
    ASSERT_TRUE(library.Loaded()) << dlerror();
    // Two units more than the capacity passed below, to show that the filling stops exactly there.
    std::vector<char16_t> buffer(5002, u'#');
    std::copy(pelmorad::kFillText.begin(), pelmorad::kFillText.end(), buffer.begin());
    buffer[pelmorad::kFillText.size()] = u'\0';
    EXPECT_EQ(library.toStrVum(buffer.data(), 5000), 0);
    EXPECT_EQ(std::count(buffer.begin(), buffer.begin() + 5000, u'0'), 5000);
    EXPECT_EQ(std::u16string(buffer.begin() + 5000, buffer.end()), u"##");
    // The filled buffer has no NUL within its capacity, and StrVumToFloat reads up to one, so the
    // last unit is given up for it. That leaves 4999 zeros, the length expected below.
    buffer[4999] = u'\0';
    EXPECT_EQ(static_cast<double>(library.vumToFloat(buffer.data())), 0.0);
    // It tells how much of the text it read.
    void* handle = dlopen(PELMORAD_UNUSUAL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    // Opening a path that is already loaded gives the same library again, so this handle sees the
    // length stored by the calls made through the Library object.
    ASSERT_NE(handle, nullptr) << dlerror();
    const auto lastTextLength = reinterpret_cast<std::uint32_t (*)()>(dlsym(handle, "PelmoradLastTextLength"));
    ASSERT_NE(lastTextLength, nullptr);
    EXPECT_EQ(lastTextLength(), 4999u);
    library.vumToFloat(u"snan");
    EXPECT_EQ(lastTextLength(), 4u);
    // This gives back only the second reference; the Library object still holds its own.
    dlclose(handle);
}

}  // namespace
