// Numbers: the literal parser's cases and flag machine, the formats, and long-integer text and division
// checked against Python's integers.
#include "scheme/ksch_number.h"
#include "scheme/tests/ksch_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <vector>

namespace {

// The kind number indexes the table directly, so the names must stand in the order of
// KschNumberKind's answers, 0 for small to 3 for double. False is tested first because it is the
// parser's answer for text that is no number, and it has no kind to look up.
const char* KindName(KschWord w)
{
    if (KschIsFalse(w))
        return "false";
    static const char* const names[] = {"small", "long", "float", "double"};
    return names[KschNumberKind(w)];
}

// Puts the kind in front of the decimal text, so a case pins down the representation as well as
// the value: 268435455 must come out as "small 268435455" and its successor as "long 268435456".
std::string Described(KschWord w)
{
    if (KschIsFalse(w))
        return "false";
    return std::string(KindName(w)) + " " + KschNumberToText(w, 10);
}

// Runs a Python program over an input file and answers its output lines.
std::vector<std::string> PythonLines(const std::string& program, const std::string& input)
{
    // mkstemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char inputPath[] = "/tmp/ksch_python_XXXXXX";
    const int fd = mkstemp(inputPath);
    EXPECT_GE(fd, 0);
    close(fd);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Python opens it.
    std::ofstream(inputPath) << input;
    // The program travels inside single quotes on a shell command line, so it must not contain a
    // single quote itself. The input path reaches it as sys.argv[1].
    const std::vector<std::string> lines = KschCommandLines("python3 -c '" + program + "' " + inputPath);
    std::remove(inputPath);
    return lines;
}

// Builds an optional sign and 1 to maxDigits digits. The text is already in the form a printer
// gives back, with no leading zero and no "-0", so it can be compared after a round trip.
std::string RandomInteger(std::mt19937& random, int maxDigits)
{
    std::uniform_int_distribution<int> length(1, maxDigits);
    std::uniform_int_distribution<int> digit(0, 9);
    std::string text = random() % 2 ? "-" : "";
    const int n = length(random);
    // Maps 0 to 8 onto '1' to '9' and wraps 9 back to '1', which keeps a zero out of the first
    // place.
    text += char('1' + digit(random) % 9);
    for (int i = 1; i < n; ++i)
        text += char('0' + digit(random));
    return text;
}

} // namespace

using KschNumbers = KschTest;

TEST_F(KschNumbers, LiteralsParseByTheirPrefixesDigitsAndLetters)
{
    // Each literal is paired with kind and value, or "false" where the text is refused. A fraction
    // gives an integer only when the division leaves nothing over:
    // 300000000000000000000/100000000000000000000 is "small 3", while one more in the numerator
    // gives "float +3.0", although the digits shown are those of 3.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"123", "small 123"},
        {"-5", "small -5"},
        {"+5", "small 5"},
        {"#x1F", "small 31"},
        {"#XfF", "small 255"},
        {"#o17", "small 15"},
        {"#b-101", "small -5"},
        {"#b102", "false"},
        {"268435455", "small 268435455"},
        {"268435456", "long 268435456"},
        {"-268435456", "small -268435456"},
        {"-268435457", "long -268435457"},
        {"2147483647", "long 2147483647"},
        {"2147483648", "long 2147483648"},
        {"-2147483648", "long -2147483648"},
        {"12345678901234567890", "long 12345678901234567890"},
        {"1/2", "float +5.0e-1"},
        {"6/3", "small 2"},
        {"-6/3", "small -2"},
        {"1/0", "false"},
        {"100000000000000000000/10", "long 10000000000000000000"},
        {"100000000000000000000/7", "float +1.4285713e19"},
        {"7/100000000000000000000", "float +6.9999997e-20"},
        {"-100000000000000000000/100000000000000000000", "small -1"},
        {"300000000000000000000/100000000000000000000", "small 3"},
        {"300000000000000000001/100000000000000000000", "float +3.0"},
        {"1/-2", "false"},
        {"1.5", "float +1.5"},
        {".5", "float +5.0e-1"},
        {"1.", "float +1.0"},
        {"1.5d0", "double +1.5d0"},
        {"1l2", "double +1.0d2"},
        {"1e-2", "float +9.9999997e-3"},   // the digits of the float nearest 0.01
        {"1e400", "false"},
        {"1f40", "false"},
        {"1s2", "false"},
        {"1.5s2", "float +1.5e2"},
        {"1a", "false"},
        {"12#", "float +1.1999999e2"},   // 120: the digit loop shows the binary rounding of 1.2
        {"1#2", "false"},
        {"#i3", "float +3.0"},
        {"#i1/2", "float +5.0e-1"},
        {"#e#x10", "small 16"},
        {"#x#x10", "false"},
        {"#e#i1", "false"},
        {"#z1", "false"},
        {"#x", "false"},
        {"-", "false"},
        {"1-", "false"},
        // Exactness: the exact integer a real literal denotes, or no number when it is not integral.
        {"#e1.7", "false"},
        {"#e1/2", "false"},
        {"#e1.5e1", "small 15"},
        {"#e12#", "small 120"},
        {"#e2.0", "small 2"},
        {"#e-1e20", "long -100000000000000000000"},
        {"#e1.25e2", "small 125"},
    };
    // The radix argument is only the default, which a prefix overrides: "#x1F" is read in radix 16
    // and gives 31 despite the 10 passed here.
    for (const auto& c : cases)
        EXPECT_EQ(Described(KschParseNumber(c.text, 10)), c.expected) << c.text;
}

TEST_F(KschNumbers, RealsAndIntegersFormat)
{
    EXPECT_EQ(KschNumberToText(KschMakeFloat(1.5f), 10), std::string("+1.5"));
    EXPECT_EQ(KschNumberToText(KschMakeFloat(150.0f), 10), std::string("+1.5e2"));
    EXPECT_EQ(KschNumberToText(KschMakeFloat(-0.25f), 10), std::string("-2.5e-1"));
    EXPECT_EQ(KschNumberToText(KschMakeReal(1.5, 0), 10), std::string("+1.5d0"));
    EXPECT_EQ(KschNumberToText(KschMakeFloat(0.0f), 10), std::string("0.0"));
    EXPECT_EQ(KschNumberToText(KschSmall(-42), 10), std::string("-42"));
    EXPECT_EQ(KschNumberToText(KschSmall(255), 16), std::string("ff"));
    // The lowest 32-bit integer is spelled as a subtraction because 2147483648 does not fit an
    // int, so its negation would not be an int constant. In radix 2 its magnitude is a 1 and 31
    // zeros.
    EXPECT_EQ(KschNumberToText(KschMakeInteger(-2147483647 - 1), 2), std::string("-10000000000000000000000000000000"));
    EXPECT_EQ(KschFloatPrecision(), 7);
    EXPECT_EQ(KschDoublePrecision(), 15);
    // The product overflows to infinity, which is answered as false and not as a number.
    EXPECT_TRUE(KschIsFalse(KschMakeReal(1e300 * 1e300, 0)));
    // With 1 as second argument the size of the value decides the kind: 1e38 lies within a float's
    // range and becomes a float, 1e39 lies beyond it and becomes a double. With 0, as for 1.5
    // above, the result is a double even though a float could hold it.
    EXPECT_TRUE(KschIsFloat(KschMakeReal(1e38, 1)));
    EXPECT_TRUE(KschIsDouble(KschMakeReal(1e39, 1)));
}

TEST_F(KschNumbers, NegationAndThirtyTwoBitViews)
{
    // The small range reaches one further down than up, so negating its minimum, -268435456,
    // leaves the range and must give a long integer.
    EXPECT_EQ(Described(KschNegate(KschSmall(kKschSmallMin))), "long 268435456");
    EXPECT_EQ(Described(KschNegate(KschParseNumber("-268435457", 10))), "long 268435457");
    // The magnitude is 0x80000000, in 16-bit digits 0x8000 and 0x0000. The test looks at the
    // magnitude, so the value is refused although an int32 could hold it; -2147483647 is the
    // lowest that converts below.
    const KschWord min32 = KschParseNumber("-2147483648", 10);
    EXPECT_FALSE(KschFits32(min32));   // two digits with the top digit's bit 15 set
    EXPECT_TRUE(KschFits32(KschParseNumber("2147483647", 10)));
    EXPECT_EQ(KschToInt32(KschParseNumber("-2147483647", 10)), -2147483647);
    // This is 2 to the 64th, which a double holds exactly, so comparing with == is sound.
    EXPECT_EQ(KschToDouble(KschParseNumber("18446744073709551616", 10)), 18446744073709551616.0);
}

// Long-integer text in four radixes and long division against Python's integers.
TEST_F(KschNumbers, LongIntegersAgreeWithPython)
{
    std::mt19937 random(26);
    std::vector<std::string> values;
    // The first 50 values have at most 12 digits and the rest up to 300, which mixes small and
    // long integers.
    for (int i = 0; i < 150; ++i)
        values.push_back(RandomInteger(random, i < 50 ? 12 : 300));
    // As neighbours are paired, these add a zero divisor, a zero dividend, and 65536 /
    // -4294967296, whose quotient is 0 and remainder 65536. The last two values sit on 16-bit
    // digit boundaries.
    values.push_back("0");
    values.push_back("65536");
    values.push_back("-4294967296");
    std::string input;
    for (std::size_t i = 0; i + 1 < values.size(); ++i)
        input += values[i] + " " + values[i + 1] + "\n";
    // Python's // rounds down, so the program divides magnitudes and sets the sign afterwards to
    // get truncation. For -7 and 2 that gives quotient -3 and remainder -1, where // and % would
    // give -4 and 1.
    const std::vector<std::string> expected = PythonLines(
        "import sys\n"
        "for line in open(sys.argv[1]):\n"
        "    a, b = map(int, line.split())\n"
        "    q = abs(a) // abs(b) * (1 if (a < 0) == (b < 0) else -1) if b else 0\n"
        "    r = a - q * b if b else 0\n"
        "    s = lambda v, f: (\"-\" if v < 0 else \"\") + format(abs(v), f)\n"
        "    print(a, s(a, \"x\"), s(a, \"o\"), s(a, \"b\"), q, r)\n",
        input);
    // Has to stop the test, since the loop below indexes expected by the same i.
    ASSERT_EQ(expected.size(), values.size() - 1) << "python3 did not answer";
    for (std::size_t i = 0; i + 1 < values.size(); ++i) {
        const KschWord a = KschParseNumber(values[i].c_str(), 10);
        const KschWord b = KschParseNumber(values[i + 1].c_str(), 10);
        std::string line = KschNumberToText(a, 10);
        for (int radix : {16, 8, 2})
            line += std::string(" ") + KschNumberToText(a, radix);
        KschBigNum quotient;
        KschBigNum remainder;
        // Zero has no digits, so this skips a zero divisor. Both results then stay empty and print
        // as 0, which is what the Python program answers for that case.
        if (KschBigOf(b).Count() != 0) {
            KschBigDivide(KschBigOf(a), KschBigOf(b), quotient, remainder);
        }
        line += std::string(" ") + KschNumberToText(KschMakeBig(quotient), 10);
        line += std::string(" ") + KschNumberToText(KschMakeBig(remainder), 10);
        EXPECT_EQ(line, expected[i]) << values[i] << " / " << values[i + 1];
    }
}

TEST_F(KschNumbers, SmallDivisionRoutines)
{
    KschBigNum big = KschBigOf(KschParseNumber("-123456789012345678901", 10));
    KschBigNum quotient;
    // The quotient takes its sign from both operands and the remainder from the dividend:
    // -123456789012345678901 by -1000 gives 123456789012345678 and leaves -901.
    EXPECT_EQ(KschBigDivideSigned(big, -1000, quotient), -901);
    EXPECT_EQ(KschNumberToText(KschMakeBig(quotient), 10), std::string("123456789012345678"));
    std::uint32_t remainder = 0;
    // The remainder is unsigned and so holds a magnitude; the sign appears in the quotient alone.
    // 30864197253 times 4000000000 is 123456789012000000000, which leaves 345678901.
    KschBigDivide32(big, 4000000000u, quotient, remainder);
    EXPECT_EQ(remainder, 345678901u);
    EXPECT_EQ(KschNumberToText(KschMakeBig(quotient), 10), std::string("-30864197253"));
    // Both shifts work in place. A count of 15 is not a whole 16-bit digit, so bits must carry
    // across digit boundaries and come back unchanged.
    KschBigShiftLeft(big, 15);
    KschBigShiftRight(big, 15);
    EXPECT_EQ(KschNumberToText(KschMakeBig(big), 10), std::string("-123456789012345678901"));
}
