/*
 * Checks the project's own conversion between floating-point numbers and text against fixed
 * spellings and, where the library has them, against std::to_chars and std::from_chars. Writing
 * goes through two small helpers, one calling the fallback directly and one calling whatever this
 * build uses, so both are held to the same table. A repeatable sweep of bit patterns then compares
 * the fallback with the standard byte for byte. Reading is checked for three things at once: the
 * error code, how many characters were taken, and that the target is left alone on failure.
 */
#include "engine/core/float_chars.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

using namespace seven::chars;

namespace {

template <class F> std::string fallbackText(F v, std::chars_format f, int precision = -1) {
    char buf[512];
    auto r = fallbackToChars(buf, buf + sizeof buf, v, f, precision);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

template <class F> std::string usedText(F v, std::chars_format f) {
    char buf[512];
    auto r = toChars(buf, buf + sizeof buf, v, f);
    return std::string(buf, r.ptr);
}

// Copying the bytes is the defined way to reinterpret the bits; reading the integer through a
// float pointer would break the aliasing rules.
float floatFromBits(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

constexpr auto kFixed = std::chars_format::fixed;
constexpr auto kSci = std::chars_format::scientific;
constexpr auto kGeneral = std::chars_format::general;

} // namespace

// Spellings the save texts rely on, checked on the fallback and on what this build uses: the
// nearest of the shortest digits, whole numbers exact in fixed form, powers of two whose
// shortest digits lie on the wide side of their interval.
TEST(FloatChars, ShortestSpellings) {
    struct Case {
        float value;
        std::chars_format format;
        const char* text;
    };
    // Fixed form writes whole numbers exactly: floats near 123456789 lie 8 apart, so the stored
    // value is 123456792 and all its digits appear. General form is fixed for decimal exponents
    // from -4 to 5 and scientific outside them: 123456 (exponent 5) stays plain while 1048576
    // (exponent 6) becomes 1.048576e+06, and 0.0001 stays plain while 1.2345e-5 does not.
    const Case cases[] = {
        {0.1f, kFixed, "0.1"},
        {-2.25f, kFixed, "-2.25"},
        {300.0f, kFixed, "300"},
        {1e14f, kFixed, "100000000376832"},
        {123456789.0f, kFixed, "123456792"},
        {1e-7f, kFixed, "0.0000001"},
        {1e-45f, kFixed, "0.000000000000000000000000000000000000000000001"},
        {-0.0f, kFixed, "-0"},
        {1e20f, kSci, "1e+20"},
        {-3.5e16f, kSci, "-3.5e+16"},
        {3.4028235e38f, kSci, "3.4028235e+38"},
        {0.0f, kSci, "0e+00"},
        {floatFromBits(0x15ae43fdu), kSci, "7.038531e-26"},
        {std::ldexp(1.0f, -126), kSci, "1.1754944e-38"},
        {std::ldexp(1.0f, 90), kSci, "1.2379401e+27"},
        {1048576.0f, kGeneral, "1.048576e+06"},
        {123456.0f, kGeneral, "123456"},
        {0.0001f, kGeneral, "0.0001"},
        {1.2345e-5f, kGeneral, "1.2345e-05"},
        {1e16f, kGeneral, "1e+16"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fallbackText(c.value, c.format), c.text) << "bits of " << c.value;
        EXPECT_EQ(usedText(c.value, c.format), c.text) << c.value;
    }
    EXPECT_EQ(fallbackText(std::numeric_limits<double>::infinity(), kFixed), "inf");
    // The sign of a NaN is written too, as it is for -0.
    EXPECT_EQ(fallbackText(-std::numeric_limits<float>::quiet_NaN(), kSci), "-nan");
    EXPECT_EQ(fallbackText(1.0 / 3.0, kFixed), "0.3333333333333333");
    // A given precision prints the value really stored, about 0.10000000149, and not the shortest
    // text "0.1" padded with zeros.
    EXPECT_EQ(fallbackText(0.1f, kFixed, 12), "0.100000001490");
    EXPECT_EQ(fallbackText(2.5f, kSci, 3), "2.500e+00");
}

TEST(FloatChars, ReportsTooSmallABuffer) {
    char buf[4];
    // "123.456" needs seven characters and the buffer has four. Failure is reported as
    // std::to_chars does it, with the end of the buffer as the pointer, so the buffer's content
    // must not be used.
    auto r = fallbackToChars(buf, buf + sizeof buf, 123.456f, kFixed);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, buf + sizeof buf);
}

// Where the standard overloads exist (the desktop builds) the fallback the web build uses must
// write the very same bytes: every format across a sweep of bit patterns.
TEST(FloatChars, FallbackWritesWhatTheStandardWrites) {
#if !SEVENSTEP_STANDARD_FLOAT_CHARS
    GTEST_SKIP() << "this library has no floating-point to_chars to compare with";
#else
    {
        // A negative precision has to pick the overload without one, because std::to_chars given a
        // negative precision uses 6 digits instead of the shortest. A failed ASSERT leaves only
        // this lambda, so the sweep goes on with the next value.
        auto same = [](auto v, std::chars_format f, int precision) {
            char want[512];
            auto r = precision < 0 ? std::to_chars(want, want + sizeof want, v, f)
                                   : std::to_chars(want, want + sizeof want, v, f, precision);
            ASSERT_EQ(fallbackText(v, f, precision), std::string(want, r.ptr))
                << "value " << v << " format " << int(f) << " precision " << precision;
        };
        std::uint32_t bits = 0x3C000000u;
        for (int i = 0; i < 20000; ++i) {
            // The sequence starts from a fixed value and unsigned arithmetic wraps by definition,
            // so each run tests the same patterns and a failure can be repeated.
            bits = bits * 1664525u + 1013904223u;
            float f = floatFromBits(bits);
            if (!std::isfinite(f)) continue;
            for (auto format : {kFixed, kSci, kGeneral})
                same(f, format, -1);
            // Precisions run from 0 to 12. As 2 and 13 have no common factor, both formats meet
            // each of them within 26 steps, save where a value was skipped.
            same(f, i % 2 ? kFixed : kSci, i % 13);
            // A widened float has zeros in its low bits. The factor, between 1 + 1/9 and 1 + 1/3,
            // fills them so that doubles with long digit strings are tried too.
            double d = static_cast<double>(f) * (1.0 + 1.0 / (3 + i % 7));
            same(d, std::fabs(d) < 1e15 ? kFixed : kSci, -1);
        }
        // Covers every power of two a float can hold, from the smallest subnormal to 2^127. At
        // most of them the next float below is half as far away as the next one above, which makes
        // the shortest digits easiest to get wrong.
        for (int e = -149; e <= 127; ++e)
            for (auto format : {kFixed, kSci, kGeneral})
                same(std::ldexp(1.0f, e), format, -1);
    }
#endif
}

TEST(FloatChars, ReadsOnlyTheDecimalGrammar) {
    struct Case {
        const char* text;
        std::errc ec;
        std::size_t used; // characters taken
        double value;     // when ec is success
    };
    // Reading stops at the longest valid start of the text: "2.e+1x" gives 20 from five
    // characters, and "0x10" gives 0 from one. A number too large, such as "1e999", is still taken
    // whole, so the caller can go on after it, while text that is no number takes nothing.
    const Case cases[] = {
        {"1.5", std::errc(), 3, 1.5},
        {"-0.25e2", std::errc(), 7, -25.0},
        {"3e", std::errc(), 1, 3.0}, // an exponent without digits is not taken
        {"2.e+1x", std::errc(), 5, 20.0},
        {".5", std::errc(), 2, 0.5},
        {"0x10", std::errc(), 1, 0.0}, // no hex in the general format
        {"inf", std::errc(), 3, std::numeric_limits<double>::infinity()},
        {"-Infinity", std::errc(), 9, -std::numeric_limits<double>::infinity()},
        {"+1", std::errc::invalid_argument, 0, 0.0},
        {" 1", std::errc::invalid_argument, 0, 0.0},
        {"-", std::errc::invalid_argument, 0, 0.0},
        {"", std::errc::invalid_argument, 0, 0.0},
        {"1e999", std::errc::result_out_of_range, 5, 0.0},
    };
    for (const Case& c : cases) {
        std::size_t n = std::strlen(c.text);
        // No case expects 7, so finding it afterwards shows that a failed read did not touch the
        // target.
        double v = 7.0;
        auto r = fallbackFromChars(c.text, c.text + n, v);
        EXPECT_EQ(r.ec, c.ec) << c.text;
        if (c.ec == std::errc::invalid_argument) {
            EXPECT_EQ(r.ptr, c.text) << c.text;
        } else {
            EXPECT_EQ(static_cast<std::size_t>(r.ptr - c.text), c.used) << c.text;
        }
        EXPECT_EQ(v, c.ec == std::errc() ? c.value : 7.0) << c.text << " (left alone on failure)";
#if SEVENSTEP_STANDARD_FLOAT_CHARS
        {
            double w = 7.0;
            auto s = std::from_chars(c.text, c.text + n, w);
            EXPECT_EQ(s.ec, r.ec) << c.text;
            EXPECT_EQ(s.ptr, r.ptr) << c.text;
            // The values are compared on success only; after a failure v has already been checked
            // above.
            if (s.ec == std::errc()) {
                EXPECT_EQ(w, v) << c.text;
            }
        }
#endif
    }
    double v = 0;
    auto r = fallbackFromChars("nan", "nan" + 3, v);
    EXPECT_EQ(r.ec, std::errc());
    // NaN is unequal even to itself, so it cannot sit in the table, where values are compared with
    // EXPECT_EQ.
    EXPECT_TRUE(std::isnan(v));
}
