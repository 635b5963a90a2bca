// Ownership of strings, variants and safe arrays, checked by the sanitizer's leak and use-after-free
// reports: every test frees exactly what it owns, so a double free or a leak in the model fails the run.
#include "platform/com/com_safe_array.h"
#include "platform/com/com_string.h"
#include "platform/com/com_variant.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iconv.h>
#include <string>

namespace {

// Checks strings, variants and safe arrays through their functions, each test building and freeing
// its own values, so no state passes between tests. Two helpers feed them: oracleConvert gives
// iconv's conversion as an independent answer for the code page test, and stringArray builds a
// string array that the caller then owns. A common path is to store a value in an array or
// variant, release the original and read the stored one back, which works only if a real copy was
// taken. Several failing calls are also checked for what they leave behind.
std::string oracleConvert(const std::string& bytes, const char* from, const char* to)
{
    iconv_t cd = iconv_open(to, from);
    std::string in = bytes;
    std::string out(bytes.size() * 4 + 4, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    std::size_t inLeft = in.size();
    std::size_t outLeft = out.size();
    iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // outLeft counts the bytes iconv did not use: three half-width katakana bytes get a buffer of
    // 16, leave 10, and return 6.
    out.resize(out.size() - outLeft);
    return out;
}

ComSafeArray* stringArray(std::initializer_list<const char16_t*> texts)
{
    ComSafeArray* array = ComSafeArrayCreateVector(kVtString, 0, static_cast<std::uint32_t>(texts.size()));
    std::int32_t i = 0;
    for (const char16_t* text : texts) {
        ComString s = ComAllocString(text);
        // A string element is passed as the string itself, not as its address, while
        // ComSafeArrayGetElement takes the address of a string variable to fill.
        EXPECT_EQ(ComSafeArrayPutElement(array, &i, s), kComOk);
        ComFreeString(s);   // the array keeps its own copy
        ++i;
    }
    return array;
}

} // namespace

TEST(ComString, LengthPrefixNullAndEmbeddedZeros)
{
    ComString text = ComAllocString(u"abc");
    EXPECT_EQ(ComStringLen(text), 3u);
    EXPECT_EQ(ComStringView(text), u"abc");
    ComFreeString(text);

    const char16_t withZero[] = {u'a', 0, u'b'};
    // The length is passed in, so the zero in the middle counts as text and the terminator lands
    // behind it at index 3.
    ComString zeros = ComAllocStringLen(withZero, 3);
    EXPECT_EQ(ComStringLen(zeros), 3u);
    EXPECT_EQ(zeros[1], 0);
    EXPECT_EQ(zeros[3], 0);   // always terminated
    ComFreeString(zeros);

    EXPECT_EQ(ComAllocString(static_cast<const ComChar*>(nullptr)), nullptr);
    EXPECT_EQ(ComStringLen(nullptr), 0u);
    EXPECT_TRUE(ComStringView(nullptr).empty());
    ComFreeString(nullptr);
    EXPECT_EQ(ComAllocStringLen(nullptr, 0x40000000u), nullptr);   // cannot be stored in the prefix
}

TEST(ComString, CodePagesAgreeWithIconvBothWays)
{
    struct Case {
        int codePage;
        const char* iconvName;
        std::string bytes;
    };
    const Case cases[] = {
        {kComCodePageJapanese, "CP932", "\x83\x8C\x83\x43\x83\x84 U1-3"},   // katakana and ASCII
        {kComCodePageJapanese, "CP932", "\xB1\xB2\xB3"},                    // half-width katakana
        {kComCodePageWestern, "CP1252", "Caf\xE9 \x80"},                    // e acute, euro sign
        {kComCodePageUtf8, "UTF-8", "\xE5\xB1\xA4 layer"},
    };
    for (const Case& c : cases) {
        ComString text = ComStringFromBytes(c.bytes, c.codePage);
        // The little-endian name makes iconv write no byte order mark, and lets the bytes be
        // compared with the string's memory on a little-endian machine.
        const std::string utf16 = oracleConvert(c.bytes, c.iconvName, "UTF-16LE");
        // Stops the test on a length mismatch, because the comparison after it reads utf16.size()
        // bytes out of text.
        ASSERT_EQ(ComStringLen(text) * 2, utf16.size()) << c.iconvName;
        EXPECT_EQ(std::memcmp(text, utf16.data(), utf16.size()), 0) << c.iconvName;
        EXPECT_EQ(ComBytesFromString(text, c.codePage), c.bytes) << c.iconvName;
        ComFreeString(text);
    }
}

TEST(ComString, UnconvertibleTextBecomesQuestionMarks)
{
    // A lead byte without its second byte, and a character Western text cannot carry.
    ComString cut = ComStringFromBytes("ab\x83", kComCodePageJapanese);
    EXPECT_EQ(ComStringView(cut), u"ab?");
    ComFreeString(cut);
    ComString kanji = ComAllocString(u"x\u5C64y");
    EXPECT_EQ(ComBytesFromString(kanji, kComCodePageWestern), "x?y");
    ComFreeString(kanji);
    EXPECT_EQ(ComStringFromBytes("x", 437), nullptr);   // a code page the model does not know
}

TEST(ComVariant, ClearFreesOwnedValuesAndLeavesReferences)
{
    ComVariant text = ComVariantFromString(u"owned");
    EXPECT_EQ(ComVariantClear(&text), kComOk);
    // The type must be reset along with the free; a variant still marked as a string would offer
    // the same pointer to the next clear.
    EXPECT_EQ(text.vt, kVtEmpty);

    ComString callers = ComAllocString(u"caller's");
    ComVariant reference;
    reference.vt = kVtByRef | kVtString;
    reference.pbstrVal = &callers;
    EXPECT_EQ(ComVariantClear(&reference), kComOk);   // the referenced string stays the caller's
    EXPECT_EQ(ComStringView(callers), u"caller's");
    ComFreeString(callers);

    ComVariant bad;
    bad.vt = 0x0FFE;
    // An unknown type does not say which member would need freeing, so it is reported rather than
    // guessed at.
    EXPECT_EQ(ComVariantClear(&bad), kDispBadVarType);
}

TEST(ComVariant, CopyIsDeepAndCopyIndFollowsReferences)
{
    ComVariant source;
    source.vt = kVtArray | kVtString;
    source.parray = stringArray({u"U1 3", u"U2 1"});
    ComVariant copy;
    ASSERT_EQ(ComVariantCopy(&copy, &source), kComOk);
    // With a shared pointer, clearing source would free the array that copy is read from next.
    ASSERT_NE(copy.parray, source.parray);
    ComVariantClear(&source);   // the copy lives on
    std::int32_t index = 1;
    ComString element = nullptr;
    ASSERT_EQ(ComSafeArrayGetElement(copy.parray, &index, &element), kComOk);
    EXPECT_EQ(ComStringView(element), u"U2 1");
    ComFreeString(element);

    ComVariant byRef;
    byRef.vt = kVtByRef | kVtVariant;
    byRef.pvarVal = &copy;
    ComVariant value;
    // Follows the reference to copy and duplicates what it finds: value loses the by-reference
    // flag and gets its own array, so value and copy are each cleared.
    ASSERT_EQ(ComVariantCopyInd(&value, &byRef), kComOk);
    EXPECT_EQ(value.vt, kVtArray | kVtString);
    EXPECT_NE(value.parray, copy.parray);
    ComVariantClear(&value);
    ComVariantClear(&copy);
}

TEST(ComVariant, ChangeTypeTable)
{
    struct Case {
        ComVariant from;
        ComVarType to;
        ComResult result;
        double number;   // the expected value as a number, when the result is kComOk and to is numeric
    };
    // True is -1 as a number, so both -1 and 2 turned into a boolean are expected to read -1; for
    // failing rows the number is not looked at.
    const Case cases[] = {
        {ComVariantFromLong(-1), kVtBool, kComOk, -1},
        {ComVariantFromLong(2), kVtBool, kComOk, -1},
        {ComVariantFromBool(true), kVtI4, kComOk, -1},
        {ComVariantFromDouble(2.5), kVtI4, kComOk, 2},     // half to even
        {ComVariantFromDouble(3.5), kVtI4, kComOk, 4},
        {ComVariantFromDouble(-1.0), kVtUi4, kDispOverflow, 0},
        {ComVariantFromDouble(3e9), kVtI4, kDispOverflow, 0},
        {ComVariantFromLong(70000), kVtI2, kDispOverflow, 0},
        {ComVariantFromString(u" 42 "), kVtI4, kComOk, 42},
        {ComVariantFromString(u"True"), kVtBool, kComOk, -1},
        {ComVariantFromString(u"4x"), kVtI4, kDispTypeMismatch, 0},
        {ComVariant{}, kVtI4, kComOk, 0},
    };
    for (const Case& c : cases) {
        // The table is const, so the conversion works on a copy, and clearing that copy is the one
        // clear a row gets, including the rows that hold a string.
        ComVariant from = c.from;
        ComVariant to;
        EXPECT_EQ(ComVariantChangeType(&to, &from, c.to), c.result) << "to " << c.to;
        if (c.result == kComOk) {
            ComVariant asDouble;
            ASSERT_EQ(ComVariantChangeType(&asDouble, &to, kVtR8), kComOk);
            EXPECT_EQ(asDouble.dblVal, c.number);
        } else {
            EXPECT_EQ(to.vt, kVtEmpty);
        }
        ComVariantClear(&to);
        ComVariantClear(&from);
    }

    ComVariant number = ComVariantFromLong(-7);
    ComVariant text;
    ASSERT_EQ(ComVariantChangeType(&text, &number, kVtString), kComOk);
    EXPECT_EQ(ComStringView(text.bstrVal), u"-7");
    ASSERT_EQ(ComVariantChangeType(&text, &text, kVtI4), kComOk);   // in place: the string is freed
    EXPECT_EQ(text.lVal, -7);

    ComVariant array;
    array.vt = kVtArray | kVtI4;
    array.parray = ComSafeArrayCreateVector(kVtI4, 0, 1);
    EXPECT_EQ(ComVariantChangeType(&text, &array, kVtString), kDispTypeMismatch);
    ComVariantClear(&array);
}

TEST(ComSafeArray, ElementsAreOwnedAndCopiedByType)
{
    ComSafeArray* strings = stringArray({u"a", u"b", u"c"});
    std::int32_t index = 1;
    ComString replacement = ComAllocString(u"B");
    ASSERT_EQ(ComSafeArrayPutElement(strings, &index, replacement), kComOk);   // frees the old "b"
    ComFreeString(replacement);
    index = 3;
    // Valid indexes are 0 to 2. replacement was freed just above, so the index has to be refused
    // before the value is read.
    EXPECT_EQ(ComSafeArrayPutElement(strings, &index, replacement), kDispBadIndex);
    index = -1;
    EXPECT_EQ(ComSafeArrayGetElement(strings, &index, &replacement), kDispBadIndex);

    ComSafeArray* copy = nullptr;
    ASSERT_EQ(ComSafeArrayCopy(strings, &copy), kComOk);
    // The original goes first, so the read of "B" proves that the copy duplicated the strings and
    // not just their pointers.
    EXPECT_EQ(ComSafeArrayDestroy(strings), kComOk);
    void* data = nullptr;
    ASSERT_EQ(ComSafeArrayAccessData(copy, &data), kComOk);
    EXPECT_EQ(ComStringView(static_cast<ComString*>(data)[1]), u"B");
    EXPECT_EQ(ComSafeArrayUnaccessData(copy), kComOk);
    EXPECT_EQ(ComSafeArrayDestroy(copy), kComOk);

    // Variants in an array are cleared with it.
    ComSafeArray* variants = ComSafeArrayCreateVector(kVtVariant, 0, 2);
    ComVariant text = ComVariantFromString(u"inside");
    index = 0;
    // A variant element is passed by address. The array makes its own copy, since text is cleared
    // separately before the array is destroyed.
    ASSERT_EQ(ComSafeArrayPutElement(variants, &index, &text), kComOk);
    ComVariantClear(&text);
    EXPECT_EQ(ComSafeArrayDestroy(variants), kComOk);
}

TEST(ComSafeArray, LocksGuardDestructionAndBoundsAreChecked)
{
    // Three elements starting at index 5 run from 5 to 5 + 3 - 1 = 7, so 4 lies just below the
    // range.
    ComSafeArray* array = ComSafeArrayCreateVector(kVtI4, 5, 3);
    std::int32_t lower = 0;
    std::int32_t upper = 0;
    ASSERT_EQ(ComSafeArrayGetLBound(array, 1, &lower), kComOk);
    ASSERT_EQ(ComSafeArrayGetUBound(array, 1, &upper), kComOk);
    EXPECT_EQ(lower, 5);
    EXPECT_EQ(upper, 7);
    EXPECT_EQ(ComSafeArrayGetUBound(array, 2, &upper), kDispBadIndex);
    std::int32_t index = 4;
    const std::int32_t value = 9;
    EXPECT_EQ(ComSafeArrayPutElement(array, &index, &value), kDispBadIndex);

    ASSERT_EQ(ComSafeArrayLock(array), kComOk);
    EXPECT_EQ(ComSafeArrayDestroy(array), kDispArrayIsLocked);
    ComVariant holder;
    holder.vt = kVtArray | kVtI4;
    holder.parray = array;
    // A refused clear must change nothing: holder keeps the array, so the same clear can succeed
    // once the lock is gone.
    EXPECT_EQ(ComVariantClear(&holder), kDispArrayIsLocked);
    EXPECT_EQ(holder.parray, array);   // still held
    EXPECT_EQ(ComSafeArrayUnlock(array), kComOk);
    EXPECT_EQ(ComSafeArrayUnlock(array), kComUnexpected);
    EXPECT_EQ(ComVariantClear(&holder), kComOk);

    // 0x10000 times 0x10000 is 2^32 elements, a product that wraps to 0 in 32 bits, so the size
    // check needs wider arithmetic to refuse it.
    const ComSafeArrayBound huge[2] = {{0x10000, 0}, {0x10000, 0}};
    EXPECT_EQ(ComSafeArrayCreate(kVtI4, 2, huge), nullptr);   // past 2^31 bytes
    EXPECT_EQ(ComSafeArrayCreateVector(kVtVoid, 0, 1), nullptr);
    ComSafeArray* empty = ComSafeArrayCreateVector(kVtString, 0, 0);   // empty arrays exist
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(ComSafeArrayElementCount(empty), 0u);
    EXPECT_EQ(ComSafeArrayDestroy(empty), kComOk);
}
