// Exact comparison of a decimal number with a midpoint h × 2^q between two doubles:
// both sides become integers (powers of five multiplied in, powers of two shifted in)
// and are compared word by word. For values of the double range the larger side
// needs under 900 bits. Integer work only: nothing here can raise an x87 trap.
#include "nearest_double.h"

#include <array>
#include <bit>
#include <cstddef>

namespace pelmorad {
namespace {

// An unsigned integer of fixed width, enough for every comparison made here.
class BigUnsigned {
public:
    explicit BigUnsigned(std::uint64_t value) noexcept {
        words_[0] = static_cast<std::uint32_t>(value);
        words_[1] = static_cast<std::uint32_t>(value >> 32);
        used_ = 2;
        Trim();
    }

    void Multiply(std::uint32_t factor) noexcept {
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < used_; ++i) {
            const std::uint64_t product = std::uint64_t{words_[i]} * factor + carry;
            words_[i] = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0 && used_ < kWords) words_[used_++] = static_cast<std::uint32_t>(carry);
    }

    void MultiplyByPowerOfFive(std::int64_t n) noexcept {
        constexpr std::uint32_t kFiveToThe13 = 1220703125;  // the largest power of 5 in 32 bits
        for (; n >= 13; n -= 13) Multiply(kFiveToThe13);
        std::uint32_t rest = 1;
        for (; n > 0; --n) rest *= 5;
        Multiply(rest);
    }

    void ShiftLeft(std::int64_t bits) noexcept {
        const auto wordShift = static_cast<std::size_t>(bits / 32);
        const auto bitShift = static_cast<unsigned>(bits % 32);
        if (used_ + wordShift + 1 > kWords) return;  // beyond every value of the double range
        words_[used_ + wordShift] = 0;
        for (std::size_t i = used_; i-- > 0;) {
            const std::uint64_t wide = std::uint64_t{words_[i]} << bitShift;
            words_[i + wordShift + 1] |= static_cast<std::uint32_t>(wide >> 32);
            words_[i + wordShift] = static_cast<std::uint32_t>(wide);
        }
        for (std::size_t i = 0; i < wordShift; ++i) words_[i] = 0;
        used_ += wordShift + 1;
        Trim();
    }

    friend int Compare(const BigUnsigned& a, const BigUnsigned& b) noexcept {
        if (a.used_ != b.used_) return a.used_ < b.used_ ? -1 : 1;
        for (std::size_t i = a.used_; i-- > 0;) {
            if (a.words_[i] != b.words_[i]) return a.words_[i] < b.words_[i] ? -1 : 1;
        }
        return 0;
    }

private:
    void Trim() noexcept {
        while (used_ > 0 && words_[used_ - 1] == 0) --used_;
    }

    static constexpr std::size_t kWords = 48;  // 1536 bits
    std::array<std::uint32_t, kWords> words_{};
    std::size_t used_ = 0;
};

// -1, 0 or 1 as digits × 10^exponent is below, at or above h × 2^q.
int CompareWithMidpoint(std::uint64_t digits, std::int64_t exponent, std::uint64_t h, std::int64_t q) noexcept {
    BigUnsigned decimal(digits);
    BigUnsigned midpoint(h);
    if (exponent >= 0) {
        decimal.MultiplyByPowerOfFive(exponent);
    } else {
        midpoint.MultiplyByPowerOfFive(-exponent);
    }
    // digits × 5^e × 2^e against h × 2^q (or with 5^-e moved to the right-hand side).
    const std::int64_t shift = exponent - q;
    if (shift >= 0) {
        decimal.ShiftLeft(shift);
    } else {
        midpoint.ShiftLeft(-shift);
    }
    return Compare(decimal, midpoint);
}

// A positive normal double as significand × 2^binaryExponent, 2^52 <= significand < 2^53.
struct Parts {
    std::uint64_t significand;
    std::int64_t binaryExponent;
    bool lowestOfItsBinade;  // the double below lies twice as close
};

constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 52) - 1;
constexpr std::uint64_t kLargestBits = 0x7FEFFFFFFFFFFFFFULL;   // DBL_MAX
constexpr std::uint64_t kSmallestBits = 0x0010000000000000ULL;  // DBL_MIN

Parts PartsOf(std::uint64_t bits) noexcept {
    const auto biased = static_cast<std::int64_t>(bits >> 52);
    const std::uint64_t fraction = bits & kFractionMask;
    return {fraction | (kFractionMask + 1), biased - 1075, fraction == 0 && biased > 1};
}

}  // namespace

std::optional<double> NearestNormalDouble(std::uint64_t digits, std::int64_t exponent, double guess) noexcept {
    std::uint64_t bits = std::bit_cast<std::uint64_t>(guess);
    // The guess is off by a few units in the last place at most (more when a host runs
    // the x87 at 53-bit precision); each pass moves it by one.
    for (int pass = 0; pass < 64; ++pass) {
        const Parts parts = PartsOf(bits);
        const bool odd = (parts.significand & 1) != 0;
        const int above = CompareWithMidpoint(digits, exponent, 2 * parts.significand + 1, parts.binaryExponent - 1);
        if (above > 0 || (above == 0 && odd)) {
            if (bits == kLargestBits) return std::nullopt;  // rounds to infinity
            ++bits;
            continue;
        }
        const int below =
            parts.lowestOfItsBinade
                ? CompareWithMidpoint(digits, exponent, 4 * parts.significand - 1, parts.binaryExponent - 2)
                : CompareWithMidpoint(digits, exponent, 2 * parts.significand - 1, parts.binaryExponent - 1);
        if (below < 0 || (below == 0 && odd)) {
            if (bits == kSmallestBits) return std::nullopt;  // rounds to a subnormal
            --bits;
            continue;
        }
        break;
    }
    return std::bit_cast<double>(bits);
}

}  // namespace pelmorad
